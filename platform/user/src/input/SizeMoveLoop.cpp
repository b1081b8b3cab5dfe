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
//
// Started from the keyboard (the system menu), arrow keys step the cursor
// and Enter ends the loop like the button going up.
#include "messages/CMessagePump.h"
#include "painting/CNonClientLayout.h"
#include "input/WindowTracking.h"

#include <algorithm>

namespace platform::user {

namespace {

constexpr LONG KEYBOARD_STEP = 8;   // pixels per arrow key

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

// The rectangle the drag proposes, in screen coordinates; `edge` 0 moves.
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

// Where the cursor goes when the loop starts from the keyboard: the middle
// of the caption to move, the middle of the window to size.
POINT KeyboardStartPoint(const CWindow& window, ESizeMove kind)
{
    const RECT screen = window.WindowRectOnScreen();
    RECT target = screen;
    const RECT caption = CNonClientLayout::ForWindow(window).m_rcCaption;
    if (kind == ESizeMove::Move && !IsRectEmpty(&caption)) {
        target = caption;
        OffsetRect(&target, screen.left, screen.top);
    }
    return POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2};
}

// Sizing from the keyboard: the first step along an axis picks the edge on
// that side (left or right, top or bottom), as the cursor went.
UINT PickEdge(UINT edge, POINT delta)
{
    // [vertical side + 1][horizontal side + 1], -1 for left or top.
    static constexpr UINT EDGES[3][3] = {
        {WMSZ_TOPLEFT, WMSZ_TOP, WMSZ_TOPRIGHT},
        {WMSZ_LEFT, 0, WMSZ_RIGHT},
        {WMSZ_BOTTOMLEFT, WMSZ_BOTTOM, WMSZ_BOTTOMRIGHT},
    };
    const CMovingEdges edges = EdgesOf(edge);
    int horizontal = edges.m_bLeft ? -1 : edges.m_bRight ? 1 : 0;
    int vertical = edges.m_bTop ? -1 : edges.m_bBottom ? 1 : 0;
    if (horizontal == 0 && delta.x != 0)
        horizontal = delta.x < 0 ? -1 : 1;
    if (vertical == 0 && delta.y != 0)
        vertical = delta.y < 0 ? -1 : 1;
    return EDGES[vertical + 1][horizontal + 1];
}

} // namespace

void TrackSizeMove(CWindow& window, ESizeMove kind, UINT edge, POINT start)
{
    const HWND handle = window.m_hWnd;
    const bool byKeyboard = edge == 0;
    UINT sizingEdge = kind == ESizeMove::Size ? edge : 0;   // from the keyboard: picked by the first steps
    // SetWindowPos takes parent coordinates, the messages screen ones.
    const RECT startLocal = window.m_rcWindow;
    const RECT startScreen = window.WindowRectOnScreen();
    const POINT toLocal{startLocal.left - startScreen.left, startLocal.top - startScreen.top};
    CMessagePump::Send(window, WM_ENTERSIZEMOVE, 0, 0);
    if (!IsWindow(handle))
        return;
    MINMAXINFO limits{};
    if (kind == ESizeMove::Size) {
        limits = QueryMinMaxInfo(window);
        if (!IsWindow(handle))
            return;
    }
    if (byKeyboard) {
        start = KeyboardStartPoint(window, kind);
        SetCursorPos(start.x, start.y);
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
    // The mouse drags no further than the work area, so some of the caption
    // it holds always stays where the user can reach it again.
    RECT reachable{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &reachable, 0);
    POINT last = start;
    auto follow = [&](POINT point) {
        point.x = std::clamp<LONG>(point.x, reachable.left, std::max(reachable.left, reachable.right - 1));
        point.y = std::clamp<LONG>(point.y, reachable.top, std::max(reachable.top, reachable.bottom - 1));
        last = point;
        const POINT delta{point.x - start.x, point.y - start.y};
        if (kind == ESizeMove::Size && byKeyboard)
            sizingEdge = PickEdge(sizingEdge, delta);
        if (kind == ESizeMove::Size && sizingEdge == 0)
            return true;   // no edge picked yet
        RECT rect = ProposedRect(startScreen, sizingEdge, delta, limits);
        // The handler may change the rectangle, or destroy the window.
        CMessagePump::Send(window, kind == ESizeMove::Size ? WM_SIZING : WM_MOVING, sizingEdge,
                           reinterpret_cast<LPARAM>(&rect));
        if (!IsWindow(handle))
            return false;
        place(rect);
        return IsWindow(handle) != FALSE;
    };
    // Keyboard steps move the cursor, and the window follows it.
    auto onKey = [&](WPARAM key) -> std::optional<ETrackEnd> {
        POINT step{};
        switch (key) {
        case VK_RETURN: return ETrackEnd::Released;
        case VK_ESCAPE: return ETrackEnd::Cancelled;
        case VK_LEFT: step.x = -KEYBOARD_STEP; break;
        case VK_RIGHT: step.x = KEYBOARD_STEP; break;
        case VK_UP: step.y = -KEYBOARD_STEP; break;
        case VK_DOWN: step.y = KEYBOARD_STEP; break;
        default: return std::nullopt;
        }
        POINT cursor{};
        GetCursorPos(&cursor);
        cursor.x += step.x;
        cursor.y += step.y;
        SetCursorPos(cursor.x, cursor.y);
        if (!follow(cursor))
            return ETrackEnd::Stopped;
        return std::nullopt;
    };

    POINT release{};
    const ETrackEnd end = byKeyboard ? TrackMouse(window, follow, release, onKey) : TrackMouse(window, follow, release);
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
