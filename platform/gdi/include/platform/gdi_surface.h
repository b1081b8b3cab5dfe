// Device contexts over bitmaps that someone else owns: the window system
// draws the desktop frame buffer and window backing stores through them.
#pragma once

#include <windef.h>

namespace platform::gdi {

// A DC that draws into `surface`, an existing 32-bit DIB section, with its
// logical (0,0) at `origin` in the bitmap and every drawing clipped to
// `clip` (bitmap coordinates; NULL: the whole bitmap; the region is copied,
// so the caller may delete it). Release it with DeleteDC. SelectObject
// cannot exchange its bitmap. NULL with ERROR_INVALID_PARAMETER when the
// bitmap is not a 32-bit DIB section.
HDC CreateSurfaceDC(HBITMAP surface, POINT origin, HRGN clip);

// Where FillRect finds the colour of a system-colour brush value
// (HBRUSH)(COLOR_xxx + 1): the window system, which owns the system colours,
// installs it. Without one such values are refused as invalid handles.
using SystemColorSource = COLORREF (*)(int colorIndex);
void SetSystemColorSource(SystemColorSource source);

} // namespace platform::gdi
