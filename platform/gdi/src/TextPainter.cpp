/*
 * Draws a run of characters straight into the DC's bitmap. Draw adds up the advances, maps the
 * cell's corner from logical to bitmap coordinates, fills the cell if asked, blends the glyphs
 * along the baseline and lays underline and strike-out over them. Glyph positions are bitmap
 * pixels from that corner on, and Limit brings the clip into the same space. Pixels are changed
 * through the raster painter's ModifyRow, one row at a time.
 */
#include "TextPainter.h"

#include <algorithm>
#include <climits>

namespace platform::gdi {

// The font reference is bound once, here, while the colours are read from the DC's state when
// something is drawn.
CTextPainter::CTextPainter(CDeviceContext& dc)
    : m_dc(dc), m_font(dc.State().spFont->Realized()), m_painter(dc)
{
}

int CTextPainter::Measure(const std::u32string& text)
{
    int nWidth = 0;
    for (char32_t ch : text)
        nWidth += m_font.Advance(ch);
    return nWidth;
}

RECT CTextPainter::Limit(const RECT* pClip) const
{
    if (!pClip)
        return RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const RECT rc = m_dc.LogicalToBitmap(*pClip);
    // Sorting the mapped corners keeps left <= right and top <= bottom even if the clip comes
    // reversed or the mapping flips an axis.
    return RECT{std::min(rc.left, rc.right), std::min(rc.top, rc.bottom), std::max(rc.left, rc.right),
                std::max(rc.top, rc.bottom)};
}

void CTextPainter::FillBitmapRect(const RECT& rc, const RECT& rcLimit, DWORD dwPixel)
{
    const int yFrom = std::max(rc.top, rcLimit.top);
    const int yTo = std::min(rc.bottom, rcLimit.bottom);
    const int xFrom = std::max(rc.left, rcLimit.left);
    const int xTo = std::min(rc.right, rcLimit.right);
    for (int y = yFrom; y < yTo; ++y)
        m_painter.ModifyRow(y, xFrom, xTo, [dwPixel](int, DWORD* pixels, int nCount) {
            std::fill_n(pixels, nCount, dwPixel);
        });
}

void CTextPainter::BlendGlyph(const tagGLYPH& glyph, int xPen, int yBaseline, const RECT& rcLimit)
{
    const DWORD dwText = ColorToPixel(m_dc.State().crText);
    const int xGlyph = xPen + glyph.nLeft;
    const int yGlyph = yBaseline - glyph.nTop;
    const int xFrom = std::max(xGlyph, static_cast<int>(rcLimit.left));
    const int xTo = std::min(xGlyph + glyph.nWidth, static_cast<int>(rcLimit.right));
    if (xFrom >= xTo)
        return;
    for (int row = 0; row < glyph.nHeight; ++row) {
        const int y = yGlyph + row;
        if (y < rcLimit.top || y >= rcLimit.bottom)
            continue;
        const BYTE* pCoverage = glyph.vecCoverage.data() + static_cast<size_t>(row) * glyph.nWidth;
        m_painter.ModifyRow(y, xFrom, xTo, [&](int x, DWORD* pixels, int nCount) {
            for (int i = 0; i < nCount; ++i) {
                // The callback gets the x its pixels start at, so the coverage column counts from
                // the glyph's left edge, not from xFrom.
                const DWORD a = pCoverage[x + i - xGlyph];
                if (a == 0)
                    continue;
                const DWORD d = pixels[i];
                // The top byte is kept. A channel moves a/255 of the way to the text colour, and
                // the 127 takes the sign of the move because integer division truncates towards
                // zero. From 255 to 0 with a = 128: (-32640 - 127) / 255 = -128, which leaves 127;
                // a = 255 lands exactly on the text colour.
                DWORD result = d & 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int dc = static_cast<int>((d >> shift) & 0xFF);
                    const int tc = static_cast<int>((dwText >> shift) & 0xFF);
                    result |= static_cast<DWORD>(dc + ((tc - dc) * static_cast<int>(a) + (tc > dc ? 127 : -127)) / 255)
                              << shift;
                }
                pixels[i] = result;
            }
        });
    }
}

int CTextPainter::Draw(int x, int y, const std::u32string& text, const INT* pAdvances, const RECT* pClip,
                       bool bFillCell)
{
    // Widths are summed in 64 bits: caller-given advances may be anything.
    LONGLONG llWidth = 0;
    // The total is needed before any drawing, for the cell fill; pAdvances must hold an entry for
    // each character.
    for (size_t i = 0; i < text.size(); ++i)
        llWidth += pAdvances ? pAdvances[i] : m_font.Advance(text[i]);
    const int nWidth = ClampCoordinate(llWidth);
    const TEXTMETRICA& metrics = m_font.Metrics();
    const POINT origin = m_dc.LogicalToBitmap(POINT{x, y});
    const RECT rcLimit = Limit(pClip);
    // Filled before the glyphs, so that their soft edges blend with crBk.
    if (bFillCell)
        FillBitmapRect(RECT{origin.x, origin.y, ClampCoordinate(LONGLONG(origin.x) + nWidth), origin.y + metrics.tmHeight},
                       rcLimit, ColorToPixel(m_dc.State().crBk));
    // Advances INT_MAX, INT_MAX, INT_MIN take the pen to 4294967294 before it comes back, so only
    // the value handed to BlendGlyph is clamped.
    LONGLONG llPen = origin.x;
    const int yBaseline = origin.y + metrics.tmAscent;
    for (size_t i = 0; i < text.size(); ++i) {
        BlendGlyph(m_font.Glyph(text[i]), ClampCoordinate(llPen), yBaseline, rcLimit);
        llPen += pAdvances ? pAdvances[i] : m_font.Advance(text[i]);
    }
    if (metrics.tmUnderlined)
        DrawLine(x, y, nWidth, m_font.UnderlineRow(), pClip);
    if (metrics.tmStruckOut)
        DrawLine(x, y, nWidth, m_font.StrikeoutRow(), pClip);
    return nWidth;
}

void CTextPainter::DrawLine(int x, int y, int nWidth, int nRow, const RECT* pClip)
{
    // The row is added in logical units, before the mapping; the width and thickness are then
    // added in bitmap pixels.
    const POINT origin = m_dc.LogicalToBitmap(POINT{x, ClampCoordinate(LONGLONG(y) + nRow)});
    FillBitmapRect(RECT{origin.x, origin.y, ClampCoordinate(LONGLONG(origin.x) + nWidth), origin.y + m_font.LineThickness()},
                   Limit(pClip),
                   ColorToPixel(m_dc.State().crText));
}

} // namespace platform::gdi
