// The modal loop of DialogBoxParamA and of message boxes.
#pragma once

#include <windows.h>

#include <functional>

namespace platform::user {

// Shows the dialog, disables `owner` and runs the loop until EndDialog (or
// WM_QUIT, which it posts again); then enables the owner and destroys the
// dialog. `firstIdle`, when given, is called once, the first time the loop
// waits for input, with the dialog already on the screen.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<void()>& firstIdle = {});

// The window a dialog for `parent` belongs to: a child parent stands for its
// top-level window, which is the one disabled while a modal dialog runs.
HWND DialogOwner(HWND parent);

} // namespace platform::user
