/*
 * Collects what needs repainting on the windows themselves, as an update region in client
 * coordinates plus flags for frame, background and internal paint, and turns it into WM_PAINT when
 * a thread asks for one. Take finds the next such window, DispatchPaint sends the messages, and
 * BeginPaint moves the pending region into the clip of a screen DC. Every DC made here is recorded
 * in m_dcs, and ReleaseDC reports its area as screen damage. Window procedures run in the middle
 * of several methods, so state is cleared before they are called and windows are checked
 * afterwards.
 */
#include "painting/CPaintScheduler.h"

#include "messages/CMessageQueue.h"

#include "messages/CMessagePump.h"
#include "painting/CScreenSurface.h"
#include "window/CWindowManager.h"
#include "painting/VisibleRegion.h"

#include <platform/gdi_surface.h>

#include <functional>

namespace platform::user {

namespace {

// A window has a frame when its client rectangle differs from its window rectangle on some side.
// Empty windows count as frameless.
bool HasFrame(const CWindow& window)
{
    const RECT local = window.WindowRectLocal();
    const RECT& w = window.m_rcWindow;
    const RECT& c = window.m_rcClient;
    return !IsRectEmpty(&local) && (c.left != w.left || c.top != w.top || c.right != w.right || c.bottom != w.bottom);
}

// A window of another thread is painted when that thread reads its queue:
// wake it, for it may be asleep with nothing else to do.
void WakeOwner(const CWindow& window)
{
    if (window.m_dwThreadId == CurrentThreadId())
        return;
    if (auto queue = CMessageQueue::ForThread(window.m_dwThreadId))
        queue->Wake();
}

bool IncludesChildren(const CWindow& window, CPaintScheduler::EChildren children)
{
    if (children == CPaintScheduler::CHILDREN_ALL)
        return true;
    if (children == CPaintScheduler::CHILDREN_NONE)
        return false;
    // By default WS_CLIPCHILDREN keeps an update from the children; the desktop passes it on
    // regardless.
    return !(window.m_dwStyle & WS_CLIPCHILDREN) || window.IsDesktop();
}

} // namespace

CPaintScheduler& CPaintScheduler::Instance()
{
    static CPaintScheduler scheduler;
    return scheduler;
}

// Adds the region, cut to the client area, to the window's pending update and passes it down the
// tree in each child's coordinates. A null region means the whole client area. Windows not shown
// on screen collect nothing, nor do their children through this call.
void CPaintScheduler::Invalidate(CWindow& window, HRGN clientRegion, bool erase, EChildren children)
{
    if (!window.IsAlive() && !window.IsDesktop())
        return;
    if (!window.IsShownOnScreen())
        return;
    NoteNewPaint();
    const RECT client = window.ClientRectLocal();
    CRegion added(client);
    if (clientRegion)
        CombineRgn(added.Get(), added.Get(), clientRegion, RGN_AND);
    if (!added.IsEmpty()) {
        if (!window.m_hrgnUpdate)
            window.m_hrgnUpdate = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(window.m_hrgnUpdate, window.m_hrgnUpdate, added.Get(), RGN_OR);
        // The flag is set but not cleared here: a later call without `erase` must not cancel an
        // erase that is still due.
        if (erase)
            window.m_bEraseNeeded = true;
        WakeOwner(window);
    }
    if (!IncludesChildren(window, children))
        return;
    // CHILDREN_ALL holds for the whole subtree; otherwise each level decides again by its own
    // style.
    const EChildren below = children == CHILDREN_ALL ? CHILDREN_ALL : CHILDREN_BY_STYLE;
    for (CWindow* child : window.m_apChildren) {
        if (!child->IsAlive() || !(child->m_dwStyle & WS_VISIBLE))
            continue;
        // The area in the child's own coordinates, frame included.
        CRegion part;
        CombineRgn(part.Get(), added.Get(), nullptr, RGN_COPY);
        // Child rectangles are in the parent's client coordinates. For a child at (10,20) with its
        // client area at (13,23), the parent's area (0,0,50,50) becomes (-10,-20,40,30) here and
        // (-13,-23,37,27) after the second shift below.
        OffsetRgn(part.Get(), -child->m_rcWindow.left, -child->m_rcWindow.top);
        RECT windowLocal = child->WindowRectLocal();
        if (!RectInRegion(part.Get(), &windowLocal))
            continue;
        // The frame is marked whole as soon as the area touches the child anywhere, since no
        // region is kept for it.
        if (HasFrame(*child))
            child->m_bFrameNeeded = true;
        OffsetRgn(part.Get(), child->m_rcWindow.left - child->m_rcClient.left,
                  child->m_rcWindow.top - child->m_rcClient.top);
        Invalidate(*child, part.Get(), erase, below);
    }
}

void CPaintScheduler::InvalidateRect(CWindow& window, const RECT* clientRect, bool erase, EChildren children)
{
    if (!clientRect) {
        Invalidate(window, nullptr, erase, children);
        return;
    }
    CRegion region(*clientRect);
    Invalidate(window, region.Get(), erase, children);
}

void CPaintScheduler::InvalidateFrame(CWindow& window)
{
    if (window.IsShownOnScreen() && HasFrame(window)) {
        window.m_bFrameNeeded = true;
        WakeOwner(window);
        NoteNewPaint();
    }
}

void CPaintScheduler::SetInternalPaint(CWindow& window)
{
    window.m_bInternalPaint = true;
    WakeOwner(window);
    NoteNewPaint();
}

// Removes a region, or everything for null, from the pending update. m_bFrameNeeded is left alone.
// Internal paint is dropped just for a null region, since it is not tied to an area.
void CPaintScheduler::Validate(CWindow& window, HRGN clientRegion, EChildren children)
{
    if (window.m_hrgnUpdate) {
        if (clientRegion)
            CombineRgn(window.m_hrgnUpdate, window.m_hrgnUpdate, clientRegion, RGN_DIFF);
        RECT box{};
        // An update region that has become empty is deleted, not kept: NeedsPaint takes the mere
        // presence of the handle as a request to paint. The erase flag goes with it, having
        // nothing left to apply to.
        if (!clientRegion || GetRgnBox(window.m_hrgnUpdate, &box) == NULLREGION) {
            DeleteObject(window.m_hrgnUpdate);
            window.m_hrgnUpdate = nullptr;
            window.m_bEraseNeeded = false;
        }
    }
    if (!clientRegion)
        window.m_bInternalPaint = false;
    if (children != CHILDREN_ALL)
        return;
    for (CWindow* child : window.m_apChildren) {
        if (!clientRegion) {
            Validate(*child, nullptr, CHILDREN_ALL);
            continue;
        }
        CRegion part;
        CombineRgn(part.Get(), clientRegion, nullptr, RGN_COPY);
        // Moves the region from the parent's client coordinates into the child's.
        OffsetRgn(part.Get(), -child->m_rcClient.left, -child->m_rcClient.top);
        Validate(*child, part.Get(), CHILDREN_ALL);
    }
}

void CPaintScheduler::InvalidateScreenArea(const RECT& screenRect)
{
    CWindow& desktop = CWindowManager::Instance().Desktop();
    InvalidateRect(desktop, &screenRect, true, CHILDREN_ALL);
    desktop.m_bEraseNeeded = true;
}

// The update state of a locked window and its descendants is kept, just not reported, so painting
// can go on from it after the unlock.
bool CPaintScheduler::NeedsPaint(const CWindow& window) const
{
    if (m_hLocked) {
        for (const CWindow* step = &window; step; step = step->m_pParent) {
            if (step->m_hWnd == m_hLocked)
                return false;   // held until LockWindowUpdate(NULL)
        }
    }
    return window.m_hrgnUpdate || window.m_bFrameNeeded || window.m_bInternalPaint;
}

namespace {

// Offers the visible children of `window` to `f` in paint order, parents
// having come before: siblings from the bottom of the Z order up,
// transparent ones (WS_EX_TRANSPARENT) after all the others, since what is
// painted later lies on top of what it overlaps. Stops at the first
// message `f` answers.
template <typename F>
std::optional<MSG> ForChildrenInPaintOrder(const CWindow& window, const F& f)
{
    for (const bool transparent : {false, true}) {
        for (auto it = window.m_apChildren.rbegin(); it != window.m_apChildren.rend(); ++it) {
            const CWindow* child = *it;
            if (!child->IsAlive() || !(child->m_dwStyle & WS_VISIBLE))
                continue;   // hidden windows have nothing to paint
            if (((child->m_dwExStyle & WS_EX_TRANSPARENT) != 0) != transparent)
                continue;
            if (auto msg = f(*child))
                return msg;
        }
    }
    return std::nullopt;
}

// The first window in paint order below and including `window` that
// `offer` takes.
template <typename Offer>
std::optional<MSG> WalkTree(const CWindow& window, const Offer& offer)
{
    if (auto msg = offer(window))
        return msg;
    return ForChildrenInPaintOrder(window, [&](const CWindow& child) { return WalkTree(child, offer); });
}

// The same walk resumed at `from`: its own tree, then everything that comes
// after it in the order of the whole tree.
template <typename Offer>
std::optional<MSG> WalkOnFrom(const CWindow& from, const Offer& offer)
{
    if (auto msg = WalkTree(from, offer))
        return msg;
    // Climbs from `from` to the root, visiting at each level the siblings that follow in paint
    // order. The ancestors themselves are not offered again, as parents come before their
    // children. If the desktop holds B below A and the walk resumes at a child of B, the rest of
    // B's children come next, then A.
    for (const CWindow* step = &from; step->m_pParent; step = step->m_pParent) {
        bool after = false;
        auto msg = ForChildrenInPaintOrder(*step->m_pParent, [&](const CWindow& sibling) -> std::optional<MSG> {
            if (after)
                return WalkTree(sibling, offer);
            // `step` has to turn up among its siblings for the later ones to be visited, and
            // hidden windows are skipped. Take therefore resumes just at a window that is shown on
            // screen.
            after = &sibling == step;
            return std::nullopt;
        });
        if (msg)
            return msg;
    }
    return std::nullopt;
}

// Where this thread's last walk found a window. Every window before it in
// paint order needed no paint then and needs none while nothing new has
// asked for a paint (the epoch), so the next walk of a repaint goes on from
// there instead of passing them all again.
struct CWalkResume {
    uint64_t epoch = 0;
    DWORD threadId = 0;
    HWND filter = nullptr;
    // A handle, not a pointer: if the window has been destroyed since, the lookup fails and the
    // walk starts at the top.
    HWND window = nullptr;
};
thread_local CWalkResume t_resume;

} // namespace

// Returns a WM_PAINT for the first window that needs painting, belongs to the thread and passes
// the filter. Nothing is cleared, so the same window is returned again until it is painted or
// validated.
std::optional<MSG> CPaintScheduler::Take(DWORD threadId, HWND filter)
{
    CWindowManager& manager = CWindowManager::Instance();
    auto offer = [&](const CWindow& window) -> std::optional<MSG> {
        if (!NeedsPaint(window))
            return std::nullopt;
        // Windows with thread id 0 may be painted by whichever thread asks.
        if (window.m_dwThreadId && window.m_dwThreadId != threadId)
            return std::nullopt;
        if (filter && filter != window.m_hWnd && !IsChild(filter, window.m_hWnd))
            return std::nullopt;
        MSG msg{};
        msg.hwnd = window.m_hWnd;
        msg.message = WM_PAINT;
        msg.time = GetTickCount();
        return msg;
    };
    const uint64_t epoch = m_uPaintEpoch;
    std::optional<MSG> msg;
    // All four values must match. Another filter or thread would accept windows that the earlier
    // walk passed over.
    if (t_resume.window && t_resume.epoch == epoch && t_resume.threadId == threadId && t_resume.filter == filter) {
        std::shared_ptr<CWindow> from = manager.Find(t_resume.window);
        if (from && from->IsShownOnScreen())
            msg = WalkOnFrom(*from, offer);
    }
    // Only a walk from the top may find that nothing needs painting: the
    // tree may have changed its order since the resume point was taken.
    if (!msg)
        msg = WalkTree(manager.Desktop(), offer);
    // The epoch read before the walk is stored: a request that arrives during the walk makes the
    // next call start from the top.
    t_resume = msg ? CWalkResume{epoch, threadId, filter, msg->hwnd} : CWalkResume{};
    return msg;
}

// Paints the frame first, then the client area. The window is checked by handle after each
// message, since its procedure may have destroyed it.
LRESULT CPaintScheduler::DispatchPaint(CWindow& window)
{
    const HWND handle = window.m_hWnd;
    if (window.m_bFrameNeeded) {
        // Cleared before the message is sent, so a frame invalidated while it is being drawn is
        // painted again.
        window.m_bFrameNeeded = false;
        CMessagePump::Send(window, WM_NCPAINT, 1, 0);
    }
    if (!IsWindow(handle))
        return 0;
    LRESULT result = 0;
    // BeginPaint raises this counter; comparing it afterwards shows whether the procedure called
    // BeginPaint at all.
    const unsigned paintsBefore = window.m_nBeginPaints;
    if (window.m_hrgnUpdate || window.m_bInternalPaint)
        result = CMessagePump::Send(window, WM_PAINT, 0, 0);
    // Only a procedure that never called BeginPaint is validated here, so
    // what it invalidated while painting still gets painted.
    if (IsWindow(handle) && window.m_nBeginPaints == paintsBefore)
        Validate(window, nullptr, CHILDREN_NONE);
    return result;
}

void CPaintScheduler::UpdateNow(CWindow& window, bool children)
{
    const HWND handle = window.m_hWnd;
    if (NeedsPaint(window))
        DispatchPaint(window);
    if (!children || !IsWindow(handle))
        return;
    // The child handles are copied before any child paints, because a procedure may change the
    // child list. Children destroyed meanwhile are no longer found and are skipped.
    std::vector<HWND> handles;
    for (CWindow* child : window.m_apChildren)
        handles.push_back(child->m_hWnd);
    for (HWND child : handles) {
        if (std::shared_ptr<CWindow> found = CWindowManager::Instance().Find(child))
            UpdateNow(*found, true);
    }
}

// Creates a DC on the shared screen bitmap. `screenClip` is in screen coordinates, and its
// bounding box is stored because ReleaseDC needs it for the damage report.
HDC CPaintScheduler::MakeDC(HWND owner, POINT origin, HRGN screenClip)
{
    HDC dc = platform::gdi::CreateSurfaceDC(CScreenSurface::Instance().Bitmap(), origin, screenClip);
    if (!dc)
        return nullptr;
    RECT box{};
    GetRgnBox(screenClip, &box);
    m_dcs[dc] = CDCRecord{owner, box};
    return dc;
}

HDC CPaintScheduler::BeginPaint(CWindow& window, PAINTSTRUCT& paint)
{
    paint = PAINTSTRUCT{};
    if (window.m_bFrameNeeded) {
        window.m_bFrameNeeded = false;
        CMessagePump::Send(window, WM_NCPAINT, 1, 0);
        if (!window.IsAlive() && !window.IsDesktop())
            return nullptr;
    }
    // The update region and the erase flag are copied before Validate clears them. Validating
    // before the background is erased means that anything invalidated from here on starts a new
    // region and leads to another WM_PAINT.
    CRegion update;
    if (window.m_hrgnUpdate)
        CombineRgn(update.Get(), window.m_hrgnUpdate, nullptr, RGN_COPY);
    const bool erase = window.m_bEraseNeeded;
    Validate(window, nullptr, CHILDREN_NONE);
    window.m_bInPaint = true;
    ++window.m_nBeginPaints;

    CRegion clip(ComputeVisibleRegion(window, ERegionArea::Client, (window.m_dwStyle & WS_CLIPCHILDREN) != 0, m_hLocked));
    const POINT origin = window.ClientOriginOnScreen();
    CRegion updateOnScreen;
    // The update region is in client coordinates and the visible one in screen coordinates. A
    // shifted copy is used for the clip, so `update` still yields rcPaint in client coordinates.
    CombineRgn(updateOnScreen.Get(), update.Get(), nullptr, RGN_COPY);
    OffsetRgn(updateOnScreen.Get(), origin.x, origin.y);
    CombineRgn(clip.Get(), clip.Get(), updateOnScreen.Get(), RGN_AND);

    paint.hdc = MakeDC(window.m_hWnd, origin, clip.Get());
    GetRgnBox(update.Get(), &paint.rcPaint);
    // fErase: the background still needs erasing (asked for, and
    // WM_ERASEBKGND did not do it).
    paint.fErase = erase ? TRUE : FALSE;
    if (erase && paint.hdc)
        paint.fErase = CMessagePump::Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint.hdc), 0) ? FALSE : TRUE;
    return paint.hdc;
}

// Ignores a DC that is not recorded. The window is looked up by handle, as it may have been
// destroyed while painting; the DC is released either way.
void CPaintScheduler::EndPaint(const PAINTSTRUCT& paint)
{
    auto found = m_dcs.find(paint.hdc);
    if (found == m_dcs.end())
        return;
    if (std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(found->second.m_hWnd))
        window->m_bInPaint = false;
    ReleaseDC(paint.hdc);
}

// Without a window this gives a DC for the desktop that clips neither children nor a locked
// window. For a window, its WS_CLIPCHILDREN style clips the children even if the flag is absent.
HDC CPaintScheduler::GetDC(CWindow* window, HRGN extraClip, DWORD flags)
{
    CWindowManager& manager = CWindowManager::Instance();
    CWindow& target = window ? *window : manager.Desktop();
    const bool whole = (flags & DCX_WINDOW) != 0;
    const bool clipChildren = (flags & DCX_CLIPCHILDREN) || (!window ? false : (target.m_dwStyle & WS_CLIPCHILDREN));
    CRegion clip(ComputeVisibleRegion(target, whole ? ERegionArea::Window : ERegionArea::Client,
                                      window ? clipChildren : false, window ? m_hLocked : nullptr));
    const RECT windowRect = target.WindowRectOnScreen();
    const POINT origin = whole ? POINT{windowRect.left, windowRect.top} : target.ClientOriginOnScreen();
    // The extra region is taken relative to the DC's origin and shifted on a copy, so the caller's
    // handle keeps its contents. If both flags are given, intersecting wins.
    if (extraClip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        CRegion extra;
        CombineRgn(extra.Get(), extraClip, nullptr, RGN_COPY);
        OffsetRgn(extra.Get(), origin.x, origin.y);
        CombineRgn(clip.Get(), clip.Get(), extra.Get(), (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    }
    return MakeDC(target.m_hWnd, origin, clip.Get());
}

// What was drawn is not tracked, so the box around the whole clip is reported as damage. Until the
// DC is released, its drawing is not reported from here. Returns 0 for a DC not made here or
// already released.
int CPaintScheduler::ReleaseDC(HDC dc)
{
    auto found = m_dcs.find(dc);
    if (found == m_dcs.end())
        return 0;
    CScreenSurface::Instance().AddDamage(found->second.m_rcScreenBox);
    m_dcs.erase(found);
    DeleteDC(dc);
    return 1;
}

HWND CPaintScheduler::WindowFromDC(HDC dc) const
{
    auto found = m_dcs.find(dc);
    return found == m_dcs.end() ? nullptr : found->second.m_hWnd;
}

// A null handle unlocks and invalidates the formerly locked window with its frame and all
// children, so that what was held back gets drawn. Locking the same window twice succeeds and does
// not nest: one unlock ends it.
BOOL CPaintScheduler::LockWindowUpdate(HWND handle)
{
    if (!handle) {
        const HWND previous = m_hLocked;
        m_hLocked = nullptr;
        if (std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(previous)) {
            InvalidateRect(*window, nullptr, true, CHILDREN_ALL);
            InvalidateFrame(*window);
        }
        return TRUE;
    }
    if (m_hLocked && m_hLocked != handle)
        return FALSE;   // one window at a time
    if (!CWindowManager::Instance().FindOrFail(handle))
        return FALSE;
    m_hLocked = handle;
    return TRUE;
}

// Fills `out` in both cases; it must be an existing region. The result tells whether an update is
// pending.
bool CPaintScheduler::CopyUpdateRegion(const CWindow& window, HRGN out) const
{
    if (!window.m_hrgnUpdate) {
        SetRectRgn(out, 0, 0, 0, 0);
        return false;
    }
    CombineRgn(out, window.m_hrgnUpdate, nullptr, RGN_COPY);
    return true;
}

} // namespace platform::user
