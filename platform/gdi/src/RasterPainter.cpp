/*
 * Clips a requested area to the bitmap and the DC's visible rectangles, then runs one truth-table
 * operation over each remaining piece. Paint drops inputs the operation ignores, limits the area
 * to the source's reach and takes a snapshot when source and destination are one bitmap;
 * PaintSolid only clips. Both hand pieces to PaintPiece, which fills or copies directly where it
 * can and otherwise works row by row: pattern, source, evaluation, masked restore. The row buffers
 * and the mask flag are members shared by these steps, so the order of the fetches matters.
 */
#include "RasterPainter.h"

#include "RasterOp.h"
#include "StockObjects.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

namespace {

// Rectangles that do not overlap give a left edge at or past the right one (or top past bottom),
// so test the result with IsEmpty before using it.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& rc) { return rc.left >= rc.right || rc.top >= rc.bottom; }

// The leftmost pixel is the high bit of its byte: x = 10 reads byte 1 and shifts it right by 5.
inline DWORD MonoBit(const BYTE* pRow, int x) { return (pRow[x >> 3] >> (7 - (x & 7))) & 1; }

// Whether columns [x, x + count) are whole rows of a 32-bit bitmap with no
// bytes between them.
bool IsWholeRows(const CBitmapObject& bitmap, int x, int count)
{
    return x == 0 && count == bitmap.Width() && bitmap.WidthBytes() == count * static_cast<int>(sizeof(DWORD));
}

// A brush whose pattern is one value everywhere (solid, DC brush, null).
bool IsConstantPattern(const CBrushObject& brush)
{
    // This has to agree with the default case of FetchPattern: a style that varies from pixel to
    // pixel needs an entry in both places.
    return brush.Style() != BS_HATCHED && brush.Style() != BS_PATTERN;
}

// Pixels set to one value, four to a store where the compiler would not
// vectorise a plain loop.
void FillPixels(DWORD* pPixels, size_t nCount, DWORD value)
{
    typedef DWORD FOUR_PIXELS __attribute__((vector_size(16)));
    const FOUR_PIXELS four = {value, value, value, value};
    size_t i = 0;
    // Written as i + 8 <= nCount because nCount - 8 would wrap around for an unsigned count below
    // 8. For 11 pixels this loop runs once and the next one sets the last 3.
    for (; i + 8 <= nCount; i += 8) {
        // Copying through memcpy allows rows that are aligned to a pixel only; a plain vector
        // store would demand 16-byte alignment.
        __builtin_memcpy(pPixels + i, &four, sizeof four);
        __builtin_memcpy(pPixels + i + 4, &four, sizeof four);
    }
    for (; i < nCount; ++i)
        pPixels[i] = value;
}

int Modulo(int value, int divisor)
{
    // The remainder takes the sign of the dividend, so -3 by 8 gives -3 and is lifted to 5. The
    // divisor must be positive.
    const int result = value % divisor;
    return result < 0 ? result + divisor : result;
}

} // namespace

// Only references are kept, so the DC and the bitmap it holds now must outlive the painter. The
// format is read from m_dest, which is declared before m_bMonoDest and therefore bound first.
CRasterPainter::CRasterPainter(CDeviceContext& dc) : m_dc(dc), m_dest(dc.Bitmap()), m_bMonoDest(m_dest.IsMonochrome())
{
}

DWORD CRasterPainter::DestValue(COLORREF cr) const
{
    // The three components are summed and compared with 383: a grey of 128 sums to 384 and gives
    // ones, a grey of 127 sums to 381 and gives zeros.
    if (m_bMonoDest)
        return IsLightColor(cr) ? 0xFFFFFFFFu : 0;
    return ColorToPixel(cr);
}

DWORD CRasterPainter::SourceColor(const CBitmapObject& source, int x, int y) const
{
    // The two colours come from the destination DC, not from the DC the source belongs to.
    if (source.IsMonochrome())
        return ColorToPixel(source.GetRaw(x, y) ? m_dc.State().crBk : m_dc.State().crText);
    return source.Row32(y)[x];
}

void CRasterPainter::PaintSolid(const RECT& rcDest, BYTE index, COLORREF crPattern)
{
    // No source is passed on, so the index must be an operation that does not read one.
    const RECT rcBitmap{0, 0, m_dest.Width(), m_dest.Height()};
    for (const RECT& rcVisible : m_dc.VisibleRects()) {
        RECT rcPiece = Intersect(Intersect(rcDest, rcVisible), rcBitmap);
        if (!IsEmpty(rcPiece))
            PaintPiece(rcPiece, index, nullptr, nullptr, crPattern);
    }
}

void CRasterPainter::Paint(const RECT& rcDest, BYTE index, const CBrushObject* pBrush, const CBlitSource* pSource)
{
    // Without the brush, PaintPiece can take its constant path. SRCCOPY (0xCC) gives the same
    // result for P = 0 and P = 1, so its brush is dropped here.
    if (!CRasterOp::UsesPattern(index))
        pBrush = nullptr;
    // An ignored source must neither shrink the painted area nor cause a snapshot.
    if (!CRasterOp::UsesSource(index))
        pSource = nullptr;
    RECT rcReach = Intersect(rcDest, RECT{0, 0, m_dest.Width(), m_dest.Height()});
    if (pSource && !pSource->pColumns) {
        // Pixels whose source lies outside the source bitmap stay as they are.
        const LONGLONG dx = pSource->nOffsetX;
        // 64-bit arithmetic keeps the negation and the subtraction below from overflowing for
        // extreme offsets; the clamp then brings the edges back into coordinate range.
        const LONGLONG dy = pSource->nOffsetY;
        // Column x has a source pixel when 0 <= x + dx < width. With dx = 30 and a width of 100
        // that is x from -30 up to, but not including, 70.
        const RECT rcSource{ClampCoordinate(-dx), ClampCoordinate(-dy), ClampCoordinate(pSource->pBitmap->Width() - dx),
                            ClampCoordinate(pSource->pBitmap->Height() - dy)};
        rcReach = Intersect(rcReach, rcSource);
    }
    if (IsEmpty(rcReach))
        return;
    // The DC brush takes its colour from the DC's state, not from the brush object. For hatched
    // and pattern brushes PaintPiece does not use this value, as FetchPattern works out their
    // pixels.
    const COLORREF crSolid = pBrush && CStockObjects::Instance().IsDcBrush(pBrush) ? m_dc.State().crDcBrush
                             : pBrush                                             ? pBrush->Color()
                                                                                  : 0;
    // A copy within one bitmap reads from a snapshot, so no pixel is read
    // after it was overwritten, whatever the direction and the clip.
    CBlitSource snapshotSource;
    // Declared out here because snapshotSource holds only a raw pointer: the bitmap has to live
    // until the last piece is painted.
    std::shared_ptr<CBitmapObject> spSnapshot;
    if (pSource && pSource->pBitmap == &m_dest) {
        // The same size and depth let the source offsets and the stretch tables apply to the
        // snapshot unchanged. If it cannot be created, nothing is painted.
        spSnapshot = CBitmapObject::Create(m_dest.Width(), m_dest.Height(), m_dest.BitsPerPixel());
        if (!spSnapshot)
            return;
        for (int y = 0; y < m_dest.Height(); ++y)
            std::memcpy(spSnapshot->Row(y), m_dest.Row(y), static_cast<size_t>(m_dest.WidthBytes()));
        // The caller's descriptor is const, so a local copy is redirected to the snapshot.
        snapshotSource = *pSource;
        snapshotSource.pBitmap = spSnapshot.get();
        pSource = &snapshotSource;
    }
    // The visible rectangles must not overlap: an operation that reads the destination, such as an
    // XOR, would be applied twice to the shared pixels.
    for (const RECT& rcVisible : m_dc.VisibleRects()) {
        RECT rcPiece = Intersect(rcReach, rcVisible);
        if (!IsEmpty(rcPiece))
            PaintPiece(rcPiece, index, pBrush, pSource, crSolid);
    }
}

void CRasterPainter::PaintConstantPattern(const RECT& rcPiece, BYTE index, DWORD dwPattern)
{
    const int nCount = rcPiece.right - rcPiece.left;
    const int nRows = rcPiece.bottom - rcPiece.top;
    // In 0xF0 exactly the bits 4 to 7 are set, the ones with P = 1, so the result is the pattern
    // itself. When the piece spans whole rows without padding, 3 rows of 100 pixels are filled as
    // one run of 300.
    if (index == 0xF0 && IsWholeRows(m_dest, rcPiece.left, nCount)) {
        FillPixels(m_dest.Row32(rcPiece.top), static_cast<size_t>(nRows) * static_cast<size_t>(nCount), dwPattern);
        return;
    }
    for (int y = rcPiece.top; y < rcPiece.bottom; ++y) {
        DWORD* pRow = m_dest.Row32(y) + rcPiece.left;
        if (index == 0xF0)
            FillPixels(pRow, static_cast<size_t>(nCount), dwPattern);
        else
            CRasterOp::ApplyRow(index, nullptr, dwPattern, nullptr, pRow, nCount);
    }
}

// The piece must already lie inside the bitmap and, for an unstretched source, inside the source
// as well; no coordinate is checked from here on.
void CRasterPainter::PaintPiece(const RECT& rcPiece, BYTE index, const CBrushObject* pBrush,
                                const CBlitSource* pSource, COLORREF crSolid)
{
    if (!pSource && !m_bMonoDest && (!pBrush || IsConstantPattern(*pBrush))) {
        // A solid colour on a colour bitmap: no rows to fetch or convert.
        PaintConstantPattern(rcPiece, index, DestValue(crSolid));
        return;
    }
    const int nCount = rcPiece.right - rcPiece.left;
    // The buffers are members so that later pieces reuse their memory. Resizing does not clear old
    // values, so whoever sets m_bMaskUsed must first have written the whole mask for the row.
    m_vecPattern.resize(nCount);
    m_vecSource.resize(nCount);
    m_vecDest.resize(nCount);
    m_vecMask.resize(nCount);
    m_vecOriginal.resize(nCount);

    // 0xCC has the bits with S = 1 set (2, 3, 6 and 7), so the result is the source. Stretched and
    // monochrome sources still need a lookup or conversion and cannot be moved as bytes.
    const bool bDirectCopy = index == 0xCC && pSource && !pSource->pColumns && !m_bMonoDest &&
                             !pSource->pBitmap->IsMonochrome();
    const int nRows = rcPiece.bottom - rcPiece.top;
    // Both bitmaps must pass with the same count, which makes their pitches equal; otherwise the
    // rows would drift apart within the single move.
    if (bDirectCopy && IsWholeRows(m_dest, rcPiece.left, nCount) &&
        IsWholeRows(*pSource->pBitmap, rcPiece.left + pSource->nOffsetX, nCount)) {
        // Whole rows of equal pitch lie end to end: one move for the piece.
        std::memmove(m_dest.Row(rcPiece.top), pSource->pBitmap->Row(rcPiece.top + pSource->nOffsetY),
                     static_cast<size_t>(nRows) * static_cast<size_t>(m_dest.WidthBytes()));
        return;
    }
    for (int n = 0; n < rcPiece.bottom - rcPiece.top; ++n) {
        const int y = rcPiece.top + n;
        if (bDirectCopy) {
            std::memmove(m_dest.Row32(y) + rcPiece.left,
                         pSource->pBitmap->Row32(y + pSource->nOffsetY) + rcPiece.left + pSource->nOffsetX,
                         static_cast<size_t>(nCount) * sizeof(DWORD));
            continue;
        }
        // Cleared for each row, or the mask of the previous row would hide pixels in this one.
        m_bMaskUsed = false;
        DWORD constantPattern = pBrush ? 0 : DestValue(crSolid);
        // The pattern has to be fetched before the source: FetchPattern overwrites mask and flag,
        // while FetchSource only narrows a mask that is already there.
        const bool bPatternRow = pBrush && FetchPattern(pBrush, rcPiece.left, y, nCount, constantPattern);
        // A colour source beside a colour destination is read in place.
        const DWORD* pSourceRow = nullptr;
        if (pSource && !pSource->pColumns && !m_bMonoDest && !pSource->pBitmap->IsMonochrome())
            pSourceRow = pSource->pBitmap->Row32(y + pSource->nOffsetY) + rcPiece.left + pSource->nOffsetX;
        else if (pSource) {
            FetchSource(*pSource, rcPiece.left, y, nCount);
            pSourceRow = m_vecSource.data();
        }

        DWORD* pDest;
        if (m_bMonoDest) {
            const BYTE* pRow = m_dest.Row(y);
            for (int i = 0; i < nCount; ++i)
                m_vecDest[i] = MonoBit(pRow, rcPiece.left + i) ? 0xFFFFFFFFu : 0;
            pDest = m_vecDest.data();
        } else {
            pDest = m_dest.Row32(y) + rcPiece.left;
        }
        // ApplyRow writes over pDest, so the old pixels have to be saved between loading the row
        // and evaluating it.
        if (m_bMaskUsed)
            std::memcpy(m_vecOriginal.data(), pDest, static_cast<size_t>(nCount) * sizeof(DWORD));
        CRasterOp::ApplyRow(index, bPatternRow ? m_vecPattern.data() : nullptr, constantPattern, pSourceRow, pDest,
                            nCount);
        if (m_bMaskUsed)
            for (int i = 0; i < nCount; ++i)
                if (!m_vecMask[i])
                    pDest[i] = m_vecOriginal[i];
        if (m_bMonoDest) {
            BYTE* pRow = m_dest.Row(y);
            // Each word is all ones or all zeros, so its lowest bit is enough. Only the pixel's
            // own bit changes, which keeps neighbours outside the piece: x = 10 uses mask 0x20 in
            // byte 1.
            for (int i = 0; i < nCount; ++i) {
                const int x = rcPiece.left + i;
                const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
                pRow[x >> 3] = (pDest[i] & 1) ? (pRow[x >> 3] | mask) : (pRow[x >> 3] & ~mask);
            }
        }
    }
}

bool CRasterPainter::FetchPattern(const CBrushObject* pBrush, int x, int y, int nCount, DWORD& constant)
{
    const CDeviceContext::CState& state = m_dc.State();
    // Patterns repeat from the brush origin in device coordinates.
    const POINT ptOffset = m_dc.DeviceToBitmapOffset();
    // Bitmap coordinates become device coordinates, then distances from the brush origin. These
    // can be negative: x = 20 with offset 10 and origin 13 gives -3, which Modulo turns into
    // column 5.
    const int nDeviceX = x - ptOffset.x - state.ptBrushOrg.x;
    const int nDeviceY = y - ptOffset.y - state.ptBrushOrg.y;
    switch (pBrush->Style()) {
    case BS_HATCHED: {
        const BYTE bits = pBrush->HatchRows()[Modulo(nDeviceY, 8)];
        const DWORD dwLine = DestValue(pBrush->Color());
        const DWORD dwBack = DestValue(state.crBk);
        const bool bTransparent = state.nBkMode == TRANSPARENT;
        for (int i = 0; i < nCount; ++i) {
            // The high bit of the row byte is the leftmost of the eight columns.
            const bool bLine = (bits >> (7 - Modulo(nDeviceX + i, 8))) & 1;
            m_vecPattern[i] = bLine ? dwLine : dwBack;
            m_vecMask[i] = bLine || !bTransparent;
        }
        // Between the lines a transparent hatch leaves the destination alone; in opaque mode the
        // mask is all ones and can be ignored.
        m_bMaskUsed = bTransparent;
        return true;
    }
    case BS_PATTERN: {
        const CBitmapObject* pPattern = pBrush->Pattern();
        const int nRow = Modulo(nDeviceY, pPattern->Height());
        const DWORD dwZero = DestValue(state.crText);
        const DWORD dwOne = DestValue(state.crBk);
        for (int i = 0; i < nCount; ++i) {
            const int nColumn = Modulo(nDeviceX + i, pPattern->Width());
            if (pPattern->IsMonochrome()) {
                const DWORD dwBit = MonoBit(pPattern->Row(nRow), nColumn);
                // On a monochrome destination the pattern's bits are used as they are, without
                // going through the text and background colours.
                m_vecPattern[i] = m_bMonoDest ? (dwBit ? 0xFFFFFFFFu : 0) : (dwBit ? dwOne : dwZero);
            } else {
                const DWORD dwPixel = pPattern->Row32(nRow)[nColumn];
                m_vecPattern[i] = m_bMonoDest ? DestValue(PixelToColor(dwPixel)) : dwPixel;
            }
        }
        return true;
    }
    default: {
        const COLORREF cr =
            CStockObjects::Instance().IsDcBrush(pBrush) ? state.crDcBrush : pBrush->Color();
        constant = DestValue(cr);
        return false;
    }
    }
}

void CRasterPainter::FetchSource(const CBlitSource& source, int x, int y, int nCount)
{
    const CBitmapObject& bitmap = *source.pBitmap;
    const DWORD dwZero = ColorToPixel(m_dc.State().crText);
    const DWORD dwOne = ColorToPixel(m_dc.State().crBk);
    // The top byte is removed here and from the pixel below, so only the three colour components
    // decide whether a pixel counts as background.
    const DWORD dwSourceBk = ColorToPixel(source.crBk) & 0x00FFFFFF;

    auto convert = [&](int sx, int sy) -> DWORD {
        if (bitmap.IsMonochrome()) {
            const DWORD dwBit = MonoBit(bitmap.Row(sy), sx);
            if (m_bMonoDest)
                return dwBit ? 0xFFFFFFFFu : 0;
            return dwBit ? dwOne : dwZero;
        }
        const DWORD dwPixel = bitmap.Row32(sy)[sx];
        if (m_bMonoDest)
            return (dwPixel & 0x00FFFFFF) == dwSourceBk ? 0xFFFFFFFFu : 0;
        return dwPixel;
    };

    if (!source.pColumns) {
        // Paint has limited the area to the source's reach, so these coordinates need no check.
        const int sy = y + source.nOffsetY;
        const int sx = x + source.nOffsetX;
        for (int i = 0; i < nCount; ++i)
            m_vecSource[i] = convert(sx + i, sy);
        return;
    }
    // Tables are indexed relative to their base: with nColumnBase = 10, column 15 uses entry 5.
    // They must cover the whole piece, but their values may point outside the source.
    const int sy = (*source.pRows)[static_cast<size_t>(y - source.nRowBase)];
    const bool bRowInside = sy >= 0 && sy < bitmap.Height();
    for (int i = 0; i < nCount; ++i) {
        const int sx = (*source.pColumns)[static_cast<size_t>(x + i - source.nColumnBase)];
        const bool bInside = bRowInside && sx >= 0 && sx < bitmap.Width();
        m_vecSource[i] = bInside ? convert(sx, sy) : 0;
        // The mask is set up only at the first pixel outside the source. All pixels before it were
        // inside, so filling the row with ones is right for them.
        if (!m_bMaskUsed) {
            if (bInside)
                continue;
            std::fill(m_vecMask.begin(), m_vecMask.begin() + nCount, 1);
            m_bMaskUsed = true;
        }
        // Combined with the existing value so that gaps of a transparent hatch stay masked.
        m_vecMask[i] = m_vecMask[i] && bInside;
    }
}

} // namespace platform::gdi
