// Regions and the clip region of a DC.
#include "DeviceContext.h"
#include "RegionObject.h"

#include <wingdi.h>

#include <algorithm>
#include <optional>
#include <cstring>

using namespace platform::gdi;

namespace {

// Accepts corners in any order: (10, 20, 5, 8) becomes (5, 8, 10, 20).
RECT Normalized(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The returned pointer shares ownership, so the object lives at least as long as the call that
// uses it.
std::shared_ptr<CRegionObject> LookupRegion(HRGN region) { return LookupObjectAs<CRegionObject>(region); }

// The clip region as it stands, or the whole device area when there is none.
CRegionData CurrentClip(const CDeviceContext& dc)
{
    return dc.State().clip ? *dc.State().clip : dc.DeviceBounds();
}

// The region operation of an RGN_ mode other than RGN_COPY.
std::optional<CRegionData::Operation> OperationOf(int mode)
{
    // Callers deal with RGN_COPY before they get here; it ends in the default case together with
    // unknown modes.
    switch (mode) {
    case RGN_AND: return CRegionData::Operation::And;
    case RGN_OR: return CRegionData::Operation::Or;
    case RGN_XOR: return CRegionData::Operation::Xor;
    case RGN_DIFF: return CRegionData::Operation::Diff;
    default: return std::nullopt;
    }
}

// Classifies what is left of the clip inside the device area. It works on a copy, so the stored
// clip keeps any parts that lie outside.
int ClipKind(CDeviceContext& dc)
{
    CRegionData visible = CurrentClip(dc);
    visible = CRegionData::Combine(visible, dc.DeviceBounds(), CRegionData::Operation::And);
    return visible.Complexity();
}

RECT LogicalRectToDevice(const CDeviceContext& dc, int left, int top, int right, int bottom)
{
    const RECT rc = Normalized(left, top, right, bottom);
    const POINT topLeft = dc.LogicalToDevice(POINT{rc.left, rc.top});
    const POINT bottomRight = dc.LogicalToDevice(POINT{rc.right, rc.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Clips are kept in device coordinates, so the logical rectangle is converted before it is
// combined. A DC without a clip starts from its whole device area and has an explicit clip
// afterwards.
int ChangeClip(HDC hdc, const RECT& rcLogical, CRegionData::Operation operation)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return ERROR;
    const CRegionData rect(LogicalRectToDevice(*spDC, rcLogical.left, rcLogical.top, rcLogical.right, rcLogical.bottom));
    spDC->SetClip(CRegionData::Combine(CurrentClip(*spDC), rect, operation));
    return ClipKind(*spDC);
}

} // namespace

extern "C" {

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    return static_cast<HRGN>(RegisterObject(std::make_shared<CRegionObject>(CRegionData(Normalized(left, top, right, bottom)))));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        // Checked here because the rectangle is read before CreateRectRgn gets a chance to look at
        // anything.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto spRegion = LookupRegion(region);
    if (!spRegion)
        return FALSE;
    // The contents are replaced inside the existing object, so the handle goes on naming the same
    // region.
    spRegion->Data() = CRegionData(Normalized(left, top, right, bottom));
    return TRUE;
}

int WINAPI CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode)
{
    auto spDest = LookupRegion(dest);
    auto spSource1 = LookupRegion(source1);
    if (!spDest || !spSource1)
        return ERROR;
    // A copy returns before source2 is looked up, so that handle may be null in this mode.
    if (mode == RGN_COPY) {
        spDest->Data() = spSource1->Data();
        return spDest->Data().Complexity();
    }
    auto spSource2 = LookupRegion(source2);
    if (!spSource2)
        return ERROR;
    const auto operation = OperationOf(mode);
    // Tested before anything is written: an unknown mode leaves the destination region as it was.
    if (!operation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // The combination is complete before it is assigned, so the destination may also be one of the
    // sources.
    spDest->Data() = CRegionData::Combine(spSource1->Data(), spSource2->Data(), *operation);
    return spDest->Data().Complexity();
}

int WINAPI OffsetRgn(HRGN region, int dx, int dy)
{
    auto spRegion = LookupRegion(region);
    if (!spRegion)
        return ERROR;
    spRegion->Data().Offset(dx, dy);
    return spRegion->Data().Complexity();
}

int WINAPI GetRgnBox(HRGN region, LPRECT box)
{
    auto spRegion = LookupRegion(region);
    if (!spRegion || !box)
        return ERROR;
    *box = spRegion->Data().Bounds();
    return spRegion->Data().Complexity();
}

BOOL WINAPI PtInRegion(HRGN region, int x, int y)
{
    auto spRegion = LookupRegion(region);
    return spRegion && spRegion->Data().Contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN region, const RECT* rect)
{
    auto spRegion = LookupRegion(region);
    if (!spRegion || !rect)
        return FALSE;
    // Swapped edges are put in order first, as they are when a region is created.
    return spRegion->Data().Intersects(Normalized(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL WINAPI EqualRgn(HRGN region1, HRGN region2)
{
    auto spRegion1 = LookupRegion(region1);
    auto spRegion2 = LookupRegion(region2);
    if (!spRegion1 || !spRegion2)
        return ERROR;
    return spRegion1->Data() == spRegion2->Data();
}

// Meant to be called twice: without a buffer it returns the number of bytes needed, with one it
// fills it. A buffer that is too small is not touched.
DWORD WINAPI GetRegionData(HRGN region, DWORD size, LPRGNDATA data)
{
    auto spRegion = LookupRegion(region);
    if (!spRegion)
        return 0;
    const auto& vecRects = spRegion->Data().Rects();
    const DWORD nRectBytes = static_cast<DWORD>(vecRects.size() * sizeof(RECT));
    // The header takes 32 bytes and each rectangle 16, so a region of 3 rectangles needs 80.
    const DWORD nNeeded = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + nRectBytes;
    if (!data)
        return nNeeded;
    if (size < nNeeded) {
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(vecRects.size());
    data->rdh.nRgnSize = nRectBytes;
    data->rdh.rcBound = spRegion->Data().Bounds();
    // An empty region consists of the header alone; an empty vector may have no data pointer to
    // give to memcpy.
    if (!vecRects.empty())
        std::memcpy(data->Buffer, vecRects.data(), nRectBytes);
    return nNeeded;
}

int WINAPI SelectClipRgn(HDC hdc, HRGN region)
{
    // A null region is allowed here and removes the clip.
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN region, int mode)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return ERROR;
    if (!region) {
        // Only RGN_COPY may pass no region: it removes the clip region.
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        // No clip is not the same as an empty one: without a clip the whole device area is
        // visible, with an empty region nothing is.
        spDC->SetClip(std::nullopt);
        return ClipKind(*spDC);
    }
    auto spRegion = LookupRegion(region);
    if (!spRegion)
        return ERROR;
    // The region is copied: the caller may delete it afterwards.
    if (mode == RGN_COPY) {
        spDC->SetClip(spRegion->Data());
    } else {
        const auto operation = OperationOf(mode);
        // An unknown mode is refused before SetClip, so the current clip stays in force.
        if (!operation) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        spDC->SetClip(CRegionData::Combine(CurrentClip(*spDC), spRegion->Data(), *operation));
    }
    return ClipKind(*spDC);
}

// Returns -1 on failure, 0 when the DC has no clip and 1 when the clip was copied. The region must
// already exist, and with a result of 0 its contents are unchanged.
int WINAPI GetClipRgn(HDC hdc, HRGN region)
{
    auto spDC = LookupDC(hdc);
    auto spRegion = LookupRegion(region);
    if (!spDC || !spRegion)
        return -1;
    if (!spDC->State().clip)
        return 0;
    spRegion->Data() = *spDC->State().clip;
    return 1;
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || !rect)
        return ERROR;
    // The stored clip may reach beyond the device, so it is cut to the device area before its
    // bounds are taken.
    CRegionData visible = CRegionData::Combine(CurrentClip(*spDC), spDC->DeviceBounds(), CRegionData::Operation::And);
    const RECT box = visible.Bounds();
    // The box is computed in device coordinates, but callers expect logical ones, so both corners
    // are converted back.
    const POINT topLeft = spDC->DeviceToLogical(POINT{box.left, box.top});
    const POINT bottomRight = spDC->DeviceToLogical(POINT{box.right, box.bottom});
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return visible.Complexity();
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    // The edges are logical coordinates; ChangeClip converts them.
    return ChangeClip(hdc, RECT{left, top, right, bottom}, CRegionData::Operation::And);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ChangeClip(hdc, RECT{left, top, right, bottom}, CRegionData::Operation::Diff);
}

int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return ERROR;
    // The offsets are applied in device units, without the DC's mapping. With no clip set, the
    // whole device area is moved: 100 columns shifted by 10 become 10 to 109, of which 10 to 99
    // remain visible.
    CRegionData clip = CurrentClip(*spDC);
    clip.Offset(dx, dy);
    spDC->SetClip(std::move(clip));
    return ClipKind(*spDC);
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    // VisibleRects are in bitmap coordinates, so the point must be converted to those and not
    // merely to device coordinates.
    const POINT pt = spDC->LogicalToBitmap(POINT{x, y});
    const auto& vecRects = spDC->VisibleRects();
    return std::any_of(vecRects.begin(), vecRects.end(), [pt](const RECT& rc) {
        // Right and bottom edges are exclusive: columns 0 to 10 include 9 but not 10.
        return rc.left <= pt.x && pt.x < rc.right && rc.top <= pt.y && pt.y < rc.bottom;
    });
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rect)
{
    auto spDC = LookupDC(hdc);
    if (!spDC || !rect)
        return FALSE;
    // Converted to bitmap coordinates to match VisibleRects, with the edges ordered first because
    // the overlap test needs left < right.
    const RECT rc = spDC->LogicalToBitmap(Normalized(rect->left, rect->top, rect->right, rect->bottom));
    const auto& vecRects = spDC->VisibleRects();
    return std::any_of(vecRects.begin(), vecRects.end(), [&rc](const RECT& visible) {
        // The comparison is strict, so touching edges do not count: 0 to 10 and 10 to 20 give 10 <
        // 10, which is false. An empty rectangle is never visible for the same reason.
        return std::max(rc.left, visible.left) < std::min(rc.right, visible.right) &&
               std::max(rc.top, visible.top) < std::min(rc.bottom, visible.bottom);
    });
}

} // extern "C"
