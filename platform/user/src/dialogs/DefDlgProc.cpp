// The dialog class "#32770" and its window procedure DefDlgProcA: the
// dialog procedure first, then the dialog manager's default handling.
//
//   dialog procedure answers        | DefDlgProcA returns
//   --------------------------------|------------------------------------------
//   FALSE                           | the default handling's result
//   TRUE, a message that answers    | the procedure's own value (WM_CTLCOLOR*,
//     with a value                  |   WM_INITDIALOG, WM_QUERYDRAGICON, ...)
//   TRUE, any other message         | DWLP_MSGRESULT
//
// Messages the default handling does not know (WM_USER and up except the
// DM_* range) reach the dialog procedure unchanged and otherwise answer 0.
#include "controls/ControlClasses.h"
#include "dialogs/CDialogState.h"
#include "dialogs/DialogNavigation.h"
#include "dialogs/DialogPlacement.h"

namespace platform::user {

namespace {

bool AnswersWithValue(UINT message)
{
    // WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC: the brush is the answer.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return true;
    switch (message) {
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
        return true;
    default:
        return false;
    }
}

bool IsInside(HWND dialog, HWND window) { return window && (window == dialog || IsChild(dialog, window)); }

// The control to give the focus back to: the one that had it, else the first tab stop.
HWND FocusToRestore(HWND dialog, CDialogState& state)
{
    if (state.m_hSavedFocus && IsChild(dialog, state.m_hSavedFocus) && IsWindowEnabled(state.m_hSavedFocus))
        return state.m_hSavedFocus;
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

LRESULT OnEraseBackground(HWND dialog, HDC dc)
{
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_3DFACE);
    RECT client{};
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
    return TRUE;
}

LRESULT OnActivate(HWND dialog, CDialogState& state, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus))
            state.m_hSavedFocus = focus;
        return 0;
    }
    if (HIWORD(wParam) || IsInside(dialog, GetFocus()))
        return 0;
    if (HWND restore = FocusToRestore(dialog, state))
        SetDialogFocus(dialog, restore);
    else
        SetFocus(dialog);
    return 0;
}

// The focus arriving at the dialog itself moves on to a control.
LRESULT OnSetFocus(HWND dialog, CDialogState& state)
{
    if (HWND restore = FocusToRestore(dialog, state))
        SetDialogFocus(dialog, restore);
    return 0;
}

LRESULT OnClose(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return 0;
}

// wParam and lParam as the platform defines them: lParam nonzero names the
// control in wParam; otherwise wParam zero is the next tab stop, nonzero the previous.
LRESULT OnNextControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target = nullptr;
    if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    if (target && IsChild(dialog, target))
        SetDialogFocus(dialog, target);
    return 0;
}

LRESULT OnSetDefaultId(HWND dialog, CDialogState& state, UINT id)
{
    state.m_nDefaultId = id;
    // A focused push button keeps the default look until the focus leaves it.
    ShowDefaultButton(dialog, DefaultButtonFor(dialog, GetFocus() && IsChild(dialog, GetFocus()) ? GetFocus() : nullptr));
    return TRUE;
}

// A top-level dialog comes back onto the work area.
LRESULT OnReposition(HWND dialog)
{
    if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD)
        return 0;
    RECT rect{};
    GetWindowRect(dialog, &rect);
    KeepOnWorkArea(rect);
    SetWindowPos(dialog, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialogState* state = CDialogState::Of(dialog);
    if (!state)
        return 0;
    switch (message) {
    case WM_ERASEBKGND: return OnEraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE: return OnActivate(dialog, *state, wParam);
    case WM_SETFOCUS: return OnSetFocus(dialog, *state);
    case WM_CLOSE: return OnClose(dialog);
    case WM_NEXTDLGCTL: return OnNextControl(dialog, wParam, lParam);
    case DM_GETDEFID: return state->m_nDefaultId ? MAKELONG(state->m_nDefaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: return OnSetDefaultId(dialog, *state, static_cast<UINT>(wParam));
    case DM_REPOSITION: return OnReposition(dialog);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->m_hFont);
    case WM_SETFONT:
        // The controls may still use the old font: a font the dialog made
        // lives until the dialog goes.
        state->m_hFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_NCDESTROY:
        CDialogState::Forget(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

} // namespace

} // namespace platform::user

using namespace platform::user;

void RegisterDialogClass(HINSTANCE hSystem)
{
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    info.lpfnWndProc = DefDlgProcA;
    info.cbWndExtra = DLGWINDOWEXTRA;
    info.hInstance = hSystem;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.lpszClassName = "#32770";
    RegisterClassExA(&info);
}

extern "C" LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (procedure) {
        const INT_PTR answer = procedure(dialog, message, wParam, lParam);
        if (answer) {
            if (AnswersWithValue(message))
                return answer;
            return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(dialog))
            return 0;
    }
    return DefaultHandling(dialog, message, wParam, lParam);
}
