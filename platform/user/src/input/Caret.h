// What the rest of the window library tells the caret: a window paints or
// goes away. The caret itself is reached through the public calls
// (CreateCaret, ShowCaret, ...).
#pragma once

#include <windows.h>

namespace platform::user::caret {

// BeginPaint of `window`: a caret shown in it is taken off the screen, so
// the paint neither overwrites it nor leaves an inverted copy behind.
void HideForPaint(HWND window);
// EndPaint of `window`: the caret comes back on top of what was painted.
void ShowAfterPaint(HWND window);
// The window is being destroyed: a caret it owns is destroyed with it.
void OnWindowDestroyed(HWND window);

} // namespace platform::user::caret
