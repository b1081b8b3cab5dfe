#include "painting/VisibleRegion.h"

#include "window/CWindowManager.h"

namespace platform::user {

namespace {

// Combines the region with one rectangle through a scratch region of the
// thread's own, so that a window's many cuts create no GDI objects.
struct CScratchRegion {
    HRGN m_hRegion = CreateRectRgn(0, 0, 0, 0);
    ~CScratchRegion() { DeleteObject(m_hRegion); }
};

void CombineWithRect(HRGN region, const RECT& rect, int mode)
{
    thread_local CScratchRegion t_scratch;
    SetRectRgn(t_scratch.m_hRegion, rect.left, rect.top, rect.right, rect.bottom);
    CombineRgn(region, region, t_scratch.m_hRegion, mode);
}

void Subtract(HRGN region, const RECT& rect) { CombineWithRect(region, rect, RGN_DIFF); }

void Intersect(HRGN region, const RECT& rect) { CombineWithRect(region, rect, RGN_AND); }

bool Covers(const CWindow& sibling)
{
    return sibling.IsAlive() && (sibling.m_dwStyle & WS_VISIBLE) && !sibling.m_bMinimized
        && !(sibling.m_dwExStyle & WS_EX_TRANSPARENT);
}

// Cuts `rect` out of the region when it overlaps the region's bounding box;
// most siblings of a control lie elsewhere and cost nothing this way.
void SubtractIfOverlapping(HRGN region, const RECT& box, const RECT& rect)
{
    RECT overlap{};
    if (IntersectRect(&overlap, &box, &rect))
        Subtract(region, rect);
}

} // namespace

HRGN ComputeVisibleRegion(const CWindow& window, ERegionArea area, bool clipChildren, HWND lockedWindow)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!window.IsShownOnScreen() || window.m_bMinimized)
        return region;
    for (const CWindow* step = &window; step; step = step->m_pParent) {
        if (lockedWindow && step->m_hWnd == lockedWindow)
            return region;
    }
    const RECT start = area == ERegionArea::Client ? window.ClientRectOnScreen() : window.WindowRectOnScreen();
    SetRectRgn(region, start.left, start.top, start.right, start.bottom);
    const SIZE screen = CWindowManager::Instance().ScreenSize();
    Intersect(region, RECT{0, 0, screen.cx, screen.cy});

    for (const CWindow* step = &window; step && !step->IsDesktop(); step = step->m_pParent) {
        const CWindow* parent = step->m_pParent;
        if (!parent)
            break;
        if (!parent->IsDesktop())
            Intersect(region, parent->ClientRectOnScreen());
        RECT box{};
        if (GetRgnBox(region, &box) == NULLREGION)
            return region;
        // Top-level windows never overlap; a child without WS_CLIPSIBLINGS
        // draws over its siblings, as on the platform (a group box over the
        // controls it frames), and the paint order puts the upper ones last.
        if (step->IsChild() && !(step->m_dwStyle & WS_CLIPSIBLINGS))
            continue;
        for (const CWindow* sibling : parent->m_apChildren) {
            if (sibling == step)
                break;
            if (Covers(*sibling))
                SubtractIfOverlapping(region, box, sibling->WindowRectOnScreen());
        }
    }
    RECT box{};
    if (clipChildren && GetRgnBox(region, &box) != NULLREGION) {
        for (const CWindow* child : window.m_apChildren) {
            if (Covers(*child))
                SubtractIfOverlapping(region, box, child->WindowRectOnScreen());
        }
    }
    return region;
}

} // namespace platform::user
