// Lines, rectangles, ellipses, arcs and polygons.
#include "DeviceContext.h"
#include "ShapePainter.h"
#include "ShapeRasterizer.h"

#include <wingdi.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace platform::gdi;

namespace {

// Corners may come in any order: (30, 40, 10, 20) is sorted to (10, 20, 30, 40) before the shift
// to bitmap coordinates.
RECT NormalizedBox(const CDeviceContext& dc, int left, int top, int right, int bottom)
{
    const RECT rc{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return dc.LogicalToBitmap(rc);
}

// Can yield an empty or inverted box when the margins exceed its size; RectSpans and FrameSpans
// treat such a box as empty.
RECT Shrunk(const RECT& rc, int nLeftTop, int nRightBottom)
{
    return RECT{rc.left + nLeftTop, rc.top + nLeftTop, rc.right - nRightBottom, rc.bottom - nRightBottom};
}

// One span per row, right edge exclusive. Only the rows are cut to the limit, which keeps the list
// short even for a box with coordinates near the clamp; the spans keep their full width.
CShapeRasterizer::Spans RectSpans(const RECT& rc, const RECT& rcLimit)
{
    CShapeRasterizer::Spans spans;
    const int yFrom = std::max(rc.top, rcLimit.top);
    const int yTo = std::min(rc.bottom, rcLimit.bottom);
    if (rc.left >= rc.right)
        return spans;
    for (int y = yFrom; y < yTo; ++y)
        spans.push_back(tagPIXEL_SPAN{y, rc.left, rc.right});
    return spans;
}

// The frame between `outer` and `inner` (inner inside outer, maybe empty).
CShapeRasterizer::Spans FrameSpans(const RECT& outer, const RECT& inner, const RECT& rcLimit)
{
    // No interior is left when the pen is as thick as the box, so the frame is the whole outer
    // box.
    if (inner.left >= inner.right || inner.top >= inner.bottom)
        return RectSpans(outer, rcLimit);
    CShapeRasterizer::Spans spans;
    const int yFrom = std::max(outer.top, rcLimit.top);
    const int yTo = std::min(outer.bottom, rcLimit.bottom);
    for (int y = yFrom; y < yTo; ++y) {
        // Rows above and below the interior are solid; the rows beside it get one span for the
        // left edge and one for the right.
        if (y < inner.top || y >= inner.bottom) {
            spans.push_back(tagPIXEL_SPAN{y, outer.left, outer.right});
            continue;
        }
        spans.push_back(tagPIXEL_SPAN{y, outer.left, inner.left});
        spans.push_back(tagPIXEL_SPAN{y, inner.right, outer.right});
    }
    return spans;
}

// The box an ellipse's pen is centred on: an inside-frame pen keeps the whole
// outline inside the given box.
RECT PenBox(const CDeviceContext& dc, const RECT& box, int nWidth)
{
    // Other pen styles stay centred on the box edge, and a pen one pixel wide needs no inset.
    if (dc.State().spPen->Style() != PS_INSIDEFRAME || nWidth <= 1)
        return box;
    // The two insets add up to nWidth - 1, with the odd pixel going to the right and bottom: width
    // 5 gives 2 and 2, width 4 gives 1 and 2.
    const int nInset = (nWidth - 1) / 2;
    return RECT{box.left + nInset, box.top + nInset, box.right - (nWidth - 1 - nInset),
                box.bottom - (nWidth - 1 - nInset)};
}

// `count` must not be negative, as it sizes the vector; Polyline and Polygon refuse anything below
// 2 before they call this.
std::vector<POINT> ToBitmap(const CDeviceContext& dc, const POINT* points, int count)
{
    std::vector<POINT> result(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        result[static_cast<size_t>(i)] = dc.LogicalToBitmap(points[i]);
    return result;
}

} // namespace

extern "C" {

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    if (previous)
        *previous = spDC->State().ptCurrent;
    // The position is kept in logical coordinates, so a later change of origin also moves the
    // place where the next line starts.
    spDC->State().ptCurrent = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT position)
{
    // The output is required here, unlike the optional `previous` of MoveToEx.
    auto spDC = LookupDC(hdc);
    if (!spDC || !position)
        return FALSE;
    *position = spDC->State().ptCurrent;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    CShapePainter painter(*spDC);
    // Both ends are mapped with the origins in force now. The current position moves only after
    // the line is drawn, as it is the line's start.
    painter.Line(spDC->LogicalToBitmap(spDC->State().ptCurrent), spDC->LogicalToBitmap(POINT{x, y}));
    spDC->State().ptCurrent = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || !points || count < 2)
        return FALSE;
    const auto vecPoints = ToBitmap(*spDC, points, count);
    CShapePainter painter(*spDC);
    // Three points give two lines, 0-1 and 1-2. The current position is neither used nor moved.
    for (size_t i = 0; i + 1 < vecPoints.size(); ++i)
        painter.Line(vecPoints[i], vecPoints[i + 1]);
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || !points || count < 2)
        return FALSE;
    const auto vecPoints = ToBitmap(*spDC, points, count);
    CShapePainter painter(*spDC);
    // The area is filled first, so the outline drawn after it lies on top along the edges.
    painter.Inside(CShapeRasterizer::PolygonArea(vecPoints, spDC->State().nPolyFillMode == WINDING, painter.Limit()));
    for (size_t i = 0; i < vecPoints.size(); ++i)
        painter.Line(vecPoints[i], vecPoints[(i + 1) % vecPoints.size()]);
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    const RECT box = NormalizedBox(*spDC, left, top, right, bottom);
    CShapePainter painter(*spDC);
    if (!painter.HasPen()) {
        // Without a pen the platform fills one pixel less at the right and bottom.
        painter.Inside(RectSpans(Shrunk(box, 0, 1), painter.Limit()));
        return TRUE;
    }
    const int nWidth = painter.PenWidth();
    RECT outer = box;
    // The pen straddles the box edge, with an even width leaning outward at the right and bottom.
    // For a box from 10 to 20, width 3 gives 9 to 21 and width 4 gives 9 to 22; width 1 leaves the
    // box as it is. An inside-frame pen keeps the box as its outer edge.
    if (spDC->State().spPen->Style() != PS_INSIDEFRAME)
        outer = RECT{box.left - (nWidth - 1) / 2, box.top - (nWidth - 1) / 2, box.right + nWidth / 2,
                     box.bottom + nWidth / 2};
    // Taken from the outer box, so the frame is exactly one pen width thick: 9 to 21 with width 3
    // leaves 12 to 18 inside. Interior and frame share no pixel, so neither paints over the other.
    const RECT inner = Shrunk(outer, nWidth, nWidth);
    painter.Inside(RectSpans(inner, painter.Limit()));
    painter.Outline(FrameSpans(outer, inner, painter.Limit()));
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    const RECT box = NormalizedBox(*spDC, left, top, right, bottom);
    CShapePainter painter(*spDC);
    if (!painter.HasPen()) {
        // As in Rectangle, the shape without a pen is one pixel smaller at the right and bottom.
        painter.Inside(CShapeRasterizer::EllipseArea(Shrunk(box, 0, 1), painter.Limit()));
        return TRUE;
    }
    CShapeRasterizer::Spans outline;
    CShapeRasterizer::Spans inside;
    // One call fills both lists, the pen's ring and the area within it, so the two come from the
    // same box and width.
    CShapeRasterizer::EllipseOutline(PenBox(*spDC, box, painter.PenWidth()), painter.PenWidth(), painter.Limit(),
                                     outline, inside);
    painter.Inside(inside);
    painter.Outline(outline);
    return TRUE;
}

BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    const RECT box = NormalizedBox(*spDC, left, top, right, bottom);
    CShapePainter painter(*spDC);
    CShapeRasterizer::Spans outline;
    CShapeRasterizer::Spans inside;
    // The same box serves for the ring and for cutting it, so the arc's ends are measured against
    // the ellipse actually drawn.
    const RECT penBox = PenBox(*spDC, box, painter.PenWidth());
    CShapeRasterizer::EllipseOutline(penBox, painter.PenWidth(), painter.Limit(), outline, inside);
    // Only the part of the ring between the two given points is drawn. They are mapped to bitmap
    // coordinates to match the box, and the `inside` spans are dropped because an arc is not
    // filled.
    painter.Outline(CShapeRasterizer::ArcPart(outline, penBox, spDC->LogicalToBitmap(POINT{xStart, yStart}),
                                              spDC->LogicalToBitmap(POINT{xEnd, yEnd})));
    return TRUE;
}

int WINAPI SetPolyFillMode(HDC hdc, int mode)
{
    auto spDC = LookupDC(hdc);
    // Both valid modes are nonzero, so 0 always means a bad DC or mode. The stored mode is read by
    // Polygon.
    if (!spDC || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(spDC->State().nPolyFillMode, mode);
}

int WINAPI GetPolyFillMode(HDC hdc)
{
    auto spDC = LookupDC(hdc);
    return spDC ? spDC->State().nPolyFillMode : 0;
}

} // extern "C"
