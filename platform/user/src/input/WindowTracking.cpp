/*
 * Runs modal input loops on the caller's stack: TrackMouse holds the capture, pulls messages off
 * the queue and turns mouse moves and keys into callback calls until something ends the tracking,
 * and TrackCaptionBox builds on it to make a caption box behave like a button. A handler run
 * meanwhile may destroy the window, so both keep the HWND from the start and ask IsWindow before
 * they rely on the window again. CursorForHit stands apart and maps hit-test codes to cursors.
 */
#include "input/WindowTracking.h"

#include "input/CInputState.h"
#include "messages/CMessagePump.h"
#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"

#include <functional>

namespace platform::user {

ETrackEnd TrackMouse(CWindow& window, const std::function<bool(POINT)>& onMove, POINT& releasePoint,
                     const std::function<std::optional<ETrackEnd>(WPARAM)>& onKey)
{
    const HWND handle = window.m_hWnd;
    SetCapture(handle);
    // The checks at the top of the loop leave this value as it is, so a lost capture and a
    // destroyed window give the same answer.
    ETrackEnd end = ETrackEnd::CaptureLost;
    for (;;) {
        if (GetCapture() != handle || !IsWindow(handle))
            break;
        MSG msg{};
        CMessagePump::Get(msg, nullptr, 0, 0);
        if (msg.message == WM_QUIT) {
            // Get has taken WM_QUIT off the queue; posting it again with the same exit code lets
            // the outer message loop end as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            end = ETrackEnd::Cancelled;
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            releasePoint = msg.pt;
            end = ETrackEnd::Released;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            if (onMove(msg.pt))
                continue;
            releasePoint = msg.pt;
            end = ETrackEnd::Stopped;
            break;
        }
        // Without a focus window the key arrives as a system key.
        const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        if (keyDown && onKey) {
            if (std::optional<ETrackEnd> stop = onKey(msg.wParam)) {
                GetCursorPos(&releasePoint);
                end = *stop;
                break;
            }
            continue;
        }
        if (keyDown && msg.wParam == VK_ESCAPE) {
            end = ETrackEnd::Cancelled;
            break;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Another window may hold the capture by now, and an unconditional release would take it away
    // from that window.
    if (GetCapture() == handle)
        ReleaseCapture();
    return end;
}

bool TrackCaptionBox(CWindow& window, int hit, POINT start)
{
    const HWND handle = window.m_hWnd;
    // The box shows pressed while the held mouse is over it, as a button does.
    auto press = [&](POINT point) {
        // The window's own WM_NCHITTEST answer decides, so sliding off the box gives 0 and sliding
        // back gives hit again. The frame is redrawn only when this value changes.
        const int pressed = SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) == hit ? hit : 0;
        if (!IsWindow(handle) || window.m_nPressedCaptionBox == pressed)
            return;
        window.m_nPressedCaptionBox = pressed;
        RedrawFrame(window);
    };
    press(start);
    POINT release{};
    const ETrackEnd end = TrackMouse(window, [&](POINT point) { press(point); return true; }, release);
    if (!IsWindow(handle))
        return false;
    // Must be read before the field is cleared below, as the result depends on it.
    const bool pressedAtEnd = window.m_nPressedCaptionBox == hit;
    if (window.m_nPressedCaptionBox) {
        window.m_nPressedCaptionBox = 0;
        RedrawFrame(window);
    }
    return end == ETrackEnd::Released && pressedAtEnd
        && SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(release.x, release.y)) == hit;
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
