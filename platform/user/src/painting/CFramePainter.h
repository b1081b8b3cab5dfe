// Draws the non-client area of a window the way the desktop's theme looks:
// raised frame, client edges, caption bar with icon, text and boxes, menu bar.
#pragma once

#include "painting/CNonClientLayout.h"

namespace platform::user {

class CFramePainter {
public:
    // Paints the whole frame of the window through `dc`, a DC whose origin is
    // the window's top-left corner.
    static void Paint(const CWindow& window, HDC dc);

    // A one-pixel bevel: top and left lines in one colour, bottom and right
    // in the other; the rectangle shrinks by one on each side.
    static void DrawBevel(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    static void FillSolid(HDC dc, const RECT& rect, COLORREF color);

    // A caption box (close, minimise, maximise/restore) with its glyph.
    static void DrawCaptionBox(HDC dc, const RECT& box, int hit, bool maximized, bool enabled, bool pressed = false);

private:
    static void PaintCaption(const CWindow& window, const CNonClientLayout& layout, HDC dc);
    // The bar's items, the one a menu loop has open highlighted.
    static void PaintMenuBar(const CWindow& window, const CNonClientLayout& layout, HDC dc);
};

} // namespace platform::user
