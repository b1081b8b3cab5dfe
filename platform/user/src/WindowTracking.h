// The default procedure's modal mouse loops and frame helpers.
#pragma once

#include "CWindow.h"

namespace platform::user {

// Moves the window with the mouse until the button is let go (Escape puts
// it back). `start` is the screen point where the drag began.
void TrackWindowMove(CWindow& window, POINT start);
// Follows the mouse after a press on a caption box; true when the button
// was let go over the same box.
bool TrackCaptionBox(CWindow& window, int hit, POINT start);

// Opens the system menu of the window's top level under its caption.
void ShowSystemMenu(CWindow& window);

// The cursor the default procedure shows for a hit-test answer.
HCURSOR CursorForHit(const CWindow& window, int hit);

// Frame and background drawing of the default procedure.
void RedrawFrame(CWindow& window);
void PaintFrame(CWindow& window);
LRESULT EraseBackground(CWindow& window, HDC dc);
void ValidateByPainting(CWindow& window);
LRESULT DefaultControlColor(HDC dc, UINT message);

} // namespace platform::user
