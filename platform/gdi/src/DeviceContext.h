// A device context: where drawing goes (a bitmap), with what (pen, brush,
// font, colours, modes), where logical coordinates land and what is clipped.
//
// Coordinates pass through three spaces: logical (what callers give),
// device (logical - window origin + viewport origin; clip regions live
// here) and bitmap (device + the surface origin of a surface DC).
#pragma once

#include "BitmapObject.h"
#include "BrushObject.h"
#include "Coordinates.h"
#include "FontObject.h"
#include "GdiObject.h"
#include "PenObject.h"
#include "RegionData.h"

#include <wingdi.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

class CDeviceContext : public CGdiObject {
public:
    // Everything SaveDC keeps and RestoreDC brings back.
    struct CState {
        std::shared_ptr<CBitmapObject> spBitmap;
        std::shared_ptr<CPenObject> spPen;
        std::shared_ptr<CBrushObject> spBrush;
        std::shared_ptr<CFontObject> spFont;
        COLORREF crText = RGB(0, 0, 0);
        COLORREF crBk = RGB(255, 255, 255);
        COLORREF crDcBrush = RGB(255, 255, 255);
        COLORREF crDcPen = RGB(0, 0, 0);
        int nBkMode = OPAQUE;
        int nRop2 = R2_COPYPEN;
        int nStretchMode = BLACKONWHITE;
        int nPolyFillMode = ALTERNATE;
        UINT uTextAlign = TA_LEFT | TA_TOP;
        POINT ptCurrent{0, 0};
        POINT ptViewportOrg{0, 0};
        POINT ptWindowOrg{0, 0};
        POINT ptBrushOrg{0, 0};
        std::optional<CRegionData> clip; // device coordinates; none = no clipping
    };

    static std::shared_ptr<CDeviceContext> CreateMemory();
    // Draws into `spSurface` with device (0,0) at `origin`, limited to `clip`
    // (bitmap coordinates) when given. Its bitmap cannot be exchanged.
    static std::shared_ptr<CDeviceContext> CreateSurface(std::shared_ptr<CBitmapObject> spSurface, POINT origin,
                                                         std::optional<CRegionData> clip);
    ~CDeviceContext() override;

    BOOL IsSurface() const { return m_bSurface; }
    CState& State() { return m_state; }
    const CState& State() const { return m_state; }
    CBitmapObject& Bitmap() const { return *m_state.spBitmap; }

    // SelectObject: the previous object's handle; NULL when the object cannot
    // be selected here.
    HGDIOBJ Select(const std::shared_ptr<CGdiObject>& spObject);
    int Save();
    BOOL Restore(int nSaved);
    // Deselects everything, as DeleteDC must before the objects can go.
    void ReleaseObjects();

    POINT LogicalToDevice(POINT pt) const;
    POINT DeviceToLogical(POINT pt) const;
    POINT LogicalToBitmap(POINT pt) const;
    RECT LogicalToBitmap(const RECT& rc) const;
    POINT DeviceToBitmapOffset() const { return m_ptSurfaceOrigin; }

    // The clip region in device coordinates; changing it drops the cached
    // visible area.
    void SetClip(std::optional<CRegionData> clip);
    // The device area drawing may reach without a clip region: the bitmap,
    // or the surface clip.
    CRegionData DeviceBounds() const;
    // Where drawing lands, in bitmap coordinates: the bitmap, the surface
    // clip and the clip region together.
    const std::vector<RECT>& VisibleRects();

    COLORREF PenColor() const;
    COLORREF BrushColor() const;

private:
    explicit CDeviceContext(DWORD dwType);
    static std::shared_ptr<CDeviceContext> CreateWith(DWORD dwType, std::shared_ptr<CBitmapObject> spBitmap);
    void Attach(CState& state);
    void Detach(CState& state);

    CState m_state;
    std::vector<CState> m_vecSaved;
    BOOL m_bSurface = FALSE;
    POINT m_ptSurfaceOrigin{0, 0};
    std::optional<CRegionData> m_surfaceClip;
    std::optional<std::vector<RECT>> m_cachedVisible;
};

std::shared_ptr<CDeviceContext> LookupDC(HDC hdc);


} // namespace platform::gdi
