/*
 * Keeps the drawing state of a DC and works out where its drawing lands. Each DC starts with four
 * default or given objects in its state, and every state it holds, current or saved, counts as one
 * selection of each of its objects; Attach and Detach must therefore stay paired as states are
 * saved, restored and released. A bitmap that is not a stock one also records the memory DC it was
 * selected into, which keeps it out of others. The visible area is computed on demand and cached
 * until the bitmap or the clip region changes.
 */
#include "DeviceContext.h"

#include "StockObjects.h"

#include <algorithm>

namespace platform::gdi {

CDeviceContext::CDeviceContext(DWORD dwType) : CGdiObject(dwType) {}

CDeviceContext::~CDeviceContext() { ReleaseObjects(); }

std::shared_ptr<CDeviceContext> CDeviceContext::CreateWith(DWORD dwType, std::shared_ptr<CBitmapObject> spBitmap)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<CDeviceContext> spDC(new CDeviceContext(dwType));
    CStockObjects& stock = CStockObjects::Instance();
    spDC->m_state.spBitmap = std::move(spBitmap);
    spDC->m_state.spPen = stock.DefaultPen();
    spDC->m_state.spBrush = stock.DefaultBrush();
    spDC->m_state.spFont = std::static_pointer_cast<CFontObject>(stock.DefaultFont());
    // Attach dereferences all four pointers, so it has to come after the last slot is filled.
    spDC->Attach(spDC->m_state);
    return spDC;
}

std::shared_ptr<CDeviceContext> CDeviceContext::CreateMemory()
{
    return CreateWith(OBJ_MEMDC, CStockObjects::Instance().DefaultBitmap());
}

std::shared_ptr<CDeviceContext> CDeviceContext::CreateSurface(std::shared_ptr<CBitmapObject> spSurface, POINT origin,
                                                              std::optional<CRegionData> clip)
{
    auto spDC = CreateWith(OBJ_DC, std::move(spSurface));
    spDC->m_bSurface = TRUE;
    spDC->m_ptSurfaceOrigin = origin;
    spDC->m_surfaceClip = std::move(clip);
    return spDC;
}

void CDeviceContext::Attach(CState& state)
{
    state.spBitmap->AddSelection();
    state.spPen->AddSelection();
    state.spBrush->AddSelection();
    state.spFont->AddSelection();
}

void CDeviceContext::Detach(CState& state)
{
    state.spBitmap->RemoveSelection();
    state.spPen->RemoveSelection();
    state.spBrush->RemoveSelection();
    state.spFont->RemoveSelection();
}

// Puts the object into the slot its type names and returns the handle of the one it replaces.
HGDIOBJ CDeviceContext::Select(const std::shared_ptr<CGdiObject>& spObject)
{
    auto swap = [&spObject](auto& spSlot) -> HGDIOBJ {
        using T = typename std::decay_t<decltype(spSlot)>::element_type;
        // The cast is unchecked; it relies on the switch below picking the slot by the object's
        // own type.
        auto spNew = std::static_pointer_cast<T>(spObject);
        HGDIOBJ hPrevious = spSlot->Handle();
        // Dropping the old selection before adding the new one also keeps the count right when the
        // same object is selected again.
        spSlot->RemoveSelection();
        spSlot = std::move(spNew);
        spSlot->AddSelection();
        return hPrevious;
    };
    switch (spObject->Type()) {
    case OBJ_PEN: return swap(m_state.spPen);
    case OBJ_BRUSH: return swap(m_state.spBrush);
    case OBJ_FONT: return swap(m_state.spFont);
    case OBJ_BITMAP: {
        auto spBitmap = std::static_pointer_cast<CBitmapObject>(spObject);
        if (m_bSurface)
            return nullptr;
        // Stock bitmaps are exempt from the one-DC rule, since each new memory DC starts with the
        // same default one.
        const BOOL bShareable = spBitmap->IsStock();
        if (!bShareable && spBitmap->OwnerDC() && spBitmap->OwnerDC() != Handle())
            return nullptr; // a bitmap is selected into one DC at a time
        // The old bitmap is given up before the new one is claimed. In the other order, selecting
        // the current bitmap again would leave it without an owner.
        if (!m_state.spBitmap->IsStock())
            m_state.spBitmap->SetOwnerDC(nullptr);
        HGDIOBJ hPrevious = swap(m_state.spBitmap);
        if (!bShareable)
            spBitmap->SetOwnerDC(static_cast<HDC>(Handle()));
        // The new bitmap may differ in size, and the visible area is bounded by it.
        m_cachedVisible.reset();
        return hPrevious;
    }
    default: return nullptr;
    }
}

int CDeviceContext::Save()
{
    m_vecSaved.push_back(m_state);
    // The saved copy counts as a selection of its own, so its objects remain selected even after
    // the current state moves on to others.
    Attach(m_vecSaved.back());
    return static_cast<int>(m_vecSaved.size());
}

BOOL CDeviceContext::Restore(int nSaved)
{
    // Negative: relative to the newest saved state (-1 is the newest).
    const int nCount = static_cast<int>(m_vecSaved.size());
    // With three saved states, 1 gives index 0 and -1 gives index 2, while 0 and -4 both give -1
    // and are refused.
    const int nIndex = nSaved < 0 ? nCount + nSaved : nSaved - 1;
    if (nIndex < 0 || nIndex >= nCount)
        return FALSE;
    // A copy, because the saved entry is dropped below and the bitmap may have to be replaced
    // first.
    CState restored = m_vecSaved[nIndex];
    // The saved bitmap may be in another DC by now; then the current one stays.
    auto& spSavedBitmap = restored.spBitmap;
    if (spSavedBitmap != m_state.spBitmap && !spSavedBitmap->IsStock() && spSavedBitmap->OwnerDC() &&
        spSavedBitmap->OwnerDC() != Handle())
        spSavedBitmap = m_state.spBitmap;
    if (m_state.spBitmap != spSavedBitmap) {
        if (!m_state.spBitmap->IsStock())
            m_state.spBitmap->SetOwnerDC(nullptr);
        if (!spSavedBitmap->IsStock())
            spSavedBitmap->SetOwnerDC(static_cast<HDC>(Handle()));
    }
    // The restored state and all newer ones go. Detach runs on the stored entries, not on the copy
    // with its possibly replaced bitmap, so it undoes exactly what Save attached.
    for (int i = nCount - 1; i >= nIndex; --i)
        Detach(m_vecSaved[i]);
    m_vecSaved.resize(nIndex);
    Detach(m_state);
    m_state = std::move(restored);
    Attach(m_state);
    m_cachedVisible.reset();
    return TRUE;
}

void CDeviceContext::ReleaseObjects()
{
    // Already released: the last line here leaves the pointers null, and the destructor calls this
    // again after DeleteDC.
    if (!m_state.spBitmap)
        return;
    for (CState& state : m_vecSaved)
        Detach(state);
    m_vecSaved.clear();
    // A surface DC does not record itself as owner, so the bitmap may belong to another DC, whose
    // claim must stay.
    if (!m_state.spBitmap->IsStock() && m_state.spBitmap->OwnerDC() == Handle())
        m_state.spBitmap->SetOwnerDC(nullptr);
    Detach(m_state);
    m_state = CState();
}

POINT CDeviceContext::LogicalToDevice(POINT pt) const
{
    // The sum is done in 64 bits and then clamped, so extreme origins cannot overflow. With window
    // origin 4 and viewport origin 100, x = 10 becomes 106.
    return POINT{ClampCoordinate(LONGLONG(pt.x) - m_state.ptWindowOrg.x + m_state.ptViewportOrg.x),
                 ClampCoordinate(LONGLONG(pt.y) - m_state.ptWindowOrg.y + m_state.ptViewportOrg.y)};
}

POINT CDeviceContext::DeviceToLogical(POINT pt) const
{
    return POINT{ClampCoordinate(LONGLONG(pt.x) + m_state.ptWindowOrg.x - m_state.ptViewportOrg.x),
                 ClampCoordinate(LONGLONG(pt.y) + m_state.ptWindowOrg.y - m_state.ptViewportOrg.y)};
}

POINT CDeviceContext::LogicalToBitmap(POINT pt) const
{
    POINT device = LogicalToDevice(pt);
    return POINT{ClampCoordinate(LONGLONG(device.x) + m_ptSurfaceOrigin.x),
                 ClampCoordinate(LONGLONG(device.y) + m_ptSurfaceOrigin.y)};
}

// Mapping only shifts, never scales or flips, so two corners are enough and right and bottom stay
// exclusive.
RECT CDeviceContext::LogicalToBitmap(const RECT& rc) const
{
    POINT topLeft = LogicalToBitmap(POINT{rc.left, rc.top});
    POINT bottomRight = LogicalToBitmap(POINT{rc.right, rc.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CDeviceContext::SetClip(std::optional<CRegionData> clip)
{
    // Clip changes have to come through here; writing the clip through State() would leave the
    // cached area stale.
    m_state.clip = std::move(clip);
    m_cachedVisible.reset();
}

CRegionData CDeviceContext::DeviceBounds() const
{
    CRegionData bounds(RECT{0, 0, Bitmap().Width(), Bitmap().Height()});
    if (m_surfaceClip)
        bounds = CRegionData::Combine(bounds, *m_surfaceClip, CRegionData::Operation::And);
    // Up to here the area is in bitmap coordinates. A 100 x 50 bitmap with its origin at (20, 10)
    // becomes -20 to 80 by -10 to 40 in device coordinates.
    bounds.Offset(-m_ptSurfaceOrigin.x, -m_ptSurfaceOrigin.y);
    return bounds;
}

// The returned reference holds until the cache is next reset. An empty list is a valid cached
// answer, which is why the cache is an optional.
const std::vector<RECT>& CDeviceContext::VisibleRects()
{
    if (m_cachedVisible)
        return *m_cachedVisible;
    CRegionData visible = DeviceBounds();
    if (m_state.clip)
        visible = CRegionData::Combine(visible, *m_state.clip, CRegionData::Operation::And);
    // The clip region is in device coordinates, so the intersection comes first and the shift to
    // bitmap coordinates last.
    visible.Offset(m_ptSurfaceOrigin.x, m_ptSurfaceOrigin.y);
    m_cachedVisible = visible.Rects();
    return *m_cachedVisible;
}

COLORREF CDeviceContext::PenColor() const
{
    // The stock DC pen is recognised by identity; its colour belongs to the DC, not to the shared
    // pen object.
    if (CStockObjects::Instance().IsDcPen(m_state.spPen.get()))
        return m_state.crDcPen;
    return m_state.spPen->Color();
}

COLORREF CDeviceContext::BrushColor() const
{
    if (CStockObjects::Instance().IsDcBrush(m_state.spBrush.get()))
        return m_state.crDcBrush;
    return m_state.spBrush->Color();
}

std::shared_ptr<CDeviceContext> LookupDC(HDC hdc) { return LookupObjectAs<CDeviceContext>(hdc); }

} // namespace platform::gdi
