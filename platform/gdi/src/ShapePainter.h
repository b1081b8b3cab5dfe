// Paints rasterised shapes into a DC: outlines with its pen, insides with its
// brush, both through its binary raster operation.
#pragma once

#include "DeviceContext.h"
#include "RasterPainter.h"
#include "ShapeRasterizer.h"

namespace platform::gdi {

class CShapePainter {
public:
    explicit CShapePainter(CDeviceContext& dc);

    BOOL HasPen() const { return !m_dc.State().spPen->IsNull(); }
    BOOL HasBrush() const { return !m_dc.State().spBrush->IsNull(); }
    int PenWidth() const { return m_dc.State().spPen->Width(); }
    // The pixels worth drawing: the bitmap.
    const RECT& Limit() const { return m_rcLimit; }

    void Outline(const CShapeRasterizer::Spans& spans);
    void Inside(const CShapeRasterizer::Spans& spans);
    // A pen line between bitmap points; the end point is drawn only by wide
    // pens (their round ends).
    void Line(POINT from, POINT to);

private:
    CDeviceContext& m_dc;
    CRasterPainter m_painter;
    BYTE m_index;
    RECT m_rcLimit;
};

} // namespace platform::gdi
