// Geometry steps shared by window creation, SetWindowPos and painting.
#pragma once

#include "window/CWindow.h"

namespace platform::user {

// Sets the window rectangle and asks the window (WM_NCCALCSIZE) where its
// client area lies inside it.
void RecalculateClient(CWindow& window, const RECT& newWindowRect, WINDOWPOS* position);

// After a window moved, resized, appeared or vanished: what it uncovered and
// what it now shows need painting. `oldScreenRect` and `oldClientScreenRect`
// are where it and its client area were.
void WindowMovedOnScreen(CWindow& window, const RECT& oldScreenRect, const RECT& oldClientScreenRect, bool wasShown,
                         UINT flags);

} // namespace platform::user
