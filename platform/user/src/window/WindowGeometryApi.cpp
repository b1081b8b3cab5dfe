// Moving, sizing and stacking windows (SetWindowPos and its friends) and the
// coordinate conversions between screen, window and client.
#include "input/CInputState.h"
#include "messages/CMessagePump.h"
#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"
#include "window/WindowGeometry.h"

using namespace platform::user;

namespace platform::user {

// Moves, sizes, stacks, shows and hides windows, and converts between window, client and screen
// coordinates. MoveWindow, BringWindowToTop and SetWindowPlacement all act through SetWindowPos,
// which asks the window first, recalculates its rectangles, restacks it, repaints, activates and
// finally reports. RecalculateClient is the step that replaces m_rcWindow and m_rcClient, so the
// old rectangles must be saved before it runs. Messages sent on the way can destroy the window,
// hence the repeated IsAlive tests. The conversions work from the client origin on the screen.
void RecalculateClient(CWindow& window, const RECT& newWindowRect, WINDOWPOS* position)
{
    NCCALCSIZE_PARAMS params{};
    // On entry the three rectangles are the proposed window, the old window and the old client
    // area. The last two must be copied before m_rcWindow is overwritten below.
    params.rgrc[0] = newWindowRect;
    params.rgrc[1] = window.m_rcWindow;
    params.rgrc[2] = window.m_rcClient;
    params.lppos = position;
    window.m_rcWindow = newWindowRect;
    // TRUE tells the handler that lParam points to the full parameter block and not to a single
    // RECT, as it does during creation. By now m_rcWindow is already new while m_rcClient is still
    // old.
    CMessagePump::Send(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    // The handler answers by shrinking rgrc[0]. A window of (0,0,200,100) with 4-pixel borders and
    // a 20-pixel caption would come back as (4,24,196,96); left alone, the client area fills the
    // whole window.
    window.m_rcClient = params.rgrc[0];
}

} // namespace platform::user

extern "C" {

BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindow> window = manager.FindOrFail(handle);
    if (!window)
        return FALSE;
    if (window->IsDesktop()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WINDOWPOS position{handle, insertAfter, x, y, cx, cy, flags};
    // Puts the present position or size in place of values the flags say to ignore. It reads
    // `position.flags`, not the argument, so the second call honours flags set by the handler.
    auto keepWhatTheFlagsKeep = [&] {
        if (position.flags & SWP_NOMOVE) {
            position.x = window->m_rcWindow.left;
            position.y = window->m_rcWindow.top;
        }
        if (position.flags & SWP_NOSIZE) {
            position.cx = window->m_rcWindow.right - window->m_rcWindow.left;
            position.cy = window->m_rcWindow.bottom - window->m_rcWindow.top;
        }
    };
    // Done before the message so that the handler sees real numbers. BringWindowToTop passes
    // zeros, yet for a 300 by 200 window at (10,20) the handler gets 10, 20, 300 and 200.
    keepWhatTheFlagsKeep();
    if (!(flags & SWP_NOSENDCHANGING)) {
        CMessagePump::Send(*window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
        if (!window->IsAlive())
            return FALSE;
        keepWhatTheFlagsKeep();   // the handler may have refused a move or a size in the flags
    }
    // Clamped after the handler has run, since it may change the size too; the right edge then
    // never falls left of the left edge.
    position.cx = std::max(position.cx, 0);
    position.cy = std::max(position.cy, 0);

    // The old rectangles and the shown state are taken now because the steps below overwrite the
    // fields they come from, and WindowMovedOnScreen needs both sides to tell what was uncovered.
    const RECT oldScreenRect = window->WindowRectOnScreen();
    const RECT oldClientScreenRect = window->ClientRectOnScreen();
    const bool wasShown = window->IsShownOnScreen();
    const RECT newRect{position.x, position.y, position.x + position.cx, position.y + position.cy};
    const bool moved = newRect.left != window->m_rcWindow.left || newRect.top != window->m_rcWindow.top;
    const bool resized = (newRect.right - newRect.left) != (window->m_rcWindow.right - window->m_rcWindow.left)
        || (newRect.bottom - newRect.top) != (window->m_rcWindow.bottom - window->m_rcWindow.top);
    // The flags are corrected to say what really happened, so painting and WM_WINDOWPOSCHANGED do
    // not treat a move to the same place as a move. Going from (100,100) to (150,100) at the same
    // size leaves SWP_NOMOVE as it was and sets SWP_NOSIZE.
    if (!moved)
        position.flags |= SWP_NOMOVE;
    if (!resized && !(position.flags & SWP_FRAMECHANGED))
        position.flags |= SWP_NOSIZE;
    // A changed frame needs the recalculation even at the same rectangle, because different
    // borders give a different client area.
    if (moved || resized || (position.flags & SWP_FRAMECHANGED))
        RecalculateClient(*window, newRect, &position);
    if (!window->IsAlive())
        return FALSE;
    // The position comes from the structure, since the handler may have picked another window to
    // go behind.
    if (!(position.flags & SWP_NOZORDER))
        manager.PlaceInZOrder(*window, position.hwndInsertAfter);
    if (position.flags & SWP_SHOWWINDOW)
        window->m_dwStyle |= WS_VISIBLE;
    // Tested after SWP_SHOWWINDOW, so hiding wins if both flags are set.
    if (position.flags & SWP_HIDEWINDOW)
        window->m_dwStyle &= ~WS_VISIBLE;

    // Must follow the rectangle, stacking and style changes, as it compares the finished state
    // with the saved one.
    WindowMovedOnScreen(*window, oldScreenRect, oldClientScreenRect, wasShown, position.flags);

    if ((position.flags & SWP_HIDEWINDOW) && window->IsTopLevel())
        CInputState::Instance().ActivateNextAfter(*window);
    // Visibility is read after the show and hide steps, so a window that this call reveals can be
    // activated and one it hides cannot.
    if (!(position.flags & SWP_NOACTIVATE) && window->IsTopLevel() && (window->m_dwStyle & WS_VISIBLE)
        && !(window->m_dwExStyle & WS_EX_NOACTIVATE))
        CInputState::Instance().SetActive(handle);
    // TRUE, unlike the earlier exits, because the requested change had been carried out before the
    // window died.
    if (!window->IsAlive())
        return TRUE;
    CMessagePump::Send(*window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    if (window->IsTopLevel() && (position.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
        manager.NotifyTopLevelChanged();
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND window)
{
    // The zeros are ignored thanks to the two flags. SWP_NOACTIVATE is absent, so a visible
    // top-level window is activated as well as raised, unless it has WS_EX_NOACTIVATE.
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->WindowRectOnScreen();
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !rect)
        return FALSE;
    *rect = window->ClientRectLocal();
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !point)
        return FALSE;
    const POINT origin = window->ClientOriginOnScreen();
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND handle, LPPOINT point)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !point)
        return FALSE;
    const POINT origin = window->ClientOriginOnScreen();
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// The answer packs the horizontal shift in its low word and the vertical in
// its high word; 0 with ERROR_INVALID_WINDOW_HANDLE on failure.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null handle stands for the screen: its origin stays (0,0) and no lookup is made.
    CWindowManager& manager = CWindowManager::Instance();
    POINT fromOrigin{0, 0};
    POINT toOrigin{0, 0};
    if (from) {
        std::shared_ptr<CWindow> window = manager.FindOrFail(from);
        if (!window)
            return 0;
        fromOrigin = window->ClientOriginOnScreen();
    }
    if (to) {
        std::shared_ptr<CWindow> window = manager.FindOrFail(to);
        if (!window)
            return 0;
        toOrigin = window->ClientOriginOnScreen();
    }
    // One shift serves for all points. With origins (100,50) and (30,80) it is dx = 70 and dy =
    // -30, so the point (5,40) becomes (75,10).
    const LONG dx = fromOrigin.x - toOrigin.x;
    const LONG dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same origin give a true answer of 0; the cleared error lets a caller
    // tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    // Each half keeps the low 16 bits, so a negative shift survives as a signed word: 70 and -30
    // pack to 0xFFE20046.
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The reverse of WM_NCCALCSIZE: the wanted client area grows outwards by the frame. With
    // insets of 4, 24, 4 and 4, (0,0,200,100) becomes (-4,-24,204,104), which is why left and top
    // may turn negative.
    const RECT insets = CNonClientLayout::Insets(style, exStyle, menu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL WINAPI GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !placement)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // The order matters: a window minimised while maximised keeps WS_MAXIMIZE, so the minimised
    // test must come before the maximised one.
    placement->showCmd = !(window->m_dwStyle & WS_VISIBLE) ? SW_HIDE
        : window->m_bMinimized                              ? SW_SHOWMINIMIZED
        : (window->m_dwStyle & WS_MAXIMIZE)                 ? SW_SHOWMAXIMIZED
                                                            : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    const bool normal = !window->m_bMinimized && !(window->m_dwStyle & WS_MAXIMIZE);
    // While minimised or maximised, m_rcWindow is not the normal place, so the saved m_rcNormal is
    // reported.
    placement->rcNormalPosition = normal ? window->m_rcWindow : window->m_rcNormal;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !placement) {
        if (!placement)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT& rect = placement->rcNormalPosition;
    // Stored in every state. A minimised or maximised window is not moved now; Restore picks the
    // rectangle up later, perhaps in the ShowWindow call below, which therefore has to come last.
    window->m_rcNormal = rect;
    if (!window->m_bMinimized && !(window->m_dwStyle & WS_MAXIMIZE))
        SetWindowPos(handle, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(handle, static_cast<int>(placement->showCmd));
    return TRUE;
}

} // extern "C"
