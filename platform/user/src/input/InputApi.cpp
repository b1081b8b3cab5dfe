// Capture, focus, activation, key state, the cursor and the beep.
#include "shell/CDesktopNotifier.h"
#include "input/CInputState.h"
#include "input/CMouseTracker.h"
#include "window/CWindowManager.h"
#include "input/KeyboardLayout.h"
#include "resources/ResourceDecoding.h"
#include "input/WindowTracking.h"

#include <platform/trace.h>

#include <cstdlib>

using namespace platform::user;

extern "C" {

HWND WINAPI SetCapture(HWND window)
{
    if (window && !CWindowManager::Instance().FindOrFail(window))
        return nullptr;
    return CInputState::Instance().SetCapture(window);
}

BOOL WINAPI ReleaseCapture()
{
    CInputState::Instance().ReleaseCapture();
    return TRUE;
}

HWND WINAPI GetCapture()
{
    return CInputState::Instance().Capture();
}

HWND WINAPI SetFocus(HWND window)
{
    return CInputState::Instance().SetFocus(window);
}

HWND WINAPI GetFocus()
{
    return CInputState::Instance().Focus();
}

HWND WINAPI SetActiveWindow(HWND window)
{
    std::shared_ptr<CWindow> found = CWindowManager::Instance().FindOrFail(window);
    if (!found)
        return nullptr;
    return CInputState::Instance().SetActive(window);
}

HWND WINAPI GetActiveWindow()
{
    return CInputState::Instance().Active();
}

// One desktop, one input queue: the foreground window is the active one.
BOOL WINAPI SetForegroundWindow(HWND window)
{
    std::shared_ptr<CWindow> found = CWindowManager::Instance().FindOrFail(window);
    if (!found)
        return FALSE;
    CInputState::Instance().SetActive(found->TopLevel()->m_hWnd);
    return TRUE;
}

HWND WINAPI GetForegroundWindow()
{
    return CInputState::Instance().Active();
}

SHORT WINAPI GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const CInputState& input = CInputState::Instance();
    SHORT state = input.IsKeyDown(static_cast<BYTE>(virtualKey), true) ? static_cast<SHORT>(0x8000) : 0;
    if (input.IsKeyToggled(static_cast<BYTE>(virtualKey)))
        state |= 1;
    return state;
}

SHORT WINAPI GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return CInputState::Instance().IsKeyDown(static_cast<BYTE>(virtualKey), false) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL WINAPI GetKeyboardState(PBYTE keyState)
{
    if (!keyState)
        return FALSE;
    for (int key = 0; key < 256; ++key) {
        const SHORT state = GetKeyState(key);
        keyState[key] = static_cast<BYTE>(((state & 0x8000) ? 0x80 : 0) | (state & 1));
    }
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = CInputState::Instance().CursorPos();
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y)
{
    CInputState& input = CInputState::Instance();
    input.SetCursorPos(POINT{x, y});
    // The presenter moves the real pointer to where the program put it.
    CDesktopNotifier::Instance().NoteCursorWarp(input.CursorPos());
    return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return LoadIconResource(instance, name, true);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = CInputState::Instance().SetCursor(cursor);
    if (previous != cursor)
        CDesktopNotifier::Instance().Notify();
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    return CInputState::Instance().Cursor();
}

int WINAPI ShowCursor(BOOL show)
{
    const int count = CInputState::Instance().ShowCursor(show != FALSE);
    CDesktopNotifier::Instance().Notify();
    return count;
}

UINT WINAPI GetDoubleClickTime()
{
    return CInputState::Instance().DoubleClickTime();
}

BOOL WINAPI SetDoubleClickTime(UINT milliseconds)
{
    CInputState::Instance().SetDoubleClickTime(milliseconds);
    return TRUE;
}

// The beep is a trace line and a count the test harness can read.
BOOL WINAPI MessageBeep(UINT type)
{
    CInputState::Instance().CountBeep(type);
    platform::Trace(platform::TraceChannel::Api, "MessageBeep(0x%x)", type);
    return TRUE;
}

// Called on a left-button press: follows the mouse in a modal loop of its
// own until it leaves the drag rectangle around `start` (TRUE), or the
// button comes up, Escape is pressed or the capture is lost (FALSE).
BOOL WINAPI DragDetect(HWND handle, POINT start)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    if (GetKeyState(VK_LBUTTON) >= 0)
        return FALSE;   // the button is up already: nothing to follow
    const LONG halfWidth = GetSystemMetrics(SM_CXDRAG) / 2;
    const LONG halfHeight = GetSystemMetrics(SM_CYDRAG) / 2;
    auto inside = [&](POINT point) {
        return std::abs(point.x - start.x) <= halfWidth && std::abs(point.y - start.y) <= halfHeight;
    };
    POINT end{};
    return TrackMouse(*window, inside, end) == ETrackEnd::Stopped ? TRUE : FALSE;
}

UINT WINAPI MapVirtualKeyA(UINT code, UINT mapType)
{
    return MapKey(code, mapType);
}

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(track->dwFlags & TME_QUERY)) {
        // Only the thread that owns a window may watch it.
        std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(track->hwndTrack);
        if (!window)
            return FALSE;
        if (window->IsDesktop() || (window->m_dwThreadId && window->m_dwThreadId != CurrentThreadId())) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    CMouseTracker::Instance().Track(*track);
    return TRUE;
}

} // extern "C"
