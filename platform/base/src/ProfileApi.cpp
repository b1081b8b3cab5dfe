// GetPrivateProfileStringA, GetPrivateProfileIntA, WritePrivateProfileStringA.
#include "ProfileCache.h"

#include <platform/atomic_file.h>
#include <platform/path.h>
#include <platform/system.h>
#include <winbase.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name without a folder lives in the Windows folder, as on the platform.
std::string PlatformPathOf(LPCSTR fileName)
{
    const std::string_view name = fileName;
    if (!name.empty() && (name[0] == '\\' || name[0] == '/'))
        return std::string(name);
    return platform::path::FromHost(platform::system::WindowsFolder()) + "\\" + std::string(name);
}

std::string HostPathOf(LPCSTR fileName)
{
    return platform::path::ResolveHost(PlatformPathOf(fileName));
}

// Sets the last error for a missing (read as empty) or unreadable file.
std::shared_ptr<const platform::CProfileFile> Reported(std::shared_ptr<const platform::CProfileFile> spProfile,
                                                       platform::CProfileCache::ELoad result)
{
    if (result == platform::CProfileCache::ELoad::Missing)
        SetLastError(ERROR_FILE_NOT_FOUND);
    else if (result == platform::CProfileCache::ELoad::Failed)
        SetLastError(ERROR_ACCESS_DENIED);
    return spProfile;
}

// The file as it is now, or nothing with the last error set (a missing file
// reads as empty). Parsed files are kept while they stay unchanged.
std::shared_ptr<const platform::CProfileFile> Load(const std::string& path)
{
    platform::CProfileCache::ELoad result;
    auto spProfile = platform::CProfileCache::Instance().Load(path, &result);
    return Reported(std::move(spProfile), result);
}

// For reading: the name exactly as given is tried first, so that a lookup
// in an existing file costs one look at the file; only a name that does
// not exist as written is matched without case, name by name.
std::shared_ptr<const platform::CProfileFile> LoadForReading(LPCSTR fileName)
{
    const std::string platformPath = PlatformPathOf(fileName);
    const std::string exact = platform::path::ToHost(platformPath);
    platform::CProfileCache::ELoad result;
    auto spProfile = platform::CProfileCache::Instance().Load(exact, &result);
    if (result == platform::CProfileCache::ELoad::Missing) {
        const std::string resolved = platform::path::ResolveHost(platformPath);
        if (resolved != exact)
            spProfile = platform::CProfileCache::Instance().Load(resolved, &result);
    }
    return Reported(std::move(spProfile), result);
}

// Whole or not at all; a missing folder is the platform's "path not found".
bool WriteWhole(const std::string& path, const std::string& text)
{
    const int failure = platform::files::WriteWholeFile(path, text);
    if (failure == 0)
        return true;
    if (failure == ENOENT || failure == ENOTDIR)
        SetLastError(ERROR_PATH_NOT_FOUND);
    else if (failure == EACCES || failure == EPERM || failure == EROFS)
        SetLastError(ERROR_ACCESS_DENIED);
    else
        SetLastError(ERROR_WRITE_FAULT);
    return false;
}

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const size_t count = std::min<size_t>(text.size(), size - 1);
    memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// Names one after another, each terminated, with one more terminator at the
// end. Cut to the buffer, the list still ends in two terminators and the
// result is size - 2, as on the platform.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::string list;
    for (const std::string& name : names)
        list.append(name).push_back('\0');
    if (list.size() + 1 <= size) {
        memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

bool HasLineBreak(LPCSTR text) { return text && strpbrk(text, "\r\n"); }

} // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                                 DWORD size, LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CopyText("", buffer, size);
    }
    const auto profile = LoadForReading(fileName);
    if (profile && !section)
        return CopyList(profile->SectionNames(), buffer, size);
    if (profile && !key)
        return CopyList(profile->KeyNames(section), buffer, size);
    if (profile) {
        if (const auto value = profile->Value(section, key))
            return CopyText(*value, buffer, size);
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    // The default loses trailing blanks, as on the platform.
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return CopyText(fallback, buffer, size);
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (!section || !key || !fileName || !*fileName)
        return static_cast<UINT>(defaultValue);
    const auto profile = LoadForReading(fileName);
    const auto value = profile ? profile->Value(section, key) : std::nullopt;
    if (!value)
        return static_cast<UINT>(defaultValue);
    // Leading digits count ("12abc" is 12); "0x" starts a hexadecimal number.
    const char* text = value->c_str();
    const bool hex = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'));
    const long long number = strtoll(hex ? text + 2 : text, nullptr, hex ? 16 : 10);
    return static_cast<UINT>(static_cast<int>(std::clamp<long long>(number, INT_MIN, UINT_MAX)));
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // Line breaks would forge lines of their own, ']' in a section name or
    // '=' in a key would be read back as something else: refused.
    if (!section || !fileName || !*fileName || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        strchr(section, ']') || (key && (strchr(key, '=') || !*key))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = HostPathOf(fileName);
    const auto spCurrent = Load(path);
    if (!spCurrent)
        return FALSE;
    platform::CProfileFile profile = *spCurrent;
    const std::string& before = spCurrent->Serialize();
    if (!key)
        profile.DeleteSection(section);
    else if (!value)
        profile.DeleteKey(section, key);
    else
        profile.SetValue(section, key, value);
    const std::string& after = profile.Serialize();
    if (after == before && (key == nullptr || value == nullptr))
        return TRUE; // nothing to delete: the file stays untouched (or absent)
    platform::CProfileCache::Instance().Forget(path);
    if (!WriteWhole(path, after))
        return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
