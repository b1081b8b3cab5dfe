// The scroll bars in a window's frame: drawn with the frame, and pressed
// through WM_NCLBUTTONDOWN on HTVSCROLL / HTHSCROLL.
#pragma once

#include "painting/CNonClientLayout.h"
#include "window/CWindow.h"

namespace platform::user {

void PaintFrameScrollBars(const CWindow& window, const CNonClientLayout& layout, HDC dc);
// The mouse loop of a press on the frame bar SB_HORZ or SB_VERT.
void TrackFrameScrollBar(CWindow& window, int bar, POINT screen);

} // namespace platform::user
