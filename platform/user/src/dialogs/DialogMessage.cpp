// IsDialogMessageA: the dialog keyboard interface.
//
//   key (WM_GETDLGCODE of the focus does not want it)  | what happens
//   ---------------------------------------------------|---------------------------------------------
//   Tab, Shift+Tab                                      | focus to the next / previous WS_TABSTOP control
//   arrows                                              | focus through the WS_GROUP group; an automatic
//                                                       |   radio button that gets it is clicked
//   Enter                                               | WM_COMMAND for the focused push button, else the
//                                                       |   default button (DM_GETDEFID), else IDOK
//   Esc                                                 | WM_COMMAND IDCANCEL
//   Alt+letter, or a letter a control does not take     | the control with that mnemonic: a button is
//                                                       |   clicked, a static passes the focus on
// Everything else for the dialog is translated and dispatched as usual.
#include "dialogs/DialogNavigation.h"

#include <string>

namespace platform::user {

namespace {

bool IsInDialog(HWND dialog, HWND window) { return window && (window == dialog || IsChild(dialog, window)); }

// Case folding of the letters the ANSI code pages carry (Latin-1 and Latin
// Extended-A), enough to match "&Ä" with ä or "&Ł" with ł.
char16_t Folded(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x100 && c <= 0x17F) {
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return oddUpper ? static_cast<char16_t>(((c - 1) | 1)) : static_cast<char16_t>(c & ~1u);
    }
    return c;
}

char16_t Unicode(char ansi)
{
    WCHAR wide = 0;
    MultiByteToWideChar(CP_ACP, 0, &ansi, 1, &wide, 1);
    return wide;
}

// The letter after the text's single '&' ("&&" is a plain ampersand), or 0.
char MnemonicOf(const std::string& text)
{
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&')
            continue;
        if (text[at + 1] != '&')
            return text[at + 1];
        ++at;
    }
    return 0;
}

std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

bool IsButton(UINT code) { return (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0; }

void ShowFocusCues(HWND dialog)
{
    SendMessageA(GetAncestor(dialog, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void SendCommand(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void OnEnter(HWND dialog, HWND focus)
{
    if (focus && (DialogCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendCommand(dialog, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    SendCommand(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
}

void OnArrow(HWND dialog, HWND focus, WPARAM key)
{
    const BOOL previous = key == VK_LEFT || key == VK_UP;
    HWND next = GetNextDlgGroupItem(dialog, focus, previous);
    if (!next || next == focus)
        return;
    ShowFocusCues(dialog);
    SetDialogFocus(dialog, next);
    const UINT code = DialogCode(next);
    const LONG type = GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK;
    if ((code & DLGC_RADIOBUTTON) && type == BS_AUTORADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
}

// The control whose mnemonic is `key`, searched from the one after the
// focus round to it, so pressing the letter again goes on to the next.
bool OnMnemonic(HWND dialog, HWND focus, char key)
{
    const std::vector<HWND> controls = DialogControls(dialog);
    const size_t count = controls.size();
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (controls[i] == ControlOf(dialog, focus))
            start = i + 1;
    }
    const char16_t wanted = Folded(Unicode(key));
    for (size_t step = 0; step < count; ++step) {
        const HWND control = controls[(start + step) % count];
        if (!IsUsableControl(dialog, control))
            continue;
        const UINT code = DialogCode(control);
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        if ((code & DLGC_STATIC) && (style & SS_NOPREFIX))
            continue;
        const char mnemonic = MnemonicOf(TextOf(control));
        if (!mnemonic || Folded(Unicode(mnemonic)) != wanted)
            continue;
        SendMessageA(GetAncestor(dialog, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        if (code & DLGC_STATIC) {
            // A label gives the focus to the control it names: the next one.
            if (HWND next = GetNextDlgTabItem(dialog, control, FALSE))
                SetDialogFocus(dialog, next);
            return true;
        }
        const LONG type = style & BS_TYPEMASK;
        if (IsButton(code) && type != BS_GROUPBOX) {
            SetDialogFocus(dialog, control);
            SendMessageA(control, BM_CLICK, 0, 0);
            return true;
        }
        SetDialogFocus(dialog, control);
        return true;
    }
    return false;
}

void Deliver(const MSG& msg)
{
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

} // namespace

} // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog) || !IsInDialog(dialog, msg->hwnd))
        return FALSE;
    const UINT message = msg->message;
    if (message != WM_KEYDOWN && message != WM_CHAR && message != WM_SYSCHAR) {
        Deliver(*msg);
        return TRUE;
    }
    const HWND focus = GetFocus();
    const UINT code = IsInDialog(dialog, msg->hwnd) ? DialogCode(msg->hwnd, msg) : 0;
    if (code & DLGC_WANTMESSAGE) {
        Deliver(*msg);
        return TRUE;
    }
    if (message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            ShowFocusCues(dialog);
            if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
                SetDialogFocus(dialog, next);
            return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS)
                break;
            OnArrow(dialog, focus, msg->wParam);
            return TRUE;
        case VK_RETURN:
            OnEnter(dialog, focus);
            return TRUE;
        case VK_ESCAPE:
            SendCommand(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        Deliver(*msg);
        return TRUE;
    }
    const char key = static_cast<char>(msg->wParam);
    if (message == WM_CHAR && ((code & DLGC_WANTCHARS) || static_cast<unsigned char>(key) < 0x20)) {
        Deliver(*msg);
        return TRUE;
    }
    if (OnMnemonic(dialog, focus, key))
        return TRUE;
    if (message == WM_SYSCHAR)
        Deliver(*msg);   // Alt+letter of no control: the system menu and the menu bar
    return TRUE;
}
