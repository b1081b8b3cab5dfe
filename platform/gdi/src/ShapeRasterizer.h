// Turns lines, ellipses, arcs and polygons into rows of pixels with the
// platform's rules: integer coordinates, a line leaves out its last point,
// filled shapes cover the pixels whose centres lie inside and exclude their
// right and bottom edges, an ellipse fits the pixels of its bounding box.
#pragma once

#include <windef.h>

#include <vector>

namespace platform::gdi {

// Pixels [x0, x1) of row y.
struct tagPIXEL_SPAN {
    int y;
    int x0;
    int x1;
};

// Every function takes `rcLimit`, the pixels that matter (the bitmap): what
// lies outside may be left out, so shapes far larger than the bitmap cost
// no more than the bitmap.
class CShapeRasterizer {
public:
    using Spans = std::vector<tagPIXEL_SPAN>;

    // The points of a one-pixel line from `from` towards `to`, `to` left
    // out, in drawing order (for dash patterns).
    static std::vector<POINT> LinePoints(POINT from, POINT to, const RECT& rcLimit);
    // A line `nWidth` pixels wide, round at its ends, `to` included.
    static Spans WideLine(POINT from, POINT to, int nWidth, const RECT& rcLimit);

    // The pixels of an ellipse that fills the pixels of [left, right) x
    // [top, bottom), one span per row.
    static Spans EllipseArea(const RECT& box, const RECT& rcLimit);
    // Its outline `nWidth` pixels wide, the pen centred on the edge pixels
    // (grown outwards for wider pens), and the area inside the outline.
    static void EllipseOutline(const RECT& box, int nWidth, const RECT& rcLimit, Spans& outline, Spans& inside);
    // The part of `outline` counter-clockwise from the radial through `start`
    // to the radial through `end` about the centre of `box`; equal radials
    // keep the whole outline.
    static Spans ArcPart(const Spans& outline, const RECT& box, POINT start, POINT end);

    // A polygon's inside by pixel centres, with the alternate (even-odd) or
    // winding rule.
    static Spans PolygonArea(const std::vector<POINT>& points, bool bWinding, const RECT& rcLimit);
};

} // namespace platform::gdi
