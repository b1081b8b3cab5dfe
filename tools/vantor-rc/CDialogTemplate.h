// A dialog template as the platform keeps it: the DLGTEMPLATE header (or
// DLGTEMPLATEEX for DIALOGEX) then one item per control, each on a 4-byte
// boundary, texts in UTF-16, predefined classes as 0xFFFF + atom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor_rc {

struct CDialogControl {
    uint32_t m_nStyle = 0;
    uint32_t m_nExStyle = 0;
    uint32_t m_nHelpId = 0;
    int16_t m_rect[4] = {};          // x, y, cx, cy in dialog units
    uint32_t m_nId = 0;
    std::u16string m_strClass;       // used when m_nClassAtom is 0
    uint16_t m_nClassAtom = 0;       // 0x0080 button ... 0x0085 combo box
    std::u16string m_strText;        // used when m_bTextIsOrdinal is false
    bool m_bTextIsOrdinal = false;
    uint16_t m_nTextOrdinal = 0;
};

class CDialogTemplate {
public:
    bool m_bExtended = false;
    uint32_t m_nStyle = 0;
    uint32_t m_nExStyle = 0;
    uint32_t m_nHelpId = 0;
    int16_t m_rect[4] = {};
    std::u16string m_strCaption;
    bool m_bHasFont = false;
    uint16_t m_nPointSize = 0;
    uint16_t m_nWeight = 0;
    uint8_t m_nItalic = 0;
    uint8_t m_nCharSet = 1;          // DEFAULT_CHARSET
    std::u16string m_strFace;
    std::vector<CDialogControl> m_controls;

    // The template's bytes (DS_SETFONT is set when a font is given).
    std::vector<uint8_t> Write() const;
};

// The value of a style, extended style or control id name (WS_CHILD,
// BS_AUTOCHECKBOX, IDOK...); false when the name is not known.
bool DialogConstant(const std::string& name, uint32_t& value);

// The atom of a predefined control class named in any case ("Button" is
// 0x0080), or 0.
uint16_t PredefinedClassAtom(const std::string& name);

} // namespace vantor_rc
