// The platform's classic control look, drawn with GDI alone: 3-D edges in
// the system colours, solid fills, dotted focus rectangles, arrow glyphs and
// labels. The common controls and the common dialogs paint through these,
// so one place decides how "raised" and "sunken" look.
#pragma once

#include <windows.h>

namespace platform::comctl::look {

enum class EEdge {
    Raised,       // a button face: light outside top-left, dark outside bottom-right
    Sunken,       // a well: the reverse
    RaisedThin,   // one ring: highlight / shadow
    SunkenThin,   // one ring: shadow / highlight
};

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// Draws a one-pixel ring: top and left in `topLeft`, bottom and right in
// `bottomRight` (the bottom-right pixel belongs to the bottom-right colour).
void Frame(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// Draws the edge and returns the rectangle inside it.
RECT Edge(HDC dc, const RECT& rect, EEdge edge);
// The dotted ring keyboard focus shows with (every other pixel).
void FocusRectangle(HDC dc, const RECT& rect);

enum class EArrow { Up, Down, Left, Right };
// A filled triangle centred in `rect`, as big as the rectangle allows up
// to 4 pixels deep.
void Arrow(HDC dc, const RECT& rect, EArrow direction, COLORREF colour);

// Single-line text in `font` and `colour`, transparent background.
void Label(HDC dc, const char* text, RECT rect, UINT format, COLORREF colour, HFONT font);
SIZE MeasureLabel(HDC dc, const char* text, HFONT font);

} // namespace platform::comctl::look
