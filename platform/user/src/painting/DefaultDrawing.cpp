// What the default procedure draws: frames, backgrounds, control colours;
// and how moving windows and dying windows reach the paint cycle.
#include "painting/CFramePainter.h"
#include "input/CMouseTracker.h"
#include "painting/CPaintScheduler.h"
#include "window/CWindowManager.h"
#include "window/WindowGeometry.h"
#include "window/WindowLifecycle.h"
#include "input/WindowTracking.h"

#include <algorithm>

namespace platform::user {

void RedrawFrame(CWindow& window)
{
    CPaintScheduler::Instance().InvalidateFrame(window);
}

void PaintFrame(CWindow& window)
{
    HDC dc = CPaintScheduler::Instance().GetDC(&window, nullptr, DCX_WINDOW);
    if (!dc)
        return;
    // The client area is not the frame's to draw on.
    const RECT client = window.m_rcClient;
    const RECT windowRect = window.m_rcWindow;
    ExcludeClipRect(dc, client.left - windowRect.left, client.top - windowRect.top, client.right - windowRect.left,
                    client.bottom - windowRect.top);
    CFramePainter::Paint(window, dc);
    CPaintScheduler::Instance().ReleaseDC(dc);
}

LRESULT EraseBackground(CWindow& window, HDC dc)
{
    HBRUSH brush = nullptr;
    if (window.IsDesktop())
        brush = GetSysColorBrush(COLOR_DESKTOP);
    else if (window.m_pClass)
        brush = window.m_pClass->m_hbrBackground;
    if (!brush || !dc)
        return 0;
    // Class brushes may be given as a system colour index plus one.
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value <= COLOR_MENUBAR + 1)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    RECT rect = window.ClientRectLocal();
    FillRect(dc, &rect, brush);
    return 1;
}

void ValidateByPainting(CWindow& window)
{
    PAINTSTRUCT paint{};
    if (BeginPaint(window.m_hWnd, &paint))
        EndPaint(window.m_hWnd, &paint);
}

LRESULT DefaultControlColor(HDC dc, UINT message)
{
    if (!dc)
        return 0;
    const bool editLike = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
    if (message == WM_CTLCOLORSCROLLBAR)
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
}

namespace {

// The parts of `to` outside `from`, for two rectangles with the same top-left
// corner: a strip on the right and one along the bottom. Returns how many.
int AddedStrips(const RECT& from, const RECT& to, RECT (&strips)[2])
{
    int count = 0;
    if (to.right > from.right)
        strips[count++] = RECT{from.right, to.top, to.right, to.bottom};
    if (to.bottom > from.bottom)
        strips[count++] = RECT{to.left, from.bottom, std::min(to.right, from.right), to.bottom};
    return count;
}

// A window that only changed size, with its client area where it was, keeps
// the pixels it showed, unless its class asks for a full repaint when the
// width (CS_HREDRAW) or height (CS_VREDRAW) changes: then only what it
// uncovered and what it newly shows are painted.
bool RepaintsOnlyTheChange(const CWindow& window, const RECT& oldScreenRect, const RECT& oldClient, bool wasShown,
                           UINT flags)
{
    if (!wasShown || !window.IsShownOnScreen() || !(flags & SWP_NOMOVE) || !(flags & SWP_NOZORDER)
        || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOCOPYBITS)))
        return false;
    const RECT newRect = window.WindowRectOnScreen();
    const RECT newClient = window.ClientRectOnScreen();
    if (newRect.left != oldScreenRect.left || newRect.top != oldScreenRect.top || newClient.left != oldClient.left
        || newClient.top != oldClient.top)
        return false;
    const UINT classStyle = window.m_pClass ? window.m_pClass->m_nStyle : 0;
    const bool widthChanged = newClient.right - newClient.left != oldClient.right - oldClient.left;
    const bool heightChanged = newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
    return !(widthChanged && (classStyle & CS_HREDRAW)) && !(heightChanged && (classStyle & CS_VREDRAW));
}

} // namespace

void WindowMovedOnScreen(CWindow& window, const RECT& oldScreenRect, const RECT& oldClientScreenRect, bool wasShown,
                         UINT flags)
{
    CPaintScheduler& paint = CPaintScheduler::Instance();
    const bool changed = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW))
        || !(flags & SWP_NOZORDER);
    if (!changed)
        return;
    // The mouse may now be over another window.
    CMouseTracker::Instance().SceneChanged();
    if (flags & SWP_NOREDRAW)
        return;
    if (RepaintsOnlyTheChange(window, oldScreenRect, oldClientScreenRect, wasShown, flags)) {
        RECT strips[2];
        const int uncovered = AddedStrips(window.WindowRectOnScreen(), oldScreenRect, strips);
        for (int i = 0; i < uncovered; ++i)
            paint.InvalidateScreenArea(strips[i]);
        const RECT newClient = window.ClientRectOnScreen();
        const int exposed = AddedStrips(oldClientScreenRect, newClient, strips);
        for (int i = 0; i < exposed; ++i) {
            OffsetRect(&strips[i], -newClient.left, -newClient.top);
            paint.InvalidateRect(window, &strips[i], true, CPaintScheduler::CHILDREN_ALL);
        }
        paint.InvalidateFrame(window);
        return;
    }
    if (wasShown && !IsRectEmpty(&oldScreenRect))
        paint.InvalidateScreenArea(oldScreenRect);
    if (window.IsShownOnScreen()) {
        paint.InvalidateRect(window, nullptr, true, CPaintScheduler::CHILDREN_ALL);
        paint.InvalidateFrame(window);
    }
}

void ReleaseWindowResources(CWindow& window)
{
    if (window.m_hrgnUpdate) {
        DeleteObject(window.m_hrgnUpdate);
        window.m_hrgnUpdate = nullptr;
    }
    window.m_bFrameNeeded = false;
    window.m_bInternalPaint = false;
    window.m_props.clear();
    // A window's menus die with it.
    if (window.m_hSystemMenu)
        DestroyMenu(window.m_hSystemMenu);
    window.m_hSystemMenu = nullptr;
    if (!window.IsChild() && window.m_hMenu && IsMenu(window.m_hMenu))
        DestroyMenu(window.m_hMenu);
    window.m_hMenu = nullptr;
}

} // namespace platform::user
