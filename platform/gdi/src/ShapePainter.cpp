/*
 * Paints pixel spans and lines as one-pixel-high rectangles through the raster painter. The raster
 * operation and the bitmap size are taken once, at construction, while pen, brush and background
 * are read from the DC at each call. Wide lines go through the rasterizer's spans into Outline;
 * thin ones are painted pixel by pixel so that dashes can be applied.
 */
#include "ShapePainter.h"

#include "RasterOp.h"

namespace platform::gdi {

namespace {

// On and off lengths of the styled one-pixel pens, in pixels.
struct tagDASH_PATTERN {
    int nCount;
    // Even indices are drawn stretches, odd ones gaps; the first nCount entries are used.
    int anLengths[6];
};

// Null means an unbroken line.
const tagDASH_PATTERN* DashPattern(UINT uStyle)
{
    static const tagDASH_PATTERN DASH{2, {18, 6}};
    static const tagDASH_PATTERN DOT{2, {3, 3}};
    static const tagDASH_PATTERN DASHDOT{4, {9, 6, 3, 6}};
    static const tagDASH_PATTERN DASHDOTDOT{6, {9, 3, 3, 3, 3, 3}};
    switch (uStyle) {
    case PS_DASH: return &DASH;
    case PS_DOT: return &DOT;
    case PS_DASHDOT: return &DASHDOT;
    case PS_DASHDOTDOT: return &DASHDOTDOT;
    default: return nullptr;
    }
}

// Whether step k of a styled line is drawn (an "on" stretch).
bool IsDashOn(const tagDASH_PATTERN& pattern, LONGLONG k)
{
    int nPeriod = 0;
    for (int i = 0; i < pattern.nCount; ++i)
        nPeriod += pattern.anLengths[i];
    // For PS_DASH the period is 24: step 20 lies 2 into the gap, and step 25 wraps to 1 and is
    // drawn.
    LONGLONG position = k % nPeriod;
    for (int i = 0; i < pattern.nCount; ++i) {
        if (position < pattern.anLengths[i])
            return (i % 2) == 0;
        position -= pattern.anLengths[i];
    }
    return false;
}

} // namespace

CShapePainter::CShapePainter(CDeviceContext& dc)
    : m_dc(dc), m_painter(dc), m_index(CRasterOp::FromRop2(dc.State().nRop2)),
      m_rcLimit{0, 0, dc.Bitmap().Width(), dc.Bitmap().Height()}
{
}

void CShapePainter::Outline(const CShapeRasterizer::Spans& spans)
{
    if (!HasPen())
        return;
    const COLORREF crPen = m_dc.PenColor();
    for (const tagPIXEL_SPAN& span : spans)
        m_painter.PaintSolid(RECT{span.x0, span.y, span.x1, span.y + 1}, m_index, crPen);
}

void CShapePainter::Inside(const CShapeRasterizer::Spans& spans)
{
    if (!HasBrush())
        return;
    const CBrushObject* pBrush = m_dc.State().spBrush.get();
    for (const tagPIXEL_SPAN& span : spans)
        m_painter.Paint(RECT{span.x0, span.y, span.x1, span.y + 1}, m_index, pBrush, nullptr);
}

void CShapePainter::Line(POINT from, POINT to)
{
    if (!HasPen())
        return;
    // Wide pens skip the dash pattern and are drawn solid.
    if (PenWidth() > 1) {
        Outline(CShapeRasterizer::WideLine(from, to, PenWidth(), m_rcLimit));
        return;
    }
    const tagDASH_PATTERN* pPattern = DashPattern(m_dc.State().spPen->Style());
    const COLORREF crPen = m_dc.PenColor();
    const COLORREF crGap = m_dc.State().crBk;
    // In any other background mode the gaps leave the bitmap untouched.
    const bool bOpaqueGaps = m_dc.State().nBkMode == OPAQUE;
    const auto points = CShapeRasterizer::LinePoints(from, to, m_rcLimit);
    for (const POINT& pt : points) {
        COLORREF cr = crPen;
        if (pPattern) {
            // Counted from the line's start, not from the first visible point, because LinePoints
            // leaves out points beyond the limit. A line from x = -10 thus enters the bitmap at
            // step 10, and clipping does not shift its dashes.
            const LONGLONG k = std::max(std::llabs(static_cast<LONGLONG>(pt.x) - from.x),
                                        std::llabs(static_cast<LONGLONG>(pt.y) - from.y));
            if (!IsDashOn(*pPattern, k)) {
                if (!bOpaqueGaps)
                    continue;
                cr = crGap;
            }
        }
        m_painter.PaintSolid(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, m_index, cr);
    }
}

} // namespace platform::gdi
