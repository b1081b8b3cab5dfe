// Draws and measures runs of Unicode text in a DC's selected font: grey
// glyph coverage blended in the text colour, the cell filled with the
// background colour in opaque mode, underline and strike-out as the font
// asks, and an optional clip rectangle.
#pragma once

#include "DeviceContext.h"
#include "RasterPainter.h"
#include "RealizedFont.h"

#include <string>

namespace platform::gdi {

class CTextPainter {
public:
    explicit CTextPainter(CDeviceContext& dc);

    CRealizedFont& Font() { return m_font; }
    bool Opaque() const { return m_dc.State().nBkMode == OPAQUE; }
    int Measure(const std::u32string& text);

    // The run with its cell's top-left at logical (x, y). `pAdvances` gives
    // each character's advance instead of the font's; `pClip` (logical)
    // limits the drawing; `bFillCell` paints the cell in the background
    // colour first. Returns the run's width.
    int Draw(int x, int y, const std::u32string& text, const INT* pAdvances, const RECT* pClip, bool bFillCell);
    // A solid line in the text colour, `nRow` rows below the cell's top.
    void DrawLine(int x, int y, int nWidth, int nRow, const RECT* pClip);

private:
    // Bitmap rows and columns drawing may touch: the clip, if any.
    RECT Limit(const RECT* pClip) const;
    void BlendGlyph(const tagGLYPH& glyph, int xPen, int yBaseline, const RECT& rcLimit);
    void FillBitmapRect(const RECT& rc, const RECT& rcLimit, DWORD dwPixel);

    CDeviceContext& m_dc;
    CRealizedFont& m_font;
    CRasterPainter m_painter;
};

} // namespace platform::gdi
