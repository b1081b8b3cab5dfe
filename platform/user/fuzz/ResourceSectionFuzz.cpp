// Hostile bytes for a module's resource section: the section is either
// refused whole or split into entries, and every entry goes to the decoder
// of its type (strings, menus, accelerators, bitmaps, icons and cursors,
// icon groups, dialog templates), which decodes it or refuses it. Each
// entry is copied into a buffer of exactly its size first, so that the
// sanitizer builds see a read past an entry, not only past the section.
#include "resources/CResourceCatalog.h"
#include "resources/DialogTemplate.h"
#include "resources/ResourceDecoding.h"

#include <platform/resource_format.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace platform::user;
namespace rsrc = platform::rsrc;

void Decode(WORD type, const BYTE* data, DWORD size)
{
    switch (type) {
    case rsrc::TYPE_STRING:
        for (UINT index = 0; index < 16; ++index) {
            std::u16string text;
            (void)StringFromBlock(data, size, index, text);
        }
        break;
    case rsrc::TYPE_MENU:
        if (HMENU menu = MenuFromTemplate(data, size))
            DestroyMenu(menu);
        break;
    case rsrc::TYPE_ACCELERATOR: {
        std::vector<ACCEL> entries;
        (void)AcceleratorsFromTable(data, size, entries);
        break;
    }
    case rsrc::TYPE_BITMAP:
        if (HBITMAP bitmap = BitmapFromDib(data, size))
            DeleteObject(bitmap);
        break;
    case rsrc::TYPE_ICON:
    case rsrc::TYPE_CURSOR: {
        const bool cursor = type == rsrc::TYPE_CURSOR;
        if (HICON icon = IconFromImage(data, size, cursor, /*shared=*/false))
            cursor ? DestroyCursor(icon) : DestroyIcon(icon);
        break;
    }
    case rsrc::TYPE_GROUP_ICON:
    case rsrc::TYPE_GROUP_CURSOR:
        (void)BestImageInGroup(data, size, type == rsrc::TYPE_GROUP_CURSOR, 32);
        break;
    case rsrc::TYPE_DIALOG: {
        CDialogTemplate dialog;
        std::string error;
        (void)ReadDialogTemplate(data, size, dialog, error);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> section(data, data + size);
    std::vector<CResourceEntry> entries;
    if (!CResourceCatalog::Parse(section, entries))
        return 0;
    for (const CResourceEntry& entry : entries) {
        const std::vector<BYTE> exact(entry.m_pData, entry.m_pData + entry.m_nSize);
        Decode(entry.m_nTypeId, exact.empty() ? nullptr : exact.data(), static_cast<DWORD>(exact.size()));
    }
    return 0;
}
