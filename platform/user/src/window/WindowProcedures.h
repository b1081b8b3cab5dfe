// Window procedures of the windows the window system makes itself.
#pragma once

#include <windows.h>

namespace platform::user {

LRESULT CALLBACK DesktopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::user
