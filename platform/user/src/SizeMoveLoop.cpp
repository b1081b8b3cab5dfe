// The default procedure's modal loop that moves a window by its caption or
// sizes it by a border or corner, live: every step goes through
// SetWindowPos, so the window gets WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE,
// WM_SIZE and its repaint while the mouse moves.
//
//   step                  move (SC_MOVE)        size (SC_SIZE)
//   loop starts           WM_ENTERSIZEMOVE      WM_ENTERSIZEMOVE, WM_GETMINMAXINFO
//   mouse moves           WM_MOVING, moved      clamped, WM_SIZING, resized
//   button goes up        last step taken       last step taken
//   Escape                back to the start     back to the start
//   capture lost          stays where it is     stays as it is
//   loop ends             WM_EXITSIZEMOVE       WM_EXITSIZEMOVE
#include "CMessagePump.h"
#include "CNonClientLayout.h"
#include "WindowTracking.h"

#include <algorithm>

namespace platform::user {

namespace {

struct CMovingEdges {
    bool m_bLeft = false;
    bool m_bRight = false;
    bool m_bTop = false;
    bool m_bBottom = false;
};

CMovingEdges EdgesOf(UINT edge)
{
    CMovingEdges edges;
    edges.m_bLeft = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    edges.m_bRight = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    edges.m_bTop = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    edges.m_bBottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    return edges;
}

// The platform's defaults, then whatever the window's WM_GETMINMAXINFO
// handler makes of them.
MINMAXINFO QueryMinMaxInfo(CWindow& window)
{
    const int frame = CNonClientLayout::Insets(window.m_dwStyle, window.m_dwExStyle, false).left;
    MINMAXINFO info{};
    info.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED) + 2 * frame, GetSystemMetrics(SM_CYMAXIMIZED) + 2 * frame};
    info.ptMaxPosition = POINT{-frame, -frame};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    CMessagePump::Send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    info.ptMinTrackSize.x = std::max<LONG>(info.ptMinTrackSize.x, 0);
    info.ptMinTrackSize.y = std::max<LONG>(info.ptMinTrackSize.y, 0);
    info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
    info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
    return info;
}

// Keeps one dimension within the tracking sizes; the edge that is not
// dragged stays where it is.
void ClampSpan(LONG& low, LONG& high, bool lowMoves, LONG minimum, LONG maximum)
{
    const LONG span = std::clamp(high - low, minimum, maximum);
    if (lowMoves)
        low = high - span;
    else
        high = low + span;
}

// The rectangle the drag proposes, in screen coordinates.
RECT ProposedRect(const RECT& startRect, UINT edge, POINT delta, const MINMAXINFO& limits)
{
    RECT rect = startRect;
    if (edge == 0) {
        OffsetRect(&rect, delta.x, delta.y);
        return rect;
    }
    const CMovingEdges edges = EdgesOf(edge);
    if (edges.m_bLeft)
        rect.left += delta.x;
    if (edges.m_bRight)
        rect.right += delta.x;
    if (edges.m_bTop)
        rect.top += delta.y;
    if (edges.m_bBottom)
        rect.bottom += delta.y;
    ClampSpan(rect.left, rect.right, edges.m_bLeft, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
    ClampSpan(rect.top, rect.bottom, edges.m_bTop, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
    return rect;
}

} // namespace

void TrackSizeMove(CWindow& window, UINT edge, POINT start)
{
    const HWND handle = window.m_hWnd;
    // SetWindowPos takes parent coordinates, the messages screen ones.
    const RECT startLocal = window.m_rcWindow;
    const RECT startScreen = window.WindowRectOnScreen();
    const POINT toLocal{startLocal.left - startScreen.left, startLocal.top - startScreen.top};
    CMessagePump::Send(window, WM_ENTERSIZEMOVE, 0, 0);
    if (!IsWindow(handle))
        return;
    MINMAXINFO limits{};
    if (edge != 0) {
        limits = QueryMinMaxInfo(window);
        if (!IsWindow(handle))
            return;
    }

    auto place = [&](const RECT& screenRect) {
        const RECT current = window.WindowRectOnScreen();
        if (EqualRect(&current, &screenRect))
            return;
        SetWindowPos(handle, nullptr, screenRect.left + toLocal.x, screenRect.top + toLocal.y,
                     screenRect.right - screenRect.left, screenRect.bottom - screenRect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Paint each step at once: queued input outranks WM_PAINT, and a
        // fast mouse would otherwise leave the window unpainted until the end.
        if (IsWindow(handle))
            UpdateWindow(handle);
    };
    POINT last = start;
    auto follow = [&](POINT point) {
        last = point;
        RECT rect = ProposedRect(startScreen, edge, POINT{point.x - start.x, point.y - start.y}, limits);
        // The handler may change the rectangle, or destroy the window.
        CMessagePump::Send(window, edge != 0 ? WM_SIZING : WM_MOVING, edge, reinterpret_cast<LPARAM>(&rect));
        if (!IsWindow(handle))
            return false;
        place(rect);
        return IsWindow(handle) != FALSE;
    };

    POINT release{};
    const ETrackEnd end = TrackMouse(window, follow, release);
    if (!IsWindow(handle))
        return;
    if (end == ETrackEnd::Released && (release.x != last.x || release.y != last.y))
        follow(release);
    else if (end == ETrackEnd::Cancelled)
        place(startScreen);
    if (IsWindow(handle))
        CMessagePump::Send(window, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace platform::user
