#include "CDialogTemplate.h"

#include "ByteOutput.h"

#include <algorithm>
#include <cctype>

namespace vantor_rc {

namespace {

constexpr uint32_t DS_SETFONT = 0x40;

struct CNamedValue {
    const char* m_pszName;
    uint32_t m_nValue;
};

constexpr CNamedValue CONSTANTS[] = {
    {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000}, {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_POPUPWINDOW", 0x80880000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_EX_DLGMODALFRAME", 0x01}, {"WS_EX_NOPARENTNOTIFY", 0x04}, {"WS_EX_TOPMOST", 0x08},
    {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80}, {"WS_EX_WINDOWEDGE", 0x100},
    {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTEXTHELP", 0x400}, {"WS_EX_RIGHT", 0x1000},
    {"WS_EX_CONTROLPARENT", 0x10000}, {"WS_EX_STATICEDGE", 0x20000}, {"WS_EX_APPWINDOW", 0x40000},
    {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_3DLOOK", 0x04},
    {"DS_FIXEDSYS", 0x08}, {"DS_NOFAILCREATE", 0x10}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
    {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
    {"BS_PUSHBUTTON", 0x00}, {"BS_DEFPUSHBUTTON", 0x01}, {"BS_CHECKBOX", 0x02}, {"BS_AUTOCHECKBOX", 0x03},
    {"BS_RADIOBUTTON", 0x04}, {"BS_3STATE", 0x05}, {"BS_AUTO3STATE", 0x06}, {"BS_GROUPBOX", 0x07},
    {"BS_AUTORADIOBUTTON", 0x09}, {"BS_OWNERDRAW", 0x0B}, {"BS_LEFTTEXT", 0x20}, {"BS_LEFT", 0x100},
    {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00},
    {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
    {"ES_LEFT", 0x00}, {"ES_CENTER", 0x01}, {"ES_RIGHT", 0x02}, {"ES_MULTILINE", 0x04}, {"ES_UPPERCASE", 0x08},
    {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
    {"ES_NOHIDESEL", 0x100}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
    {"SS_LEFT", 0x00}, {"SS_CENTER", 0x01}, {"SS_RIGHT", 0x02}, {"SS_ICON", 0x03}, {"SS_BLACKRECT", 0x04},
    {"SS_GRAYRECT", 0x05}, {"SS_WHITERECT", 0x06}, {"SS_BLACKFRAME", 0x07}, {"SS_GRAYFRAME", 0x08},
    {"SS_WHITEFRAME", 0x09}, {"SS_SIMPLE", 0x0B}, {"SS_LEFTNOWORDWRAP", 0x0C}, {"SS_OWNERDRAW", 0x0D},
    {"SS_BITMAP", 0x0E}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
    {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_SUNKEN", 0x1000},
    {"CBS_SIMPLE", 0x01}, {"CBS_DROPDOWN", 0x02}, {"CBS_DROPDOWNLIST", 0x03}, {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_AUTOHSCROLL", 0x40}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400},
    {"CBS_DISABLENOSCROLL", 0x800},
    {"LBS_NOTIFY", 0x01}, {"LBS_SORT", 0x02}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_STANDARD", 0xA00003},
    {"SBS_HORZ", 0x00}, {"SBS_VERT", 0x01},
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6}, {"IDNO", 7},
    {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", 0xFFFFFFFF},
};

constexpr const char* PREDEFINED_CLASSES[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

void PutNameOrOrdinal(std::vector<uint8_t>& out, bool ordinal, uint16_t value, const std::u16string& text)
{
    if (ordinal) {
        PutWord(out, 0xFFFF);
        PutWord(out, value);
    } else {
        PutText(out, text);
    }
}

void AlignToDword(std::vector<uint8_t>& out)
{
    while (out.size() % 4)
        out.push_back(0);
}

} // namespace

bool DialogConstant(const std::string& name, uint32_t& value)
{
    for (const CNamedValue& entry : CONSTANTS) {
        if (name == entry.m_pszName) {
            value = entry.m_nValue;
            return true;
        }
    }
    return false;
}

uint16_t PredefinedClassAtom(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    for (size_t i = 0; i < std::size(PREDEFINED_CLASSES); ++i) {
        if (upper == PREDEFINED_CLASSES[i])
            return static_cast<uint16_t>(0x0080 + i);
    }
    return 0;
}

std::vector<uint8_t> CDialogTemplate::Write() const
{
    std::vector<uint8_t> out;
    const uint32_t style = m_bHasFont ? m_nStyle | DS_SETFONT : m_nStyle & ~DS_SETFONT;
    if (m_bExtended) {
        PutWord(out, 1);        // version
        PutWord(out, 0xFFFF);   // the extended form's signature
        PutDword(out, m_nHelpId);
        PutDword(out, m_nExStyle);
        PutDword(out, style);
    } else {
        PutDword(out, style);
        PutDword(out, m_nExStyle);
    }
    PutWord(out, static_cast<uint32_t>(m_controls.size()));
    for (int16_t value : m_rect)
        PutWord(out, static_cast<uint16_t>(value));
    PutWord(out, 0);   // no menu
    PutWord(out, 0);   // the dialog class
    PutText(out, m_strCaption);
    if (m_bHasFont) {
        PutWord(out, m_nPointSize);
        if (m_bExtended) {
            PutWord(out, m_nWeight);
            out.push_back(m_nItalic);
            out.push_back(m_nCharSet);
        }
        PutText(out, m_strFace);
    }
    for (const CDialogControl& control : m_controls) {
        AlignToDword(out);
        if (m_bExtended) {
            PutDword(out, control.m_nHelpId);
            PutDword(out, control.m_nExStyle);
            PutDword(out, control.m_nStyle);
        } else {
            PutDword(out, control.m_nStyle);
            PutDword(out, control.m_nExStyle);
        }
        for (int16_t value : control.m_rect)
            PutWord(out, static_cast<uint16_t>(value));
        if (m_bExtended)
            PutDword(out, control.m_nId);
        else
            PutWord(out, control.m_nId & 0xFFFF);
        PutNameOrOrdinal(out, control.m_nClassAtom != 0, control.m_nClassAtom, control.m_strClass);
        PutNameOrOrdinal(out, control.m_bTextIsOrdinal, control.m_nTextOrdinal, control.m_strText);
        PutWord(out, 0);   // no creation data
    }
    return out;
}

} // namespace vantor_rc
