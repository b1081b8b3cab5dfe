// How a module's resources are stored: records in the ELF section
// ".vantor.rsrc" of the module's file, one after another, each 8-byte
// aligned. The record data are in the platform's resource formats (string
// blocks of 16 UTF-16 counted strings, menu templates, accelerator
// entries, DIBs, icon and cursor groups), so the calls that read them
// behave as the platform's do. The resource compiler (tools/vantor-rc)
// writes them; the window system reads them by instance handle.
#pragma once

#include <cstdint>

namespace platform::rsrc {

constexpr char SECTION_NAME[] = ".vantor.rsrc";
constexpr uint32_t RECORD_MAGIC = 0x31535256;   // "VRS1"

// The platform's resource type numbers, as stored in m_nTypeId. winuser.h
// makes its RT_* names from these, so the compiler and the readers agree.
constexpr uint16_t TYPE_CURSOR = 1;
constexpr uint16_t TYPE_BITMAP = 2;
constexpr uint16_t TYPE_ICON = 3;
constexpr uint16_t TYPE_MENU = 4;
constexpr uint16_t TYPE_DIALOG = 5;
constexpr uint16_t TYPE_STRING = 6;
constexpr uint16_t TYPE_FONTDIR = 7;
constexpr uint16_t TYPE_FONT = 8;
constexpr uint16_t TYPE_ACCELERATOR = 9;
constexpr uint16_t TYPE_RCDATA = 10;
constexpr uint16_t TYPE_MESSAGETABLE = 11;
constexpr uint16_t TYPE_GROUP_CURSOR = 12;
constexpr uint16_t TYPE_GROUP_ICON = 14;
constexpr uint16_t TYPE_VERSION = 16;

// Followed by the type name and the resource name (when named: ASCII, no
// terminator, upper case), padding to 4 bytes, the data, padding to 8.
struct tagRESOURCE_RECORD {
    uint32_t m_nMagic;
    uint32_t m_nRecordSize;    // header, names, data and padding
    uint32_t m_nDataSize;
    uint16_t m_nTypeId;        // 0 when the type is named
    uint16_t m_nNameId;        // 0 when the resource is named
    uint16_t m_nLanguage;
    uint8_t m_nTypeNameLength;
    uint8_t m_nNameLength;
};
static_assert(sizeof(tagRESOURCE_RECORD) == 20);

} // namespace platform::rsrc
