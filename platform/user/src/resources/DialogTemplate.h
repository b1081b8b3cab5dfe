// Dialog templates (RT_DIALOG resources, DialogBoxIndirect's argument) read
// into plain values: the standard form (DLGTEMPLATE and DLGITEMTEMPLATE) and
// the extended one (DLGTEMPLATEEX), both as the platform lays them out.
// Every field is checked against the template's size, so a damaged
// template gives a failure that says what is wrong, never a read past it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::user {

// A menu, class or title field: nothing, a number (0xFFFF then the number)
// or UTF-16 text.
struct CTemplateName {
    bool m_bIsOrdinal = false;
    WORD m_nOrdinal = 0;
    std::u16string m_strText;

    bool IsEmpty() const { return !m_bIsOrdinal && m_strText.empty(); }
    bool operator==(const CTemplateName&) const = default;
};

struct CDialogItem {
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    DWORD m_dwHelpId = 0;               // 0 in the standard form
    short m_nX = 0;                     // dialog units, from the client area's corner
    short m_nY = 0;
    short m_nWidth = 0;
    short m_nHeight = 0;
    DWORD m_nId = 0;                    // 16 bits in the standard form
    CTemplateName m_class;              // an ordinal is a CONTROL_CLASS_* atom
    CTemplateName m_title;              // an ordinal names a resource (an icon)
    std::vector<BYTE> m_creationData;   // without the standard form's size word

    bool operator==(const CDialogItem&) const = default;
};

struct CDialogTemplate {
    bool m_bExtended = false;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    DWORD m_dwHelpId = 0;
    short m_nX = 0;
    short m_nY = 0;
    short m_nWidth = 0;
    short m_nHeight = 0;
    CTemplateName m_menu;
    CTemplateName m_class;              // empty: the dialog class
    std::u16string m_strCaption;
    bool m_bHasFont = false;            // DS_SETFONT: the fields below are read
    WORD m_nPointSize = 0;
    WORD m_nWeight = 0;                 // extended form only
    bool m_bItalic = false;             // extended form only
    BYTE m_nCharSet = DEFAULT_CHARSET;  // extended form only
    std::u16string m_strFace;
    std::vector<CDialogItem> m_items;

    bool operator==(const CDialogTemplate&) const = default;
};

// Reads the template in `data` (its first byte 4-byte aligned, as resources
// and templates in memory are). false with `error` saying what is damaged
// and `dialog` left as it was.
[[nodiscard]] bool ReadDialogTemplate(const void* data, size_t size, CDialogTemplate& dialog, std::string& error);

} // namespace platform::user
