// Moving through a dialog's controls: the tab order (WS_TABSTOP), groups
// (WS_GROUP), and giving a control the focus as the dialog manager does.
#pragma once

#include <windows.h>

#include <vector>

namespace platform::user {

// The dialog's controls in tab order: its children in Z order, a child with
// WS_EX_CONTROLPARENT replaced by its own controls (a page inside a sheet).
std::vector<HWND> DialogControls(HWND dialog);
// WS_VISIBLE and not WS_DISABLED, up to the dialog (the dialog itself may
// still be hidden while it is being built).
bool IsUsableControl(HWND dialog, HWND control);
// The control of the dialog that `window` lies in (a combo box for its edit).
HWND ControlOf(HWND dialog, HWND window);

// Focus to `control`: an edit's text is selected, and the default push
// button follows (a focused push button shows as the default; otherwise the
// button of DM_GETDEFID does).
void SetDialogFocus(HWND dialog, HWND control);
// Gives the default look to `showDefault` and takes it from the others.
void ShowDefaultButton(HWND dialog, HWND showDefault);
// The push button that should look like the default while `focus` has the focus.
HWND DefaultButtonFor(HWND dialog, HWND focus);

UINT DialogCode(HWND control, const MSG* message = nullptr);

} // namespace platform::user
