// What an accelerator key does once it matched: the command goes to the
// window as if chosen from its menus.
#pragma once

#include <windows.h>

namespace platform::user {

// Sends the command (high word 1: from an accelerator) to `window`.
// A command of the window's system menu becomes WM_SYSCOMMAND, any other
// WM_COMMAND. A command that names a menu item first lets the window
// prepare its menus (WM_INITMENU, WM_INITMENUPOPUP) unless the window is
// disabled or the mouse is captured, and is then dropped when the item is
// grey, or when the window is minimised and the item is on its menu bar.
void DeliverAcceleratorCommand(HWND window, WORD command);

} // namespace platform::user
