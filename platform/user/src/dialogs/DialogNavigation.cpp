// GetNextDlgTabItem and GetNextDlgGroupItem, and the focus moves that the
// dialog manager makes for WM_NEXTDLGCTL, IsDialogMessageA and WM_INITDIALOG.
#include "dialogs/DialogNavigation.h"

#include <algorithm>

namespace platform::user {

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

// A hidden or disabled container is not entered: Collect then lists it as one control, which
// IsUsableControl rejects, so a page that is not showing drops out of the tab order together with
// its contents.
bool IsContainer(HWND window)
{
    return (ExStyleOf(window) & WS_EX_CONTROLPARENT) && (StyleOf(window) & WS_VISIBLE)
        && !(StyleOf(window) & WS_DISABLED);
}

void Collect(HWND parent, std::vector<HWND>& controls)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsContainer(child))
            Collect(child, controls);
        else
            controls.push_back(child);
    }
}

bool IsTabStop(HWND dialog, HWND control)
{
    return (StyleOf(control) & WS_TABSTOP) && IsUsableControl(dialog, control);
}

// The position of `control` in `controls`, or -1.
int IndexOf(const std::vector<HWND>& controls, HWND control)
{
    auto found = std::find(controls.begin(), controls.end(), control);
    return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

} // namespace

std::vector<HWND> DialogControls(HWND dialog)
{
    std::vector<HWND> controls;
    Collect(dialog, controls);
    return controls;
}

// Walks from the control up towards the dialog and stops at the first ancestor that is hidden or
// disabled. The dialog's own styles are not looked at.
bool IsUsableControl(HWND dialog, HWND control)
{
    for (HWND window = control; window && window != dialog; window = GetParent(window)) {
        const DWORD style = StyleOf(window);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED))
            return false;
        // GetParent gives the owner of a popup, so without this test the walk could go from an
        // owned popup to the dialog and count the popup as a control.
        if (!(style & WS_CHILD))
            return false;
    }
    return true;
}

// Climbs from `window` until it meets a member of DialogControls. Null for the dialog itself, for
// a null window and for one outside the dialog.
HWND ControlOf(HWND dialog, HWND window)
{
    const std::vector<HWND> controls = DialogControls(dialog);
    for (HWND at = window; at && at != dialog; at = GetParent(at)) {
        if (IndexOf(controls, at) >= 0)
            return at;
        if (!(StyleOf(at) & WS_CHILD))
            break;
    }
    return nullptr;
}

UINT DialogCode(HWND control, const MSG* message)
{
    // With a message the control can answer for that very key; without one both parameters are
    // zero and the answer describes the control in general.
    return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, message ? message->wParam : 0,
                                          reinterpret_cast<LPARAM>(message)));
}

HWND DefaultButtonFor(HWND dialog, HWND focus)
{
    if (focus && IsPushButton(DialogCode(focus)))
        return focus;
    const LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(defaultId) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(defaultId)) : nullptr;
}

void ShowDefaultButton(HWND dialog, HWND showDefault)
{
    // BM_SETSTYLE goes just to buttons whose present look is the wrong one, so the others are not
    // redrawn. A null `showDefault` leaves no button with the default look.
    for (HWND control : DialogControls(dialog)) {
        const UINT code = DialogCode(control);
        if (control != showDefault && (code & DLGC_DEFPUSHBUTTON))
            SendMessageA(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if (control == showDefault && (code & DLGC_UNDEFPUSHBUTTON))
            SendMessageA(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

void SetDialogFocus(HWND dialog, HWND control)
{
    if (!control || !IsWindow(control))
        return;
    if (DialogCode(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    // DefaultButtonFor is asked about the coming focus, not the present one, so the looks can
    // change before SetFocus runs the focus handlers.
    ShowDefaultButton(dialog, DefaultButtonFor(dialog, control));
    SetFocus(control);
}

} // namespace platform::user

using namespace platform::user;

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> controls = DialogControls(dialog);
    const int count = static_cast<int>(controls.size());
    if (count == 0)
        return nullptr;
    // From no control: the search starts past the end, so it finds the first
    // tab stop (or the last, going back).
    int at = control ? IndexOf(controls, ControlOf(dialog, control)) : -1;
    // Chosen so that the first step lands on an end: forward from count - 1 wraps to 0, back from
    // 0 wraps to count - 1.
    if (at < 0)
        at = previous ? 0 : count - 1;
    // The last step comes round to the starting control, so a lone tab stop finds itself.
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the second addition: of 5
        // controls, 3 back from 1 is -2, then 3.
        const int index = ((previous ? at - step : at + step) % count + count) % count;
        if (IsTabStop(dialog, controls[static_cast<size_t>(index)]))
            return controls[static_cast<size_t>(index)];
    }
    return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!control)
        return GetNextDlgTabItem(dialog, nullptr, previous);
    control = ControlOf(dialog, control);
    if (!control)
        return nullptr;
    // The group: siblings from the last WS_GROUP at or before the control up
    // to the next WS_GROUP.
    const HWND parent = GetParent(control);
    std::vector<HWND> siblings;
    // Siblings alone count, so a group does not run from one page into another.
    for (HWND child : DialogControls(dialog)) {
        if (GetParent(child) == parent)
            siblings.push_back(child);
    }
    const int at = IndexOf(siblings, control);
    int first = at;
    // Without a WS_GROUP before the control, the group begins at the first sibling.
    while (first > 0 && !(StyleOf(siblings[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int last = at;
    while (last + 1 < static_cast<int>(siblings.size()) && !(StyleOf(siblings[static_cast<size_t>(last + 1)]) & WS_GROUP))
        ++last;
    const int size = last - first + 1;
    for (int step = 1; step < size; ++step) {
        // Wraps inside the group: for siblings 2 to 5 with `at` 5, one step forward gives (3 + 1)
        // % 4 = 0, which is sibling 2.
        const int offset = ((at - first + (previous ? -step : step)) % size + size) % size;
        const HWND candidate = siblings[static_cast<size_t>(first + offset)];
        if (IsUsableControl(dialog, candidate))
            return candidate;
    }
    // No other member is usable: the control itself comes back, which OnArrow takes as no move.
    return control;
}

} // extern "C"
