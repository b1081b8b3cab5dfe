// Finding and loading a module's resources: FindResource(Ex)A,
// LoadResource, string tables, bitmaps.
#include "resources/CResourceCatalog.h"
#include "resources/ResourceDecoding.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace platform::user;

namespace {

// The loaders ask for the neutral language; the catalog then falls back to
// US English and then to any language the module has. The thread's locale
// plays no part, so a program reads the same strings under any LANG.
constexpr WORD LANGUAGE_NEUTRAL = 0;

} // namespace

extern "C" {

HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    if (!type || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const CResourceEntry* entry = CResourceCatalog::Instance().Find(module, type, name, language, language != 0);
    return entry ? CResourceCatalog::Instance().HandleOf(entry) : nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!type || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const CResourceEntry* entry = CResourceCatalog::Instance().Find(module, type, name, LANGUAGE_NEUTRAL, false);
    return entry ? CResourceCatalog::Instance().HandleOf(entry) : nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource)
{
    const CResourceEntry* entry = CResourceCatalog::Instance().EntryOf(resource);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return const_cast<BYTE*>(entry->m_pData);
}

LPVOID WINAPI LockResource(HGLOBAL resource)
{
    return resource;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource)
{
    const CResourceEntry* entry = CResourceCatalog::Instance().EntryOf(resource);
    return entry ? entry->m_nSize : 0;
}

BOOL WINAPI FreeResource(HGLOBAL)
{
    return FALSE;   // resources stay with their module, as on the NT family
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    const CResourceEntry* block = CResourceCatalog::Instance().Find(
        instance, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(id / 16 + 1), LANGUAGE_NEUTRAL, false);
    if (!block)
        return 0;
    std::u16string text;
    if (!StringFromBlock(block->m_pData, block->m_nSize, id % 16, text) || text.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Converted whole, then cut to the buffer, as the platform cuts.
    std::string ansi(text.size() * 2, '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()),
                                            static_cast<int>(text.size()), ansi.data(), static_cast<int>(ansi.size()),
                                            nullptr, nullptr);
    const int length = std::min(std::max(written, 0), maxCount - 1);
    std::memcpy(buffer, ansi.data(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    const CResourceEntry* entry = CResourceCatalog::Instance().Find(instance, RT_BITMAP, name, LANGUAGE_NEUTRAL, false);
    if (!entry)
        return nullptr;
    HBITMAP bitmap = BitmapFromDib(entry->m_pData, entry->m_nSize);
    if (!bitmap)
        SetLastError(ERROR_INVALID_DATA);
    return bitmap;
}

} // extern "C"
