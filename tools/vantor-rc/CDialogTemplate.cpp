/*
 * Serializes a filled-in dialog description into template bytes, and offers two lookups that turn
 * script spellings into the numbers such a description holds. Write appends the header, the
 * optional font and then the controls to one byte vector in a single pass, and m_bExtended
 * switches between two field layouts on the way. The lookups only read constant tables and share
 * nothing with Write, so names have to be resolved before the fields are filled. Write reports no
 * errors; it narrows values to the width of their field.
 */
#include "CDialogTemplate.h"

#include "ByteOutput.h"

#include <winuser.h>

#include <algorithm>
#include <cctype>

namespace vantor_rc {

namespace {

// The number is unsigned and 32 bits wide so that a top-bit style such as WS_POPUP (0x80000000)
// and the -1 of IDC_STATIC both fit.
struct CNamedValue {
    const char* m_pszName;
    uint32_t m_nValue;
};

// The names a script may use for styles and ids, with winuser.h's values.
#define NAMED(name) CNamedValue{#name, static_cast<uint32_t>(name)}
// Usable only from name to number: WS_OVERLAPPED, BS_PUSHBUTTON, ES_LEFT and SS_LEFT all share 0,
// so a number does not lead back to one name.
constexpr CNamedValue CONSTANTS[] = {
    NAMED(WS_OVERLAPPED), NAMED(WS_POPUP), NAMED(WS_CHILD), NAMED(WS_MINIMIZE), NAMED(WS_VISIBLE),
    NAMED(WS_DISABLED), NAMED(WS_CLIPSIBLINGS), NAMED(WS_CLIPCHILDREN), NAMED(WS_MAXIMIZE), NAMED(WS_CAPTION),
    NAMED(WS_BORDER), NAMED(WS_DLGFRAME), NAMED(WS_VSCROLL), NAMED(WS_HSCROLL), NAMED(WS_SYSMENU),
    NAMED(WS_THICKFRAME), NAMED(WS_GROUP), NAMED(WS_TABSTOP), NAMED(WS_MINIMIZEBOX), NAMED(WS_MAXIMIZEBOX),
    NAMED(WS_POPUPWINDOW), NAMED(WS_OVERLAPPEDWINDOW),
    NAMED(WS_EX_DLGMODALFRAME), NAMED(WS_EX_NOPARENTNOTIFY), NAMED(WS_EX_TOPMOST), NAMED(WS_EX_TRANSPARENT),
    NAMED(WS_EX_TOOLWINDOW), NAMED(WS_EX_WINDOWEDGE), NAMED(WS_EX_CLIENTEDGE), NAMED(WS_EX_CONTEXTHELP),
    NAMED(WS_EX_RIGHT), NAMED(WS_EX_CONTROLPARENT), NAMED(WS_EX_STATICEDGE), NAMED(WS_EX_APPWINDOW),
    NAMED(DS_ABSALIGN), NAMED(DS_SYSMODAL), NAMED(DS_3DLOOK), NAMED(DS_FIXEDSYS), NAMED(DS_NOFAILCREATE),
    NAMED(DS_LOCALEDIT), NAMED(DS_SETFONT), NAMED(DS_MODALFRAME), NAMED(DS_NOIDLEMSG), NAMED(DS_SETFOREGROUND),
    NAMED(DS_CONTROL), NAMED(DS_CENTER), NAMED(DS_CENTERMOUSE), NAMED(DS_CONTEXTHELP), NAMED(DS_SHELLFONT),
    NAMED(BS_PUSHBUTTON), NAMED(BS_DEFPUSHBUTTON), NAMED(BS_CHECKBOX), NAMED(BS_AUTOCHECKBOX),
    NAMED(BS_RADIOBUTTON), NAMED(BS_3STATE), NAMED(BS_AUTO3STATE), NAMED(BS_GROUPBOX), NAMED(BS_USERBUTTON),
    NAMED(BS_AUTORADIOBUTTON), NAMED(BS_PUSHBOX), NAMED(BS_OWNERDRAW), NAMED(BS_LEFTTEXT), NAMED(BS_RIGHTBUTTON),
    NAMED(BS_TEXT), NAMED(BS_ICON), NAMED(BS_BITMAP), NAMED(BS_LEFT), NAMED(BS_RIGHT), NAMED(BS_CENTER),
    NAMED(BS_TOP), NAMED(BS_BOTTOM), NAMED(BS_VCENTER), NAMED(BS_PUSHLIKE), NAMED(BS_MULTILINE), NAMED(BS_NOTIFY),
    NAMED(BS_FLAT),
    NAMED(ES_LEFT), NAMED(ES_CENTER), NAMED(ES_RIGHT), NAMED(ES_MULTILINE), NAMED(ES_UPPERCASE),
    NAMED(ES_LOWERCASE), NAMED(ES_PASSWORD), NAMED(ES_AUTOVSCROLL), NAMED(ES_AUTOHSCROLL), NAMED(ES_NOHIDESEL),
    NAMED(ES_OEMCONVERT), NAMED(ES_READONLY), NAMED(ES_WANTRETURN), NAMED(ES_NUMBER),
    NAMED(SS_LEFT), NAMED(SS_CENTER), NAMED(SS_RIGHT), NAMED(SS_ICON), NAMED(SS_BLACKRECT), NAMED(SS_GRAYRECT),
    NAMED(SS_WHITERECT), NAMED(SS_BLACKFRAME), NAMED(SS_GRAYFRAME), NAMED(SS_WHITEFRAME), NAMED(SS_USERITEM),
    NAMED(SS_SIMPLE), NAMED(SS_LEFTNOWORDWRAP), NAMED(SS_OWNERDRAW), NAMED(SS_BITMAP), NAMED(SS_ENHMETAFILE),
    NAMED(SS_ETCHEDHORZ), NAMED(SS_ETCHEDVERT), NAMED(SS_ETCHEDFRAME), NAMED(SS_REALSIZECONTROL),
    NAMED(SS_NOPREFIX), NAMED(SS_NOTIFY), NAMED(SS_CENTERIMAGE), NAMED(SS_RIGHTJUST), NAMED(SS_REALSIZEIMAGE),
    NAMED(SS_SUNKEN), NAMED(SS_EDITCONTROL), NAMED(SS_ENDELLIPSIS), NAMED(SS_PATHELLIPSIS), NAMED(SS_WORDELLIPSIS),
    NAMED(CBS_SIMPLE), NAMED(CBS_DROPDOWN), NAMED(CBS_DROPDOWNLIST), NAMED(CBS_OWNERDRAWFIXED),
    NAMED(CBS_OWNERDRAWVARIABLE), NAMED(CBS_AUTOHSCROLL), NAMED(CBS_OEMCONVERT), NAMED(CBS_SORT),
    NAMED(CBS_HASSTRINGS), NAMED(CBS_NOINTEGRALHEIGHT), NAMED(CBS_DISABLENOSCROLL), NAMED(CBS_UPPERCASE),
    NAMED(CBS_LOWERCASE),
    NAMED(LBS_NOTIFY), NAMED(LBS_SORT), NAMED(LBS_NOREDRAW), NAMED(LBS_MULTIPLESEL), NAMED(LBS_OWNERDRAWFIXED),
    NAMED(LBS_OWNERDRAWVARIABLE), NAMED(LBS_HASSTRINGS), NAMED(LBS_USETABSTOPS), NAMED(LBS_NOINTEGRALHEIGHT),
    NAMED(LBS_MULTICOLUMN), NAMED(LBS_WANTKEYBOARDINPUT), NAMED(LBS_EXTENDEDSEL), NAMED(LBS_DISABLENOSCROLL),
    NAMED(LBS_NODATA), NAMED(LBS_NOSEL), NAMED(LBS_COMBOBOX), NAMED(LBS_STANDARD),
    NAMED(SBS_HORZ), NAMED(SBS_VERT), NAMED(SBS_TOPALIGN), NAMED(SBS_LEFTALIGN), NAMED(SBS_BOTTOMALIGN),
    NAMED(SBS_RIGHTALIGN), NAMED(SBS_SIZEBOXTOPLEFTALIGN), NAMED(SBS_SIZEBOXBOTTOMRIGHTALIGN), NAMED(SBS_SIZEBOX),
    NAMED(SBS_SIZEGRIP),
    NAMED(IDOK), NAMED(IDCANCEL), NAMED(IDABORT), NAMED(IDRETRY), NAMED(IDIGNORE), NAMED(IDYES), NAMED(IDNO),
    NAMED(IDCLOSE), NAMED(IDHELP),
    {"IDC_STATIC", static_cast<uint32_t>(-1)},   // the scripts' name for "no id"
};
#undef NAMED

// Names here must be upper case, because PredefinedClassAtom raises its argument before comparing.
struct CPredefinedClass {
    const char* m_pszName;
    uint16_t m_nAtom;
};

constexpr CPredefinedClass PREDEFINED_CLASSES[] = {
    {"BUTTON", CONTROL_CLASS_BUTTON}, {"EDIT", CONTROL_CLASS_EDIT}, {"STATIC", CONTROL_CLASS_STATIC},
    {"LISTBOX", CONTROL_CLASS_LISTBOX}, {"SCROLLBAR", CONTROL_CLASS_SCROLLBAR}, {"COMBOBOX", CONTROL_CLASS_COMBOBOX},
};

// Fills a field that holds either a number or a text. A leading 0xFFFF tells the reader that a
// number follows, so atom 0x0080 becomes FF FF 80 00; an empty text is just its zero terminator
// word.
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
    // Counts from the start of the vector, so the template must begin at offset 0 of out. A size
    // of 30 gets two zero bytes, a size of 32 gets none.
    while (out.size() % 4)
        out.push_back(0);
}

} // namespace

bool DialogConstant(const std::string& name, uint32_t& value)
{
    // The match is exact, including case, and value is left untouched when no entry matches.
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
    // The lambda takes unsigned char because toupper is undefined for the negative values a plain
    // char can have.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    for (const CPredefinedClass& entry : PREDEFINED_CLASSES) {
        if (upper == entry.m_pszName)
            return entry.m_nAtom;
    }
    // 0 can mean "not predefined" because no atom in the table is 0; Write relies on the same
    // convention to choose the class text.
    return 0;
}

std::vector<uint8_t> CDialogTemplate::Write() const
{
    std::vector<uint8_t> out;
    const uint32_t setFont = DS_SETFONT;
    // The bit must agree with the bytes that follow, since a reader uses it to decide whether font
    // fields come after the caption. m_bHasFont therefore overrides the caller's style:
    // DS_SHELLFONT (0x48) without a font goes out as 0x08.
    const uint32_t style = m_bHasFont ? m_nStyle | setFont : m_nStyle & ~setFont;
    if (m_bExtended) {
        // A plain template starts with its style, so this 1, 0xFFFF pair in the same four bytes is
        // how a reader tells the two forms apart.
        PutWord(out, 1);        // version
        PutWord(out, 0xFFFF);   // the extended form's signature
        PutDword(out, m_nHelpId);
        PutDword(out, m_nExStyle);
        PutDword(out, style);
    } else {
        // The plain form puts the style before the extended style, the reverse of the extended
        // form, and has no place for a help id.
        PutDword(out, style);
        PutDword(out, m_nExStyle);
    }
    // Readers walk exactly this many items, and the field has 16 bits, so the list must stay
    // within 65535 controls.
    PutWord(out, static_cast<uint32_t>(m_controls.size()));
    // The cast keeps the two's complement bits, so a coordinate of -1 is written as FF FF.
    for (int16_t value : m_rect)
        PutWord(out, static_cast<uint16_t>(value));
    PutWord(out, 0);   // no menu
    PutWord(out, 0);   // the dialog class
    PutText(out, m_strCaption);
    if (m_bHasFont) {
        PutWord(out, m_nPointSize);
        // Only the extended form carries these fields. The two single bytes together fill one
        // word, which keeps the face name on an even offset.
        if (m_bExtended) {
            PutWord(out, m_nWeight);
            out.push_back(m_nItalic);
            out.push_back(m_nCharSet);
        }
        PutText(out, m_strFace);
    }
    for (const CDialogControl& control : m_controls) {
        // Padding goes before each item because the texts ahead of it can end on any even offset.
        // Nothing is padded after the last control.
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
        // The id is 32 bits wide in the extended form and 16 in the plain one, where IDC_STATIC's
        // 0xFFFFFFFF shrinks to 0xFFFF.
        if (m_bExtended)
            PutDword(out, control.m_nId);
        else
            PutWord(out, control.m_nId & 0xFFFF);
        // A nonzero atom takes precedence over m_strClass. The text has a flag of its own instead,
        // so ordinal 0 can still be expressed there.
        PutNameOrOrdinal(out, control.m_nClassAtom != 0, control.m_nClassAtom, control.m_strClass);
        PutNameOrOrdinal(out, control.m_bTextIsOrdinal, control.m_nTextOrdinal, control.m_strText);
        PutWord(out, 0);   // no creation data
    }
    return out;
}

} // namespace vantor_rc
