// Pixels, pattern fills and block transfers.
#include "DeviceContext.h"
#include "RasterOp.h"
#include "RasterPainter.h"
#include "RegionObject.h"
#include "Sampling.h"

#include <platform/gdi_surface.h>
#include <wingdi.h>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace platform::gdi;

namespace {

// Puts the corners in order when a size is negative: x = 10 with width -4 covers 6 to 10. The end
// is computed in 64 bits and clamped, so it cannot overflow.
RECT NormalizedExtent(int x, int y, int width, int height)
{
    const LONG lEndX = ClampCoordinate(LONGLONG(x) + width);
    const LONG lEndY = ClampCoordinate(LONGLONG(y) + height);
    return RECT{std::min<LONG>(x, lEndX), std::min<LONG>(y, lEndY), std::max<LONG>(x, lEndX), std::max<LONG>(y, lEndY)};
}

// Expects bitmap coordinates, not logical ones. Right and bottom edges are excluded, so a point on
// the border of two adjoining rectangles belongs to one of them.
bool IsVisible(CDeviceContext& dc, POINT pt)
{
    const auto& vecRects = dc.VisibleRects();
    return std::any_of(vecRects.begin(), vecRects.end(), [pt](const RECT& rc) {
        return rc.left <= pt.x && pt.x < rc.right && rc.top <= pt.y && pt.y < rc.bottom;
    });
}

// The DC and the bitmap position of a logical point, when the point is visible.
std::shared_ptr<CDeviceContext> VisiblePoint(HDC hdc, int x, int y, POINT& ptBitmap)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return nullptr;
    // ptBitmap is set even when the point turns out to be hidden; callers use it only with a
    // non-null result.
    ptBitmap = spDC->LogicalToBitmap(POINT{x, y});
    return IsVisible(*spDC, ptBitmap) ? spDC : nullptr;
}

// Shared by the fills, frames and inversions below. It refuses operations that read a source,
// since it has none to give the painter. The brush is looked at only when the operation uses a
// pattern, so DSTINVERT still works with a null brush selected.
BOOL PatBltWith(CDeviceContext& dc, const RECT& rcLogical, DWORD rop, const CBrushObject* pBrush)
{
    const BYTE index = CRasterOp::IndexOf(rop);
    if (CRasterOp::UsesSource(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (CRasterOp::UsesPattern(index) && pBrush->IsNull())
        return TRUE; // a null brush paints nothing
    CRasterPainter painter(dc);
    painter.Paint(dc.LogicalToBitmap(rcLogical), index, pBrush, nullptr);
    return TRUE;
}

} // namespace

extern "C" {

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    POINT pt;
    auto spDC = VisiblePoint(hdc, x, y, pt);
    if (!spDC)
        return CLR_INVALID;
    // GetRaw gives a COLORREF for colour bitmaps but a bare 0 or 1 for monochrome ones, which is
    // turned into black or white here.
    const DWORD dwRaw = spDC->Bitmap().GetRaw(pt.x, pt.y);
    if (spDC->Bitmap().IsMonochrome())
        return dwRaw ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return dwRaw;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    POINT pt;
    auto spDC = VisiblePoint(hdc, x, y, pt);
    if (!spDC)
        return CLR_INVALID;
    CRasterPainter painter(*spDC);
    // Painting a one-pixel rectangle sends the point through the same painter as the larger fills.
    painter.PaintSolid(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, CRasterOp::IndexOf(PATCOPY), color & 0x00FFFFFF);
    if (spDC->Bitmap().IsMonochrome())
        return IsLightColor(color) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return color & 0x00FFFFFF;
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    // A successful SetPixel returns at most 0x00FFFFFF, so it cannot be mistaken for CLR_INVALID.
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    return PatBltWith(*spDC, NormalizedExtent(x, y, width, height), rop, spDC->State().spBrush.get());
}

// Takes one of three paths: operations without a source become a pattern fill, equal positive
// sizes use a fixed offset between the bitmaps, and everything else, mirrored copies included,
// uses a table of sampled rows and columns.
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                       int sourceWidth, int sourceHeight, DWORD rop)
{
    auto spDest = LookupDC(dest);
    if (!spDest)
        return FALSE;
    const BYTE index = CRasterOp::IndexOf(rop);
    // Decided before the source DC is looked up, so a null source handle is fine for operations
    // such as PATCOPY.
    if (!CRasterOp::UsesSource(index))
        return PatBltWith(*spDest, NormalizedExtent(x, y, width, height), rop, spDest->State().spBrush.get());
    auto spSource = LookupDC(source);
    if (!spSource)
        return FALSE;
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;

    const RECT rcDest = spDest->LogicalToBitmap(NormalizedExtent(x, y, width, height));
    const POINT ptSourceOrigin = spSource->LogicalToBitmap(POINT{xSource, ySource});
    CBlitSource blitSource;
    blitSource.pBitmap = &spSource->Bitmap();
    blitSource.crBk = spSource->State().crBk;
    tagVISIBLE_SAMPLES samples;
    // Negative sizes are kept out even when they match, because rcDest has been normalised and no
    // longer shows the direction; SampleVisible gets the signed sizes instead.
    if (width == sourceWidth && height == sourceHeight && width > 0 && height > 0) {
        // The offset leads from a destination column to its source column: with the source at 30
        // and the destination at 10 it is 20.
        blitSource.nOffsetX = ptSourceOrigin.x - rcDest.left;
        blitSource.nOffsetY = ptSourceOrigin.y - rcDest.top;
    } else {
        // Only the destination pixels inside the bitmap get a sample.
        if (!SampleVisible(rcDest, width, height, spDest->Bitmap().Width(), spDest->Bitmap().Height(), ptSourceOrigin,
                           sourceWidth, sourceHeight, &samples))
            return TRUE;
        // blitSource only points into samples, so samples has to outlive the Paint call. The bases
        // are the destination column and row that the first table entries belong to.
        blitSource.pColumns = &samples.vecColumns;
        blitSource.pRows = &samples.vecRows;
        blitSource.nColumnBase = samples.xFrom;
        blitSource.nRowBase = samples.yFrom;
    }
    const CBrushObject* pBrush = spDest->State().spBrush.get();
    if (CRasterOp::UsesPattern(index) && pBrush->IsNull())
        return TRUE;
    CRasterPainter painter(*spDest);
    painter.Paint(rcDest, index, pBrush, &blitSource);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    // Equal sizes on both sides lead to the unscaled path in StretchBlt when they are positive.
    return StretchBlt(dest, x, y, width, height, source, xSource, ySource, width, height, rop);
}

} // extern "C"

namespace platform::gdi {
namespace {
// Null until SetSystemColorSource is called; until then BrushForFill treats small values as
// ordinary handles.
std::atomic<SystemColorSource> g_systemColorSource{nullptr};
} // namespace

void SetSystemColorSource(SystemColorSource source) { g_systemColorSource = source; }
} // namespace platform::gdi

namespace {
// The platform lets FillRect take a system colour index + 1 for a brush.
constexpr uintptr_t MAX_SYSTEM_COLOR_BRUSH = 31;

// Value 6 means system colour 5, because 0 has to stay free for a null handle. The brush made for
// it belongs to the returned pointer and goes away with it.
std::shared_ptr<CBrushObject> BrushForFill(HBRUSH brush)
{
    const uintptr_t uValue = reinterpret_cast<uintptr_t>(brush);
    // Read once, so the pointer that is tested is also the one that is called.
    const platform::gdi::SystemColorSource source = platform::gdi::g_systemColorSource;
    if (uValue >= 1 && uValue <= MAX_SYSTEM_COLOR_BRUSH && source)
        return std::make_shared<CBrushObject>(LOGBRUSH{BS_SOLID, source(static_cast<int>(uValue - 1)), 0});
    return LookupObjectAs<CBrushObject>(brush);
}
} // namespace

extern "C" {

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto spDC = LookupDC(hdc);
    auto spBrush = BrushForFill(brush);
    if (!spDC || !spBrush || !rect)
        return FALSE;
    // FillRect does not normalise: an inverted rectangle fills nothing.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return TRUE;
    return PatBltWith(*spDC, *rect, PATCOPY, spBrush.get());
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto spDC = LookupDC(hdc);
    auto spBrush = LookupObjectAs<CBrushObject>(brush);
    if (!spDC || !spBrush || !rect)
        return FALSE;
    const RECT& rc = *rect;
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return TRUE;
    // The side edges leave out the corner rows that the top and bottom edges cover. For a
    // rectangle from (0, 0) to (5, 4), the sides span rows 1 and 2. At a height of 1 or 2 the
    // sides are empty, and the loop skips them.
    const RECT aEdges[4] = {
        {rc.left, rc.top, rc.right, rc.top + 1},
        {rc.left, rc.bottom - 1, rc.right, rc.bottom},
        {rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1},
        {rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1},
    };
    for (const RECT& rcEdge : aEdges)
        if (rcEdge.left < rcEdge.right && rcEdge.top < rcEdge.bottom)
            PatBltWith(*spDC, rcEdge, PATCOPY, spBrush.get());
    return TRUE;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || !rect)
        return FALSE;
    // DSTINVERT uses no pattern, so the selected brush is passed along without being used.
    return PatBltWith(*spDC, *rect, DSTINVERT, spDC->State().spBrush.get());
}

BOOL WINAPI FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    auto spDC = LookupDC(hdc);
    auto spRegion = LookupObjectAs<CRegionObject>(region);
    auto spBrush = LookupObjectAs<CBrushObject>(brush);
    if (!spDC || !spRegion || !spBrush)
        return FALSE;
    for (const RECT& rc : spRegion->Data().Rects())
        PatBltWith(*spDC, rc, PATCOPY, spBrush.get());
    return TRUE;
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height)
{
    auto spDC = LookupDC(hdc);
    auto spRegion = LookupObjectAs<CRegionObject>(region);
    auto spBrush = LookupObjectAs<CBrushObject>(brush);
    // With width and height both 0, nothing is cut away from the region, the border is empty and
    // the call succeeds without painting.
    if (!spDC || !spRegion || !spBrush || width < 0 || height < 0)
        return FALSE;
    // The border is what the region loses when every shift of it by up to
    // the frame's width and height is intersected with it.
    const int nWidth = std::min(width, 1024);
    const int nHeight = std::min(height, 1024);
    const CRegionData& area = spRegion->Data();
    CRegionData inner = area;
    // Keeps in inner only the points that are also in the shifted region, so each call can only
    // shrink it.
    auto intersectShifted = [&](int dx, int dy) {
        CRegionData shifted = area;
        shifted.Offset(dx, dy);
        inner = CRegionData::Combine(inner, shifted, CRegionData::Operation::And);
    };
    // Every distance is tried, not just the largest, because a narrow gap in the region would
    // otherwise frame only the points exactly nWidth away. For a region spanning columns 0 to 10
    // and a width of 2, inner shrinks to 2 to 8, leaving a border of two columns on either side.
    // The limit of 1024 bounds the number of region operations.
    for (int d = 1; d <= nWidth; ++d) {
        intersectShifted(d, 0);
        intersectShifted(-d, 0);
    }
    for (int d = 1; d <= nHeight; ++d) {
        intersectShifted(0, d);
        intersectShifted(0, -d);
    }
    const CRegionData border = CRegionData::Combine(area, inner, CRegionData::Operation::Diff);
    for (const RECT& rc : border.Rects())
        PatBltWith(*spDC, rc, PATCOPY, spBrush.get());
    return TRUE;
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN region)
{
    auto spDC = LookupDC(hdc);
    auto spRegion = LookupObjectAs<CRegionObject>(region);
    if (!spDC || !spRegion)
        return FALSE;
    // Relies on the rectangles not overlapping: a pixel inverted twice would be back at its old
    // value.
    for (const RECT& rc : spRegion->Data().Rects())
        PatBltWith(*spDC, rc, DSTINVERT, spDC->State().spBrush.get());
    return TRUE;
}

// The functions here paint directly and queue nothing, so there is nothing to flush.
BOOL WINAPI GdiFlush() { return TRUE; }

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return CLR_INVALID;
    // Gives the same answer as SetPixel returns for this colour, without drawing.
    if (spDC->Bitmap().IsMonochrome())
        return IsLightColor(color) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return color & 0x00FFFFFF;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN region)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    // The brush goes by handle because FillRgn looks up its own objects.
    return FillRgn(hdc, region, static_cast<HBRUSH>(spDC->State().spBrush->Handle()));
}

} // extern "C"
