// The BUTTON class: push buttons, check boxes, radio buttons and group
// boxes; their messages, notifications and keyboard. Drawing lives in
// ButtonPainter.cpp.
//
// Press and release (mouse and Space), for every type but group boxes:
//
//   state      event                       action                          next
//   Idle       WM_LBUTTONDOWN              focus, capture, pushed          Held(in)
//   Held(in)   WM_MOUSEMOVE outside        not pushed                      Held(out)
//   Held(out)  WM_MOUSEMOVE inside         pushed                          Held(in)
//   Held(in)   WM_LBUTTONUP                release, not pushed, CLICK      Idle
//   Held(out)  WM_LBUTTONUP                release                         Idle
//   Held       capture lost / focus lost   not pushed                      Idle
//   Idle       Space down (first)          pushed                          Space
//   Space      Space up                    not pushed, CLICK               Idle
//   Space      focus lost                  not pushed                      Idle
//
// CLICK: auto check boxes toggle, auto three-state boxes go round
// unchecked, checked, indeterminate; an auto radio button checks itself and
// unchecks the radio buttons of its group; then BN_CLICKED to the parent.
#include "controls/ButtonPainter.h"
#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"
#include "controls/ControlSupport.h"

#include <memory>

namespace platform::controls {

namespace {

// Which input began the current press. Only that input can finish it: a mouse release ignores a
// Space press, and the reverse.
enum class EHold { None, Mouse, Space };

// Per-button state. During a mouse press m_bPushed also records whether the pointer is inside,
// which decides at release whether there is a click. BM_SETSTATE can set it with no press under
// way, so m_hold, not m_bPushed, tells whether one is.
struct CButtonState {
    WORD m_wCheck = BST_UNCHECKED;
    bool m_bPushed = false;
    bool m_bFocused = false;
    EHold m_hold = EHold::None;
    HBITMAP m_hBitmap = nullptr;   // the caller's handles, kept as given
    HICON m_hIcon = nullptr;
};

// The state pointer sits at offset 0 of the window's extra bytes; it can be null, which Click
// checks for.
CButtonState* StateOf(HWND button) { return reinterpret_cast<CButtonState*>(GetWindowLongPtrA(button, 0)); }

DWORD StyleOf(HWND button) { return static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)); }
UINT TypeOf(HWND button) { return StyleOf(button) & BS_TYPEMASK; }

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsThreeState(UINT type) { return type == BS_3STATE || type == BS_AUTO3STATE; }
bool IsCheckable(UINT type)
{
    return IsRadio(type) || IsThreeState(type) || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// The qualified name is needed: this two-argument overload hides the three-argument one of the
// enclosing namespace.
void Notify(HWND button, WORD code) { platform::controls::Notify(GetParent(button), button, code); }

void Repaint(HWND button) { InvalidateRect(button, nullptr, FALSE); }

void SetPushed(HWND button, CButtonState& state, bool pushed)
{
    // Repeated mouse moves on the same side of the edge stop here, so the parent gets one
    // notification for each change and no needless repaint.
    if (state.m_bPushed == pushed)
        return;
    state.m_bPushed = pushed;
    Repaint(button);
    if (StyleOf(button) & BS_NOTIFY)
        Notify(button, pushed ? BN_HILITE : BN_UNHILITE);
}

LRESULT SetCheck(HWND button, CButtonState& state, WPARAM wParam)
{
    // Types that hold no check ignore the message. For the rest the low two bits are clamped to
    // what the type can show: 2 on a plain check box becomes 1, and 3 on a three-state box becomes
    // 2.
    const UINT type = TypeOf(button);
    if (!IsCheckable(type))
        return 0;
    WORD check = static_cast<WORD>(wParam & 3);
    if (check > (IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED))
        check = IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED;
    // The checked radio button of a group is the group's tab stop.
    if (IsRadio(type)) {
        // This runs even when the check itself is unchanged, so the tab stop is brought into line
        // with it. The style is written only when it differs, which avoids a needless
        // WM_STYLECHANGED and its repaint.
        const DWORD style = StyleOf(button);
        const DWORD wanted = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        if (wanted != style)
            SetWindowLongA(button, GWL_STYLE, static_cast<LONG>(wanted));
    }
    if (state.m_wCheck != check) {
        state.m_wCheck = check;
        Repaint(button);
    }
    return 0;
}

// The sibling that starts the group `window` belongs to: the nearest one
// before it (or itself) with WS_GROUP, else the first sibling.
HWND GroupStart(HWND window)
{
    // Walks backwards through the siblings, starting with the window itself, so a button that
    // carries WS_GROUP is its own group start.
    HWND start = window;
    while (!(GetWindowLongA(start, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (!previous)
            break;
        start = previous;
    }
    return start;
}

void UncheckGroupRadios(HWND button)
{
    HWND sibling = GroupStart(button);
    // The group's first window may carry WS_GROUP itself; only a later one with that style begins
    // the next group. For siblings A(group), B, C(group), a click on B visits A and B and stops at
    // C.
    bool first = true;
    while (sibling) {
        if (!first && (GetWindowLongA(sibling, GWL_STYLE) & WS_GROUP))
            break;
        first = false;
        // Fetched before the message is sent, since the sibling's handler could move or destroy
        // it.
        HWND next = GetWindow(sibling, GW_HWNDNEXT);
        // Radio buttons are recognised by their answer to WM_GETDLGCODE, not by class or style, so
        // other controls that give this answer are unchecked too. The clicked button is skipped
        // and keeps its check.
        if (sibling != button && (SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        sibling = next;
    }
}

void Click(HWND button)
{
    // Carries out the type's own reaction and then tells the parent. The check is changed by
    // sending BM_SETCHECK instead of calling SetCheck, so a subclass of the button sees the change
    // as well.
    CButtonState* state = StateOf(button);
    if (!state)
        return;
    switch (TypeOf(button)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(button, BM_SETCHECK, state->m_wCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Steps 0, 1, 2 and back to 0.
        SendMessageA(button, BM_SETCHECK, (state->m_wCheck + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        // The button checks itself before the others are cleared; each BUTTON radio cleared this
        // way also loses WS_TABSTOP in SetCheck, which leaves the tab stop on this one.
        SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupRadios(button);
        break;
    default:
        break;
    }
    // The messages sent above may have destroyed the button.
    if (IsWindow(button))
        Notify(button, BN_CLICKED);
}

// Ends a press without a click (capture or focus lost, disabled).
void CancelHold(HWND button, CButtonState& state)
{
    if (state.m_hold == EHold::None)
        return;
    const bool mouse = state.m_hold == EHold::Mouse;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED back to this
    // button, and that handler must find no press left to cancel.
    state.m_hold = EHold::None;
    SetPushed(button, state, false);
    if (mouse && GetCapture() == button)
        ReleaseCapture();
}

// --- Message handlers ---

LRESULT OnButtonDown(HWND button, CButtonState& state, UINT message, LPARAM lParam)
{
    const UINT type = TypeOf(button);
    if (type == BS_GROUPBOX)
        return 0;
    // For these buttons the second click of a double click is reported and starts no press, so its
    // release finds no hold and gives no BN_CLICKED. For the other types it counts as an ordinary
    // press, so quick clicking toggles a check box each time.
    if (message == WM_LBUTTONDBLCLK
        && ((StyleOf(button) & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON
            || type == BS_OWNERDRAW)) {
        Notify(button, BN_DOUBLECLICKED);
        return 0;
    }
    (void)lParam;
    if (GetFocus() != button)
        SetFocus(button);
    // The hold is recorded before the capture is taken and the button drawn pushed, so handlers
    // that run during those calls already see a press under way.
    state.m_hold = EHold::Mouse;
    SetCapture(button);
    SetPushed(button, state, true);
    return 0;
}

LRESULT OnMouseMove(HWND button, CButtonState& state, LPARAM lParam)
{
    if (state.m_hold != EHold::Mouse)
        return 0;
    RECT client{};
    GetClientRect(button, &client);
    // The coordinates are read as signed values: with the capture held, a pointer left of or above
    // the button gives negative ones.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SetPushed(button, state, PtInRect(&client, point) != FALSE);
    return 0;
}

LRESULT OnButtonUp(HWND button, CButtonState& state)
{
    if (state.m_hold != EHold::Mouse)
        return 0;
    // Read first, because SetPushed below clears the flag that says whether the pointer was
    // inside.
    const bool inside = state.m_bPushed;
    state.m_hold = EHold::None;
    SetPushed(button, state, false);
    if (GetCapture() == button)
        ReleaseCapture();
    // Comes last, after the hold and the capture are gone: the parent may open a dialog or destroy
    // the button while handling BN_CLICKED, and the state is not touched afterwards.
    if (inside)
        Click(button);
    return 0;
}

LRESULT OnKey(HWND button, CButtonState& state, UINT message, WPARAM key, LPARAM lParam)
{
    if (key != VK_SPACE || TypeOf(button) == BS_GROUPBOX)
        return 0;
    // Bit 30 of a key message is set when the key was already down. Auto-repeat therefore starts
    // no press, not even when the focus arrives here with Space held.
    const bool repeat = (lParam & (1L << 30)) != 0;
    if (message == WM_KEYDOWN) {
        if (state.m_hold == EHold::None && !repeat) {
            state.m_hold = EHold::Space;
            SetPushed(button, state, true);
        }
        return 0;
    }
    // The key went down elsewhere, or the press was cancelled by losing the focus or being
    // disabled; its release is no click.
    if (state.m_hold != EHold::Space)
        return 0;
    state.m_hold = EHold::None;
    SetPushed(button, state, false);
    Click(button);
    return 0;
}

LRESULT OnFocus(HWND button, CButtonState& state, bool focused)
{
    // Stored before the press is cancelled and the parent told, so a BM_GETSTATE sent from those
    // notifications reports the new focus.
    state.m_bFocused = focused;
    if (!focused)
        CancelHold(button, state);
    Repaint(button);
    if (StyleOf(button) & BS_NOTIFY)
        Notify(button, focused ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

LRESULT DialogCode(HWND button)
{
    // Tells the dialog manager how to treat the button. The default and undefault codes let it
    // move the default button around, and the radio code is also what UncheckGroupRadios looks
    // for. Check boxes fall through to plain DLGC_BUTTON.
    switch (TypeOf(button)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX:
    case BS_USERBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

LRESULT SetStyle(HWND button, WPARAM wParam, LPARAM lParam)
{
    // The type is replaced, the other bits stay (the dialog manager turns
    // push buttons into default ones and back this way).
    const DWORD style = StyleOf(button);
    // Both masks matter: bits of wParam outside the type are dropped, so a caller cannot clear
    // WS_TABSTOP or BS_NOTIFY by leaving it out.
    const DWORD wanted = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
    if (wanted != style)
        SetWindowLongA(button, GWL_STYLE, static_cast<LONG>(wanted));
    if (LOWORD(lParam))
        Repaint(button);
    return 0;
}

LRESULT SetImage(HWND button, CButtonState& state, WPARAM type, LPARAM image)
{
    // The old handle goes back to the caller, who still owns it and may delete it; nothing is
    // freed here. The bitmap and the icon are separate slots, so setting one leaves the other, and
    // an unknown type changes nothing.
    LRESULT previous = 0;
    if (type == IMAGE_BITMAP) {
        previous = reinterpret_cast<LRESULT>(state.m_hBitmap);
        state.m_hBitmap = reinterpret_cast<HBITMAP>(image);
    } else if (type == IMAGE_ICON) {
        previous = reinterpret_cast<LRESULT>(state.m_hIcon);
        state.m_hIcon = reinterpret_cast<HICON>(image);
    } else {
        return 0;
    }
    Repaint(button);
    return previous;
}

LRESULT GetImage(const CButtonState& state, WPARAM type)
{
    if (type == IMAGE_BITMAP)
        return reinterpret_cast<LRESULT>(state.m_hBitmap);
    if (type == IMAGE_ICON)
        return reinterpret_cast<LRESULT>(state.m_hIcon);
    return 0;
}

LRESULT OnClickMessage(HWND button)
{
    if (!IsWindowEnabled(button))
        return 0;
    // As the platform does: the button sees a press and a release.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The press set m_bPushed and no move has cleared it, so the release counts as inside whatever
    // the coordinates are, and ends in Click.
    SendMessageA(button, WM_LBUTTONUP, 0, 0);
    return 0;
}

void Paint(HWND button, HDC dc, const CButtonState& state)
{
    // Copies everything the painter needs into a snapshot, so ButtonPainter never reads the
    // control's state.
    tagBUTTONVIEW view;
    view.dwStyle = StyleOf(button);
    view.wCheck = state.m_wCheck;
    view.bPushed = state.m_bPushed;
    view.bFocused = state.m_bFocused;
    view.bEnabled = IsWindowEnabled(button) != FALSE;
    view.hBitmap = state.m_hBitmap;
    view.hIcon = state.m_hIcon;
    view.strText = ControlText(button);
    PaintButton(button, dc, view);
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a state the message goes to the default procedure; the handlers below can therefore
    // rely on a valid reference.
    CButtonState* state = ControlStateFor<CButtonState>(button, message);
    if (!state)
        return DefWindowProcA(button, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: return DialogCode(button);
    case WM_NCHITTEST:
        // Group boxes let the mouse through to the controls they frame.
        if (TypeOf(button) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcA(button, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;   // painting covers the background
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintMessage(button, wParam, [&](HDC dc) { Paint(button, dc, *state); });
        return 0;
    case WM_SETTEXT:
    case WM_SETFONT: {
        // The default procedure stores the new text first, so the repaint shows it.
        const LRESULT result = DefWindowProcA(button, message, wParam, lParam);
        if (message == WM_SETTEXT)
            InvalidateRect(button, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        // A disabled button gets no mouse or key release, so a press left standing would never
        // end.
        if (!wParam)
            CancelHold(button, *state);
        InvalidateRect(button, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS: return OnFocus(button, *state, true);
    case WM_KILLFOCUS: return OnFocus(button, *state, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(button, *state, message, lParam);
    case WM_MOUSEMOVE: return OnMouseMove(button, *state, lParam);
    case WM_LBUTTONUP: return OnButtonUp(button, *state);
    case WM_CAPTURECHANGED:
        // SetCapture on a button that already has the capture names the button itself as the new
        // holder; that is no loss and must not cancel the press.
        if (state->m_hold == EHold::Mouse && reinterpret_cast<HWND>(lParam) != button)
            CancelHold(button, *state);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: return OnKey(button, *state, message, wParam, lParam);
    case WM_UPDATEUISTATE:
        // The default procedure updates the cue flags first; the repaint then shows or hides the
        // focus rectangle and mnemonic underlines to match.
        DefWindowProcA(button, message, wParam, lParam);
        Repaint(button);
        return 0;
    case WM_STYLECHANGED:
        if (!OnlyVisibilityChanged(lParam, wParam))
            InvalidateRect(button, nullptr, TRUE);
        return 0;
    case WM_SYSCOLORCHANGE: Repaint(button); return 0;
    case BM_GETCHECK: return IsCheckable(TypeOf(button)) ? state->m_wCheck : 0;
    case BM_SETCHECK: return SetCheck(button, *state, wParam);
    case BM_GETSTATE:
        // The check sits in the low two bits with the flags above it: a checked button that has
        // the focus and is not pushed answers 1 | 8 = 9.
        return (IsCheckable(TypeOf(button)) ? state->m_wCheck : 0) | (state->m_bPushed ? BST_PUSHED : 0)
            | (state->m_bFocused ? BST_FOCUS : 0);
    // Changes the look only. No hold is recorded, so a later button or key release does not click.
    case BM_SETSTATE: SetPushed(button, *state, wParam != 0); return 0;
    case BM_SETSTYLE: return SetStyle(button, wParam, lParam);
    case BM_CLICK: return OnClickMessage(button);
    case BM_SETIMAGE: return SetImage(button, *state, wParam, lParam);
    case BM_GETIMAGE: return GetImage(*state, wParam);
    default: return DefWindowProcA(button, message, wParam, lParam);
    }
}

} // namespace

} // namespace platform::controls

void RegisterButtonClass(HINSTANCE hSystem)
{
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive at all. The redraw styles repaint the whole
    // button on a size change, since centred content moves with it.
    platform::controls::RegisterControlClass(hSystem, WC_BUTTONA, platform::controls::ButtonProc,
                                             CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

