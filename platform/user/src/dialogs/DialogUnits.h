// Dialog base units: the average character width and the height of a
// dialog's font, in pixels. A template's coordinates are in dialog units:
// a quarter of the average width horizontally, an eighth of the height
// vertically.
#pragma once

#include <windows.h>

namespace platform::user {

// The base units of a font, measured as the platform does: the width of the
// 52 letters of the alphabet, averaged and rounded, and the cell height.
SIZE FontBaseUnits(HFONT font);
// The base units of the system font, which dialogs without DS_SETFONT use.
SIZE SystemBaseUnits();
RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits);

} // namespace platform::user
