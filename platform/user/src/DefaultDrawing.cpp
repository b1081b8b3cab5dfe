// What the default procedure draws: frames, backgrounds, control colours;
// and how moving windows and dying windows reach the paint cycle.
#include "CFramePainter.h"
#include "CMouseTracker.h"
#include "CPaintScheduler.h"
#include "CWindowManager.h"
#include "WindowGeometry.h"
#include "WindowLifecycle.h"
#include "WindowTracking.h"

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
    // A window DC has its origin at the window's corner, so the client rectangle is shifted by
    // that corner. A window at x = 100 with its client at 104 excludes from 4 onwards.
    ExcludeClipRect(dc, client.left - windowRect.left, client.top - windowRect.top, client.right - windowRect.left,
                    client.bottom - windowRect.top);
    CFramePainter::Paint(window, dc);
    CPaintScheduler::Instance().ReleaseDC(dc);
}

// Returns 1 only after filling; 0 says that the background was not erased, for lack of a brush or
// DC.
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
    // COLOR_WINDOW is 5, so a class gives it as 6 and 6 - 1 finds the index again. The plus one
    // keeps colour 0 apart from a null brush, which has already returned above.
    if (value <= COLOR_MENUBAR + 1)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    RECT rect = window.ClientRectLocal();
    FillRect(dc, &rect, brush);
    return 1;
}

// Begins and ends a paint with no drawing of its own, which clears the window's update region so
// that WM_PAINT stops coming.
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
    // These are system brushes, so the caller must not delete them.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
}

void WindowMovedOnScreen(CWindow& window, const RECT& oldScreenRect, bool wasShown, UINT flags)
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
    // The area the window used to cover must be repainted by whatever now shows there.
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
    // A child window's menu field holds its control id, not a menu, so it must not be destroyed.
    // IsMenu covers a menu that is already gone.
    if (!window.IsChild() && window.m_hMenu && IsMenu(window.m_hMenu))
        DestroyMenu(window.m_hMenu);
    window.m_hMenu = nullptr;
}

} // namespace platform::user
