// Where top-level dialogs may stand: on the work area (the screen less the
// task bar), as much of them as fits.
#pragma once

#include <windows.h>

namespace platform::user {

RECT WorkArea();
// Moves the rectangle onto the work area, keeping its size; its top-left
// corner stays on it when it is larger.
void KeepOnWorkArea(RECT& rect);

} // namespace platform::user
