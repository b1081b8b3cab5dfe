// The painting calls: update regions, BeginPaint/EndPaint, window DCs.
#include "input/Caret.h"
#include "painting/CPaintScheduler.h"
#include "painting/CScreenSurface.h"
#include "window/CWindowManager.h"

using namespace platform::user;

namespace {

// Null stands for the desktop window; other handles are looked up, and the result is null when
// there is no such window. Callers for which null has no such meaning use FindOrFail directly.
std::shared_ptr<CWindow> TargetOrDesktop(HWND handle)
{
    if (!handle)
        return CWindowManager::Instance().Find(GetDesktopWindow());
    return CWindowManager::Instance().FindOrFail(handle);
}

} // namespace

extern "C" {

HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !paint)
        return nullptr;
    // The caret is hidden before the paint DC is handed out and comes back in EndPaint, so each
    // successful BeginPaint needs its EndPaint.
    caret::HideForPaint(handle);
    return CPaintScheduler::Instance().BeginPaint(*window, *paint);
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    // Some callers pass no window to EndPaint; the paint's DC names it.
    const HWND painted = handle ? handle : WindowFromDC(paint->hdc);
    // The window was looked up from the DC above, before this call, because the DC may no longer
    // be on record once the paint has ended.
    CPaintScheduler::Instance().EndPaint(*paint);
    caret::ShowAfterPaint(painted);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    std::shared_ptr<CWindow> window = TargetOrDesktop(handle);
    if (!window)
        return FALSE;
    // NULL invalidates every window, as the platform does.
    if (!handle) {
        // The desktop's client rectangle stands in for a missing `rect`, and a given one is taken
        // as screen coordinates. The erase flag has no effect on this path, since
        // InvalidateScreenArea takes none.
        RECT screen = window->ClientRectLocal();
        CPaintScheduler::Instance().InvalidateScreenArea(rect ? *rect : screen);
        return TRUE;
    }
    CPaintScheduler::Instance().InvalidateRect(*window, rect, erase != FALSE, CPaintScheduler::CHILDREN_BY_STYLE);
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND handle, HRGN region, BOOL erase)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    // A null region passes through and means the whole client area.
    CPaintScheduler::Instance().Invalidate(*window, region, erase != FALSE, CPaintScheduler::CHILDREN_BY_STYLE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND handle, const RECT* rect)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    // Null clears the window's whole update region. CHILDREN_NONE leaves the children's own update
    // regions as they are, here and in ValidateRgn.
    if (!rect) {
        CPaintScheduler::Instance().Validate(*window, nullptr, CPaintScheduler::CHILDREN_NONE);
        return TRUE;
    }
    // This region is deleted when the function returns, so the scheduler must not keep its handle.
    CRegion region(*rect);
    CPaintScheduler::Instance().Validate(*window, region.Get(), CPaintScheduler::CHILDREN_NONE);
    return TRUE;
}

BOOL WINAPI ValidateRgn(HWND handle, HRGN region)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    CPaintScheduler::Instance().Validate(*window, region, CPaintScheduler::CHILDREN_NONE);
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    CPaintScheduler::Instance().UpdateNow(*window, true);
    return TRUE;
}

// Applies the flags in a fixed order: invalidate, request an internal paint, validate, cancel
// pending requests, then paint. When opposite flags are combined, the later step wins, so
// RDW_NOINTERNALPAINT undoes RDW_INTERNALPAINT.
BOOL WINAPI RedrawWindow(HWND handle, const RECT* updateRect, HRGN updateRegion, UINT flags)
{
    std::shared_ptr<CWindow> window = TargetOrDesktop(handle);
    if (!window)
        return FALSE;
    CPaintScheduler& paint = CPaintScheduler::Instance();
    // RDW_ALLCHILDREN wins when both child flags are given.
    const CPaintScheduler::EChildren children = (flags & RDW_ALLCHILDREN) ? CPaintScheduler::CHILDREN_ALL
        : (flags & RDW_NOCHILDREN)                                         ? CPaintScheduler::CHILDREN_NONE
                                                                           : CPaintScheduler::CHILDREN_BY_STYLE;
    // Owns only the region built from `updateRect`; the caller's region is used as it is and not
    // deleted. A region takes precedence over a rectangle, and with neither `region` stays null,
    // meaning the whole client area.
    CRegion area;
    HRGN region = nullptr;
    if (updateRegion) {
        region = updateRegion;
    } else if (updateRect) {
        SetRectRgn(area.Get(), updateRect->left, updateRect->top, updateRect->right, updateRect->bottom);
        region = area.Get();
    }
    // RDW_FRAME counts only together with RDW_INVALIDATE.
    if (flags & RDW_INVALIDATE) {
        paint.Invalidate(*window, region, (flags & RDW_ERASE) != 0, children);
        if (flags & RDW_FRAME)
            paint.InvalidateFrame(*window);
    }
    if (flags & RDW_INTERNALPAINT)
        paint.SetInternalPaint(*window);
    // Validation reaches the children only when RDW_ALLCHILDREN asks for it; the by-style default,
    // which invalidation uses, becomes none here.
    if (flags & RDW_VALIDATE)
        paint.Validate(*window, region, children == CPaintScheduler::CHILDREN_ALL ? children : CPaintScheduler::CHILDREN_NONE);
    if (flags & RDW_NOINTERNALPAINT)
        window->m_bInternalPaint = false;
    if (flags & RDW_NOFRAME)
        window->m_bFrameNeeded = false;
    // Comes last so that it paints what the steps above left pending.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        paint.UpdateNow(*window, children != CPaintScheduler::CHILDREN_NONE);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    // Stays empty without an update region, so the caller then gets a zero rectangle and FALSE. It
    // is measured before the erase message is sent, so the answer describes the region as it was
    // on entry.
    RECT box{};
    if (window->m_hrgnUpdate)
        GetRgnBox(window->m_hrgnUpdate, &box);
    if (rect)
        *rect = box;
    // A zero reply means the window did not erase its background, so the flag stays set; another
    // reply clears it and the erase is not asked for again.
    if (erase && window->m_bEraseNeeded && window->m_hrgnUpdate) {
        HDC dc = CPaintScheduler::Instance().GetDC(window.get(), nullptr, 0);
        window->m_bEraseNeeded = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
        CPaintScheduler::Instance().ReleaseDC(dc);
    }
    return !IsRectEmpty(&box);
}

int WINAPI GetUpdateRgn(HWND handle, HRGN region, BOOL)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !region)
        return ERROR;
    CPaintScheduler::Instance().CopyUpdateRegion(*window, region);
    RECT box{};
    // The region's kind is the result, such as NULLREGION for an empty one or SIMPLEREGION for a
    // single rectangle; the box itself is not used.
    return GetRgnBox(region, &box);
}

HDC WINAPI GetDCEx(HWND handle, HRGN clip, DWORD flags)
{
    // A null handle asks for the whole screen, which GetDC expects as a null window. A handle that
    // is not found must fail here, or it would get a screen DC too.
    std::shared_ptr<CWindow> window = handle ? CWindowManager::Instance().FindOrFail(handle) : nullptr;
    if (handle && !window)
        return nullptr;
    return CPaintScheduler::Instance().GetDC(window.get(), clip, flags);
}

HDC WINAPI GetDC(HWND handle)
{
    return GetDCEx(handle, nullptr, 0);
}

HDC WINAPI GetWindowDC(HWND handle)
{
    return GetDCEx(handle, nullptr, DCX_WINDOW);
}

int WINAPI ReleaseDC(HWND, HDC dc)
{
    // The window argument is ignored, as the DC alone identifies its record.
    return CPaintScheduler::Instance().ReleaseDC(dc);
}

HWND WINAPI WindowFromDC(HDC dc)
{
    return CPaintScheduler::Instance().WindowFromDC(dc);
}

BOOL WINAPI LockWindowUpdate(HWND handle)
{
    return CPaintScheduler::Instance().LockWindowUpdate(handle);
}

} // extern "C"
