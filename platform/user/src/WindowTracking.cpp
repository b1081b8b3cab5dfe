/*
 * Runs the modal mouse loops behind dragging a window and pressing a caption box, and picks the
 * cursor for a hit-test answer. Both loops sit on TrackMouse, which pumps messages itself and
 * tells its caller whether the button was released or the drag was cancelled. Messages are still
 * dispatched meanwhile, so the window can be destroyed during a loop; callers copy the handle
 * first and test it with IsWindow before using the window again.
 */
#include "WindowTracking.h"

#include "CInputState.h"
#include "CMessagePump.h"
#include "CNonClientLayout.h"
#include "CWindowManager.h"

#include <functional>

namespace platform::user {

namespace {

enum class ETrackEnd { Released, Cancelled };

// Holds the capture and reads the queue until the left button goes up.
// Mouse messages go to `onMove` (screen points) instead of their windows;
// everything else is dispatched as usual, so timers keep running.
ETrackEnd TrackMouse(CWindow& window, const std::function<void(POINT)>& onMove, POINT& releasePoint)
{
    const HWND handle = window.m_hWnd;
    SetCapture(handle);
    ETrackEnd end = ETrackEnd::Cancelled;
    for (;;) {
        // Tested on every pass, because a dispatched message may have taken the capture away or
        // destroyed the window.
        if (GetCapture() != handle || !IsWindow(handle))
            break;
        MSG msg{};
        CMessagePump::Get(msg, nullptr, 0, 0);
        if (msg.message == WM_QUIT) {
            // This loop has swallowed the quit message, so it is posted again for the outer
            // message loop to end on.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            releasePoint = msg.pt;
            end = ETrackEnd::Released;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            onMove(msg.pt);
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        // Other mouse input, such as the right button or the wheel, is dropped so that no window
        // reacts to it during the drag.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (GetCapture() == handle)
        ReleaseCapture();
    return end;
}

} // namespace

void TrackWindowMove(CWindow& window, POINT start)
{
    const HWND handle = window.m_hWnd;
    const RECT startRect = window.m_rcWindow;
    CMessagePump::Send(window, WM_ENTERSIZEMOVE, 0, 0);
    POINT release{};
    auto moveTo = [&](POINT point) {
        // Offsets are taken from the start rectangle, not the last position, so they do not add
        // up: left 100, press at x 150, pointer at 170 gives 120.
        if (IsWindow(handle))
            SetWindowPos(handle, nullptr, startRect.left + point.x - start.x, startRect.top + point.y - start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (TrackMouse(window, moveTo, release) == ETrackEnd::Released)
        moveTo(release);
    else if (IsWindow(handle))
        SetWindowPos(handle, nullptr, startRect.left, startRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsWindow(handle))
        CMessagePump::Send(window, WM_EXITSIZEMOVE, 0, 0);
}

bool TrackCaptionBox(CWindow& window, int hit, POINT)
{
    const HWND handle = window.m_hWnd;
    POINT release{};
    if (TrackMouse(window, [](POINT) {}, release) != ETrackEnd::Released || !IsWindow(handle))
        return false;
    // The box is hit-tested afresh at the release point, so letting go elsewhere gives false.
    return SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(release.x, release.y)) == hit;
}

HCURSOR CursorForHit(const CWindow& window, int hit)
{
    switch (hit) {
    case HTCLIENT:
        // A class without a cursor leaves the cursor as it is.
        return window.m_pClass ? window.m_pClass->m_hCursor : LoadCursorA(nullptr, IDC_ARROW);
    case HTLEFT:
    case HTRIGHT:
        return LoadCursorA(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM:
        return LoadCursorA(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return LoadCursorA(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return LoadCursorA(nullptr, IDC_SIZENESW);
    default:
        return LoadCursorA(nullptr, IDC_ARROW);
    }
}

} // namespace platform::user
