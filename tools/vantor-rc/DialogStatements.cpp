// The dialog statements of a resource script: DIALOG and DIALOGEX with
// their options and controls, compiled into a CDialogTemplate.
#include "CDialogTemplate.h"
#include "CResourceScript.h"

#include <winuser.h>

#include <algorithm>
#include <iterator>

namespace vantor_rc {

namespace {

// Starting style of a control before its own bits are added, so a script that wants a hidden
// control has to write NOT WS_VISIBLE.
constexpr uint32_t CHILD_VISIBLE = WS_CHILD | WS_VISIBLE;   // on every control

// The short forms of controls and the class and style each stands for.
struct CControlStatement {
    const char* m_pszName;
    uint16_t m_nClassAtom;
    uint32_t m_nStyle;
    // True when a text and a comma come before the id. The edit box, list box, scroll bar and
    // combo box start with the id instead.
    bool m_bHasText;
};

// Names match by exact spelling. The style here is a default: the optional style in the script is
// applied on top of it, so EDITTEXT with NOT WS_BORDER loses the border and keeps its other bits.
constexpr CControlStatement CONTROL_STATEMENTS[] = {
    {"LTEXT", CONTROL_CLASS_STATIC, SS_LEFT | WS_GROUP, true},
    {"CTEXT", CONTROL_CLASS_STATIC, SS_CENTER | WS_GROUP, true},
    {"RTEXT", CONTROL_CLASS_STATIC, SS_RIGHT | WS_GROUP, true},
    {"PUSHBUTTON", CONTROL_CLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", CONTROL_CLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", CONTROL_CLASS_BUTTON, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", CONTROL_CLASS_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", CONTROL_CLASS_BUTTON, BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", CONTROL_CLASS_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", CONTROL_CLASS_BUTTON, BS_GROUPBOX, true},
    {"EDITTEXT", CONTROL_CLASS_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", CONTROL_CLASS_LISTBOX, LBS_NOTIFY | WS_BORDER, false},
    {"SCROLLBAR", CONTROL_CLASS_SCROLLBAR, SBS_HORZ, false},
    {"COMBOBOX", CONTROL_CLASS_COMBOBOX, CBS_SIMPLE | WS_TABSTOP, false},
};

} // namespace

// Tests for an optional field: without a comma nothing is consumed and no error is set. Once the
// comma is taken, the callers require the field after it to parse.
bool CResourceScript::TakeComma()
{
    if (Peek().m_kind != CToken::Comma)
        return false;
    Take();
    return true;
}

// Accepts a number or a word that DialogConstant knows. On failure the token stays unread and
// `value` is unchanged.
bool CResourceScript::ParseValue(const char* what, long& value)
{
    const CToken& token = Peek();
    if (token.m_kind == CToken::Number) {
        value = Take().m_nNumber;
        return true;
    }
    uint32_t constant = 0;
    if (token.m_kind == CToken::Word && DialogConstant(token.m_strText, constant)) {
        Take();
        // Going through int32_t makes a constant with the top bit set negative: 0xFFFFFFFF gives
        // -1, which the control id check accepts. ParseStyle casts back to uint32_t and gets the
        // same bits.
        value = static_cast<int32_t>(constant);
        return true;
    }
    if (token.m_kind == CToken::Word)
        return Fail("unknown name " + token.m_strText);
    return Fail(std::string("expected ") + what);
}

// "A | B | NOT C": names and numbers are added to `style`, NOT takes away.
bool CResourceScript::ParseStyle(uint32_t& style)
{
    // Terms apply from left to right to whatever the caller put in `style`, so NOT can clear a
    // default bit. With 0x50810000 on entry, "NOT 0x00800000" leaves 0x50010000.
    do {
        // NOT covers just the term after it: in "NOT A | B", A is cleared and B is set.
        const bool remove = Peek().m_kind == CToken::Word && Peek().m_strText == "NOT";
        if (remove)
            Take();
        long value = 0;
        if (!ParseValue("a style", value))
            return false;
        if (remove)
            style &= ~static_cast<uint32_t>(value);
        else
            style |= static_cast<uint32_t>(value);
    } while (Peek().m_kind == CToken::Bar && (Take(), true));
    return true;
}

// The comma before the first value belongs to the caller, because a dialog's rectangle follows its
// keyword directly while a control's follows a comma.
bool CResourceScript::ParseRect(int16_t (&rect)[4])
{
    static const char* const parts[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        long value = 0;
        if ((i > 0 && !Expect(CToken::Comma, "','")) || !ParseValue(parts[i], value))
            return false;
        // Checked before the cast to 16 bits, which would turn 40000 into -25536. Positions may be
        // negative, sizes may not.
        if (value < -32768 || value > 32767 || (i >= 2 && value < 0))
            return Fail(std::string("the ") + parts[i] + " is out of range");
        rect[i] = static_cast<int16_t>(value);
    }
    return true;
}

// The control is built in a local and appended last, so a statement that fails adds nothing to the
// dialog.
bool CResourceScript::ParseDialogControl(CDialogTemplate& dialog)
{
    const CToken kind = Peek();
    const auto shortForm = std::find_if(std::begin(CONTROL_STATEMENTS), std::end(CONTROL_STATEMENTS),
                                        [&](const CControlStatement& s) { return kind.m_strText == s.m_pszName; });
    const bool general = kind.m_strText == "CONTROL";
    if (!general && shortForm == std::end(CONTROL_STATEMENTS))
        return Fail("unknown control " + kind.m_strText);
    Take();
    CDialogControl control;
    if (general || shortForm->m_bHasText) {
        const CToken text = Peek();
        if (text.m_kind == CToken::Number && text.m_nNumber >= 0 && text.m_nNumber <= 0xFFFF) {
            control.m_bTextIsOrdinal = true;   // an icon or bitmap by id
            control.m_nTextOrdinal = static_cast<uint16_t>(text.m_nNumber);
        } else if (text.m_kind != CToken::Text) {
            return Fail("expected the control's text");
        } else if (!Utf8ToUtf16(text.m_strText, control.m_strText)) {
            return Fail("text is not UTF-8");
        }
        Take();
        if (!Expect(CToken::Comma, "','"))
            return false;
    }
    long id = 0;
    if (!ParseValue("the control's id", id))
        return false;
    // -1 is allowed and is stored as 0xFFFFFFFF. The upper limit is 65535 in a DIALOG and
    // 0x7FFFFFFF in a DIALOGEX.
    if (id < -1 || id > (dialog.m_bExtended ? 0x7FFFFFFFL : 0xFFFFL))
        return Fail("control id out of range");
    control.m_nId = static_cast<uint32_t>(id);
    control.m_nStyle = CHILD_VISIBLE;
    if (general) {
        if (!Expect(CToken::Comma, "','"))
            return false;
        const CToken className = Peek();
        if (className.m_kind != CToken::Text && className.m_kind != CToken::Word)
            return Fail("expected the control's class");
        Take();
        // A zero atom means the class is not a predefined one; its name is then kept in m_strClass
        // and must not be empty.
        control.m_nClassAtom = PredefinedClassAtom(className.m_strText);
        if (!control.m_nClassAtom && (className.m_strText.empty() || !Utf8ToUtf16(className.m_strText, control.m_strClass)))
            return Fail("bad class name");
        // CONTROL requires a style and has it before the rectangle; the short forms below have it
        // after the rectangle, as an option. The extended style follows in both.
        if (!Expect(CToken::Comma, "','") || !ParseStyle(control.m_nStyle) || !Expect(CToken::Comma, "','")
            || !ParseRect(control.m_rect))
            return false;
    } else {
        control.m_nClassAtom = shortForm->m_nClassAtom;
        control.m_nStyle |= shortForm->m_nStyle;
        if (!Expect(CToken::Comma, "','") || !ParseRect(control.m_rect))
            return false;
        if (TakeComma() && !ParseStyle(control.m_nStyle))
            return false;
    }
    if (TakeComma() && !ParseStyle(control.m_nExStyle))
        return false;
    long helpId = 0;
    // In a plain DIALOG a comma here stays unread, so the caller's loop over the controls ends and
    // its check for END fails.
    if (dialog.m_bExtended && TakeComma() && !ParseValue("a help id", helpId))
        return false;
    control.m_nHelpId = static_cast<uint32_t>(helpId);
    dialog.m_controls.push_back(std::move(control));
    return true;
}

// Expects the DIALOG or DIALOGEX keyword to be consumed already. The options may come in any
// order, and resource.m_data is filled only once END has been read.
bool CResourceScript::ParseDialog(CResource& resource, bool extended)
{
    resource.m_nTypeId = platform::rsrc::TYPE_DIALOG;
    CDialogTemplate dialog;
    dialog.m_bExtended = extended;
    dialog.m_nStyle = WS_POPUPWINDOW;   // unless STYLE says otherwise
    if (!ParseRect(dialog.m_rect))
        return false;
    long helpId = 0;
    if (extended && TakeComma() && !ParseValue("a help id", helpId))
        return false;
    dialog.m_nHelpId = static_cast<uint32_t>(helpId);
    bool captioned = false;
    while (Peek().m_kind == CToken::Word) {
        const CToken option = Peek();
        if (option.m_strText != "STYLE" && option.m_strText != "EXSTYLE" && option.m_strText != "CAPTION"
            && option.m_strText != "FONT")
            return Fail("unknown dialog option " + option.m_strText);
        Take();
        if (option.m_strText == "STYLE") {
            // STYLE replaces the WS_POPUPWINDOW default instead of adding to it, so those bits
            // must be named again if wanted.
            dialog.m_nStyle = 0;
            if (!ParseStyle(dialog.m_nStyle))
                return false;
        } else if (option.m_strText == "EXSTYLE") {
            if (!ParseStyle(dialog.m_nExStyle))
                return false;
        } else if (option.m_strText == "CAPTION") {
            CToken caption;
            if (!Expect(CToken::Text, "the caption", &caption))
                return false;
            if (!Utf8ToUtf16(caption.m_strText, dialog.m_strCaption))
                return Fail("text is not UTF-8");
            captioned = true;
        } else {
            long size = 0;
            CToken face;
            if (!ParseValue("the font's point size", size) || !Expect(CToken::Comma, "','")
                || !Expect(CToken::Text, "the font's face name", &face))
                return false;
            if (size <= 0 || size > 0xFFFF)
                return Fail("font size out of range");
            if (face.m_strText.empty() || !Utf8ToUtf16(face.m_strText, dialog.m_strFace))
                return Fail("bad font face name");
            dialog.m_bHasFont = true;
            dialog.m_nPointSize = static_cast<uint16_t>(size);
            // These stand when the script gives no weight, italic flag or character set; 1 is
            // DEFAULT_CHARSET. After the comma all three are required.
            long weight = 0;
            long italic = 0;
            long charSet = 1;
            if (extended && TakeComma()
                && (!ParseValue("the font's weight", weight) || !Expect(CToken::Comma, "','")
                    || !ParseValue("the italic flag", italic) || !Expect(CToken::Comma, "','")
                    || !ParseValue("the character set", charSet)))
                return false;
            if (weight < 0 || weight > 1000 || italic < 0 || italic > 1 || charSet < 0 || charSet > 255)
                return Fail("font weight, italic flag or character set out of range");
            dialog.m_nWeight = static_cast<uint16_t>(weight);
            dialog.m_nItalic = static_cast<uint8_t>(italic);
            dialog.m_nCharSet = static_cast<uint8_t>(charSet);
        }
    }
    // Done after the loop because a STYLE that follows CAPTION resets the style and would lose
    // these bits.
    if (captioned)
        dialog.m_nStyle |= WS_CAPTION;   // a caption needs its title bar
    if (!Expect(CToken::Open, "BEGIN"))
        return false;
    while (Peek().m_kind == CToken::Word) {
        if (!ParseDialogControl(dialog))
            return false;
        // Allows up to 65535 controls, the largest count that fits in 16 bits.
        if (dialog.m_controls.size() > 0xFFFF)
            return Fail("too many controls");
    }
    if (!Expect(CToken::Close, "END"))
        return false;
    resource.m_data = dialog.Write();
    return true;
}

} // namespace vantor_rc
