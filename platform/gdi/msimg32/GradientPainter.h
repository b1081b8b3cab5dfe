// Gradient fills: rectangles shaded across or down between two vertex
// colours, and Gouraud-shaded triangles.
#pragma once

#include "DeviceContext.h"
#include "RasterPainter.h"

#include <wingdi.h>

namespace platform::gdi {

class CGradientPainter {
public:
    explicit CGradientPainter(CDeviceContext& dc);

    // The rectangle spanned by two vertices (logical coordinates), its
    // colour going from the left (or top) vertex's colour at the first column
    // (or row) towards the other's, which the excluded edge would reach.
    void FillRect(const TRIVERTEX& first, const TRIVERTEX& second, bool bVertical);
    // The pixels whose centres lie in the triangle, each channel linear in x
    // and y through the three vertex colours.
    void FillTriangle(const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c);

private:
    CDeviceContext& m_dc;
    CRasterPainter m_painter;
};

} // namespace platform::gdi
