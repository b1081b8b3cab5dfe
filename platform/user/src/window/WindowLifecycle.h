// Hooks of the other parts of the window system into a window's death.
#pragma once

#include "window/CWindow.h"

namespace platform::user {

// Frees what the window system made for the window (update region, menus
// it owns, properties) once WM_NCDESTROY has been sent.
void ReleaseWindowResources(CWindow& window);

} // namespace platform::user
