// Runs a ternary raster operation over an area of a DC's bitmap: fetches
// pattern, source and destination rows in the destination's format, applies
// the operation and stores the result, inside the DC's visible area only.
//
// Monochrome rows are handled as 32-bit words of all ones (1) or all zeros
// (0), which every bitwise operation keeps in that form, so one evaluator
// serves both formats. Conversions follow the platform: a colour source
// becomes 1 where it equals the source DC's background colour; a
// monochrome source becomes the destination DC's text colour (0) or
// background colour (1).
#pragma once

#include "BitmapObject.h"
#include "BrushObject.h"
#include "DeviceContext.h"

#include <vector>

namespace platform::gdi {

struct CBlitSource {
    const CBitmapObject* pBitmap = nullptr;
    COLORREF crBk = RGB(255, 255, 255); // background colour of the source DC
    // Unstretched: source pixel = destination pixel + offset (bitmap coordinates).
    int nOffsetX = 0;
    int nOffsetY = 0;
    // Stretched: source column and row of destination column x and row y
    // (bitmap coordinates) at index x - nColumnBase and y - nRowBase.
    const std::vector<int>* pColumns = nullptr;
    const std::vector<int>* pRows = nullptr;
    int nColumnBase = 0;
    int nRowBase = 0;
};

class CRasterPainter {
public:
    explicit CRasterPainter(CDeviceContext& dc);

    // `rcDest` is in bitmap coordinates and need not lie inside the bitmap.
    // `pBrush` is the pattern (nullptr when the operation does not use one).
    void Paint(const RECT& rcDest, BYTE index, const CBrushObject* pBrush, const CBlitSource* pSource);
    // The same with a solid colour as the pattern (pens, SetPixel).
    void PaintSolid(const RECT& rcDest, BYTE index, COLORREF crPattern);

    // A colour as a pixel value of the destination's format.
    DWORD DestValue(COLORREF cr) const;

    // Calls f(x, pixels, count) for each visible run of row y (bitmap
    // coordinates) within [x0, x1), with the run's pixels as 32-bit colour
    // values (bytes B, G, R, A) that f may change in place. A monochrome
    // destination shows black and white and keeps the nearest of the two.
    template <typename F>
    void ModifyRow(int y, int x0, int x1, F&& f);
    // A source pixel as a 32-bit colour value for this destination: a
    // monochrome source shows the destination's text (0) and background (1).
    DWORD SourceColor(const CBitmapObject& source, int x, int y) const;

private:
    void PaintPiece(const RECT& rcPiece, BYTE index, const CBrushObject* pBrush, const CBlitSource* pSource,
                    COLORREF crSolid);
    // A piece of a colour destination under an operation without source
    // whose pattern is one pixel value: rows are changed in place.
    void PaintConstantPattern(const RECT& rcPiece, BYTE index, DWORD dwPattern);
    // Fills m_vecPattern (and m_vecMask for transparent hatches); returns
    // false when the pattern is one constant, stored in `constant`.
    bool FetchPattern(const CBrushObject* pBrush, int x, int y, int nCount, DWORD& constant);
    // Fills m_vecSource; false for pixels outside the source in m_vecMask.
    void FetchSource(const CBlitSource& source, int x, int y, int nCount);

    CDeviceContext& m_dc;
    CBitmapObject& m_dest;
    BOOL m_bMonoDest;
    std::vector<DWORD> m_vecPattern;
    std::vector<DWORD> m_vecSource;
    std::vector<DWORD> m_vecDest;
    std::vector<DWORD> m_vecOriginal;
    std::vector<BYTE> m_vecMask;
    bool m_bMaskUsed = false;
};

// The nearest of black and white, for colours drawn into monochrome bitmaps.
inline BOOL IsLightColor(COLORREF cr)
{
    return (GetRValue(cr) + GetGValue(cr) + GetBValue(cr)) >= 383;
}

template <typename F>
void CRasterPainter::ModifyRow(int y, int x0, int x1, F&& f)
{
    if (y < 0 || y >= m_dest.Height())
        return;
    for (const RECT& rc : m_dc.VisibleRects()) {
        if (y < rc.top || y >= rc.bottom)
            continue;
        const int xFrom = x0 > rc.left ? x0 : rc.left;
        const int xTo = x1 < rc.right ? x1 : rc.right;
        if (xFrom >= xTo)
            continue;
        if (!m_bMonoDest) {
            f(xFrom, m_dest.Row32(y) + xFrom, xTo - xFrom);
            continue;
        }
        m_vecDest.resize(static_cast<size_t>(xTo - xFrom));
        for (int x = xFrom; x < xTo; ++x)
            m_vecDest[static_cast<size_t>(x - xFrom)] = m_dest.GetRaw(x, y) ? 0x00FFFFFFu : 0;
        f(xFrom, m_vecDest.data(), xTo - xFrom);
        for (int x = xFrom; x < xTo; ++x)
            m_dest.SetRaw(x, y, IsLightColor(PixelToColor(m_vecDest[static_cast<size_t>(x - xFrom)] & 0x00FFFFFF)));
    }
}

} // namespace platform::gdi
