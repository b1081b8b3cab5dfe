// Device contexts: creation, selection, save/restore, modes, coordinates.
#include "DeviceContext.h"
#include "RegionObject.h"
#include "StockObjects.h"

#include <platform/gdi_surface.h>
#include <utility>
#include <wingdi.h>

namespace platform::gdi {

namespace {

// The screen's resolution as memory DCs report it.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SCREEN_DPI = 96;

// T is deduced from `failure`, so that argument must already have the type the API returns. The
// shared pointer is held while `f` runs, so the DC object stays alive until the call is done.
template <typename T, typename F>
T WithDC(HDC hdc, T failure, F f)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return failure;
    return f(*spDC);
}

// Sets or shifts one of the origins in the state. The cached visible area needs no reset: it is
// built from the bitmap, the surface clip and the device-space clip region, and none of these
// depends on the origins changed here.
BOOL SetPoint(HDC hdc, POINT CDeviceContext::CState::*member, int x, int y, LPPOINT previous, BOOL bRelative)
{
    return WithDC(hdc, FALSE, [&](CDeviceContext& dc) {
        POINT& pt = dc.State().*member;
        // The old value goes out before the new one is stored: an origin of (10, 20) moved by (5,
        // -5) reports (10, 20) and becomes (15, 15).
        if (previous)
            *previous = pt;
        pt = bRelative ? POINT{pt.x + x, pt.y + y} : POINT{x, y};
        return TRUE;
    });
}

// A null `out` is no error; the call then only tells whether the DC exists.
BOOL GetPoint(HDC hdc, POINT CDeviceContext::CState::*member, LPPOINT out)
{
    return WithDC(hdc, FALSE, [&](CDeviceContext& dc) {
        if (out)
            *out = dc.State().*member;
        return TRUE;
    });
}

} // namespace

// Both handles are resolved before the DC is made, so a bad one leaves nothing behind. The bitmap
// must be a DIB section; other bitmaps are refused.
HDC CreateSurfaceDC(HBITMAP surface, POINT origin, HRGN clip)
{
    auto spBitmap = LookupObjectAs<CBitmapObject>(surface);
    if (!spBitmap || !spBitmap->IsDibSection()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Stays empty without a clip handle, which lets drawing reach the whole bitmap. A handle that
    // is given but is not a region fails the call instead of drawing unclipped.
    std::optional<CRegionData> clipData;
    if (clip) {
        auto spRegion = LookupObjectAs<CRegionObject>(clip);
        if (!spRegion) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The DC holds region data rather than the region object, so it does not depend on the
        // handle afterwards.
        clipData = spRegion->Data();
    }
    return static_cast<HDC>(RegisterObject(CDeviceContext::CreateSurface(spBitmap, origin, std::move(clipData))));
}

} // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    // A null `hdc` is accepted. Any other must exist, but nothing is copied from it: the new DC
    // starts with the default objects and modes.
    if (hdc && !LookupDC(hdc))
        return nullptr;
    return static_cast<HDC>(RegisterObject(CDeviceContext::CreateMemory()));
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    // Release explicitly before the handle goes: other shared pointers can keep the DC object
    // alive past the removal, and until its destructor ran the bitmap, pen, brush and font would
    // still count as selected.
    spDC->ReleaseObjects();
    return CGdiHandleTable::Instance().Remove(hdc);
}

int WINAPI SaveDC(HDC hdc)
{
    // Saved states are numbered from 1, so 0 can only mean failure.
    return WithDC(hdc, 0, [](CDeviceContext& dc) { return dc.Save(); });
}

BOOL WINAPI RestoreDC(HDC hdc, int savedDC)
{
    return WithDC(hdc, FALSE, [savedDC](CDeviceContext& dc) { return dc.Restore(savedDC); });
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    return WithDC(hdc, 0, [index](CDeviceContext& dc) {
        // A surface DC reports the size of its bitmap as the device size. A memory DC reports the
        // fixed screen size, whatever bitmap is selected into it.
        const int nWidth = dc.IsSurface() ? dc.Bitmap().Width() : SCREEN_WIDTH;
        const int nHeight = dc.IsSurface() ? dc.Bitmap().Height() : SCREEN_HEIGHT;
        switch (index) {
        case DRIVERVERSION: return 0x4000;
        case TECHNOLOGY: return DT_RASDISPLAY;
        // Pixels to whole millimetres at 25.4 mm per inch, with both sides scaled by ten to stay
        // in integers: 1024 * 254 / 960 gives 270, and a height of 768 gives 203.
        case HORZSIZE: return nWidth * 254 / (SCREEN_DPI * 10);
        case VERTSIZE: return nHeight * 254 / (SCREEN_DPI * 10);
        case HORZRES:
        case DESKTOPHORZRES: return nWidth;
        case VERTRES:
        case DESKTOPVERTRES: return nHeight;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS: return -1;
        case NUMFONTS: return 0;
        case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
        case ASPECTX:
        case ASPECTY: return 36;
        // The diagonal of the 36 x 36 aspect above, 50.9 rounded up.
        case ASPECTXY: return 51;
        case LOGPIXELSX:
        case LOGPIXELSY: return SCREEN_DPI;
        case SIZEPALETTE:
        case NUMRESERVED: return 0;
        case COLORRES: return 24;
        case VREFRESH: return 60;
        default: return 0;
        }
    });
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return nullptr;
    auto spObject = LookupObject(object);
    if (!spObject)
        return nullptr;
    // The DC state has no slot for a region object, and Select would refuse one, so regions branch
    // off first.
    if (spObject->Type() == OBJ_REGION) {
        // Selecting a region sets the clip region and answers its kind.
        const int nKind = SelectClipRgn(hdc, static_cast<HRGN>(object));
        // ERROR is 0 and would read as a null handle, so it is turned into HGDI_ERROR; the other
        // kinds go back as small integers in a handle's type.
        return nKind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(nKind));
    }
    // Null here means the type has no slot, the DC is a surface DC asked to change its bitmap, or
    // the bitmap is already in another DC.
    HGDIOBJ hPrevious = spDC->Select(spObject);
    if (!hPrevious)
        SetLastError(ERROR_INVALID_PARAMETER);
    return hPrevious;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    // The cast gives WithDC a handle type to deduce; a bare nullptr would make T nullptr_t.
    return WithDC(hdc, static_cast<HGDIOBJ>(nullptr), [type](CDeviceContext& dc) -> HGDIOBJ {
        const CDeviceContext::CState& state = dc.State();
        switch (type) {
        case OBJ_PEN: return state.spPen->Handle();
        case OBJ_BRUSH: return state.spBrush->Handle();
        case OBJ_FONT: return state.spFont->Handle();
        case OBJ_BITMAP: return state.spBitmap->Handle();
        // The state keeps no palette, so the stock one is the answer for every DC.
        case OBJ_PAL: return GetStockObject(DEFAULT_PALETTE);
        default: return nullptr;
        }
    });
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    // std::exchange stores the new value and returns the old one. The other colour and mode
    // setters that use it work the same way, and since the value lives in the state, SaveDC and
    // RestoreDC cover it.
    return WithDC(hdc, CLR_INVALID, [color](CDeviceContext& dc) { return std::exchange(dc.State().crText, color); });
}

COLORREF WINAPI GetTextColor(HDC hdc)
{
    return WithDC(hdc, CLR_INVALID, [](CDeviceContext& dc) { return dc.State().crText; });
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    return WithDC(hdc, CLR_INVALID, [color](CDeviceContext& dc) { return std::exchange(dc.State().crBk, color); });
}

COLORREF WINAPI GetBkColor(HDC hdc)
{
    return WithDC(hdc, CLR_INVALID, [](CDeviceContext& dc) { return dc.State().crBk; });
}

COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color)
{
    // Has an effect only while the stock DC brush is selected: BrushColor then returns this colour
    // instead of the brush's own. SetDCPenColor and PenColor pair up in the same way.
    return WithDC(hdc, CLR_INVALID, [color](CDeviceContext& dc) { return std::exchange(dc.State().crDcBrush, color); });
}

COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color)
{
    return WithDC(hdc, CLR_INVALID, [color](CDeviceContext& dc) { return std::exchange(dc.State().crDcPen, color); });
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    // Checked before the DC is looked up, so a bad mode changes nothing. Both valid modes are
    // nonzero, which keeps 0 free as the failure result.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDC(hdc, 0, [mode](CDeviceContext& dc) { return std::exchange(dc.State().nBkMode, mode); });
}

int WINAPI GetBkMode(HDC hdc)
{
    return WithDC(hdc, 0, [](CDeviceContext& dc) { return dc.State().nBkMode; });
}

int WINAPI SetROP2(HDC hdc, int mode)
{
    // The raster operation codes run from 1 to 16 without gaps, so a range check covers them.
    if (mode < R2_BLACK || mode > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDC(hdc, 0, [mode](CDeviceContext& dc) { return std::exchange(dc.State().nRop2, mode); });
}

int WINAPI GetROP2(HDC hdc)
{
    return WithDC(hdc, 0, [](CDeviceContext& dc) { return dc.State().nRop2; });
}

int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    // The four stretch modes are the consecutive values 1 to 4.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDC(hdc, 0, [mode](CDeviceContext& dc) { return std::exchange(dc.State().nStretchMode, mode); });
}

int WINAPI GetStretchBltMode(HDC hdc)
{
    return WithDC(hdc, 0, [](CDeviceContext& dc) { return dc.State().nStretchMode; });
}

int WINAPI SetMapMode(HDC hdc, int mode)
{
    // Only the pixel mapping exists; the system draws in pixels throughout.
    if (mode != MM_TEXT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The previous mode can only have been MM_TEXT, so nothing is stored; the lookup still rejects
    // a bad handle.
    return WithDC(hdc, 0, [](CDeviceContext&) { return MM_TEXT; });
}

int WINAPI GetMapMode(HDC hdc)
{
    return WithDC(hdc, 0, [](CDeviceContext&) { return MM_TEXT; });
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPoint(hdc, &CDeviceContext::CState::ptBrushOrg, x, y, previous, FALSE);
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPoint(hdc, &CDeviceContext::CState::ptViewportOrg, x, y, previous, FALSE);
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    return SetPoint(hdc, &CDeviceContext::CState::ptViewportOrg, dx, dy, previous, TRUE);
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT origin)
{
    return GetPoint(hdc, &CDeviceContext::CState::ptViewportOrg, origin);
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetPoint(hdc, &CDeviceContext::CState::ptWindowOrg, x, y, previous, FALSE);
}

BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    return SetPoint(hdc, &CDeviceContext::CState::ptWindowOrg, dx, dy, previous, TRUE);
}

BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT origin)
{
    return GetPoint(hdc, &CDeviceContext::CState::ptWindowOrg, origin);
}

// Converts the points in place. The results are device coordinates: the origin of a surface DC is
// not added, as it would be by LogicalToBitmap. With a count of zero or less a valid DC still
// answers TRUE.
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count)
{
    return WithDC(hdc, FALSE, [&](CDeviceContext& dc) {
        for (int i = 0; i < count; ++i)
            points[i] = dc.LogicalToDevice(points[i]);
        return TRUE;
    });
}

// Undoes LPtoDP, except for points that were cut off at the coordinate limit, which do not map
// back.
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count)
{
    return WithDC(hdc, FALSE, [&](CDeviceContext& dc) {
        for (int i = 0; i < count; ++i)
            points[i] = dc.DeviceToLogical(points[i]);
        return TRUE;
    });
}

} // extern "C"
