// Showing, hiding, minimising and restoring windows; enabling them.
#include "input/CInputState.h"
#include "messages/CMessagePump.h"
#include "shell/CTaskBar.h"
#include "window/CWindowManager.h"

using namespace platform::user;

namespace {

// Minimised windows leave the screen; the task bar shows them.
constexpr int MINIMIZED_POSITION = -32000;

RECT WorkArea()
{
    // Starts as zeros, so a failed query gives an empty area and not random numbers.
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Makes a hidden window visible where it stands. WM_SHOWWINDOW goes out before SetWindowPos sets
// WS_VISIBLE, so a handler can still see the old state. It does not activate; ShowWindow decides
// that afterwards.
void Reveal(CWindow& window)
{
    if (window.m_dwStyle & WS_VISIBLE)
        return;
    CMessagePump::Send(window, WM_SHOWWINDOW, TRUE, 0);
    if (window.IsAlive())
        SetWindowPos(window.m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Minimize(CWindow& window, bool activateNext)
{
    // A second minimise skips this block; otherwise m_rcNormal would be overwritten with the
    // off-screen position.
    if (!window.m_bMinimized) {
        // A maximised window's rectangle is not its normal one, and Maximize has already saved
        // that, so it is left alone.
        if (!(window.m_dwStyle & WS_MAXIMIZE))
            window.m_rcNormal = window.m_rcWindow;
        // The state is set before SetWindowPos so that handlers of its messages find the window
        // already minimised. WS_MAXIMIZE stays, which lets Restore go back to maximised.
        window.m_bMinimized = true;
        window.m_dwStyle |= WS_MINIMIZE;
        SetWindowPos(window.m_hWnd, nullptr, MINIMIZED_POSITION, MINIMIZED_POSITION, GetSystemMetrics(SM_CXMINIMIZED),
                     GetSystemMetrics(SM_CYMINIMIZED), SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A minimised window still counts as visible; it is its position that keeps it off the screen.
    Reveal(window);
    if (activateNext && window.IsAlive())
        CInputState::Instance().ActivateNextAfter(window);
    // The keyboard must not stay with a window nobody can see, nor with a control inside it, so
    // the focus is cleared if it is still there.
    if (CInputState::Instance().Focus() && window.IsAlive()) {
        std::shared_ptr<CWindow> focus = CWindowManager::Instance().Find(CInputState::Instance().Focus());
        if (focus && (focus.get() == &window || focus->IsDescendantOf(window)))
            CInputState::Instance().SetFocus(nullptr);
    }
}

// Goes back one state at a time: minimised returns to maximised if WS_MAXIMIZE is still set and
// otherwise to normal, and maximised returns to normal. A window in its normal state is left
// untouched.
void Restore(CWindow& window)
{
    if (window.m_bMinimized) {
        window.m_bMinimized = false;
        window.m_dwStyle &= ~WS_MINIMIZE;
        if (window.m_dwStyle & WS_MAXIMIZE) {
            const RECT area = WorkArea();
            SetWindowPos(window.m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            return;
        }
    } else if (window.m_dwStyle & WS_MAXIMIZE) {
        window.m_dwStyle &= ~WS_MAXIMIZE;
    } else {
        return;
    }
    const RECT& normal = window.m_rcNormal;
    // Turns edges into a position and a size: a saved (100,100,500,400) gives x 100, y 100, width
    // 400 and height 300.
    SetWindowPos(window.m_hWnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Maximize(CWindow& window)
{
    // Saves the rectangle just when it is a normal one. Coming from minimised, m_rcNormal already
    // holds the right value and m_rcWindow the off-screen one.
    if (!window.m_bMinimized && !(window.m_dwStyle & WS_MAXIMIZE))
        window.m_rcNormal = window.m_rcWindow;
    window.m_bMinimized = false;
    window.m_dwStyle = (window.m_dwStyle & ~WS_MINIMIZE) | WS_MAXIMIZE;
    // A child fills its parent's client area, a top-level window the work area.
    RECT area = window.IsChild() ? window.m_pParent->ClientRectLocal() : WorkArea();
    SetWindowPos(window.m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Hides the window and then moves the focus out of it. Both the message and SetWindowPos run
// handlers that may destroy the window, so each is followed by a life test.
void Conceal(CWindow& window)
{
    CMessagePump::Send(window, WM_SHOWWINDOW, FALSE, 0);
    if (!window.IsAlive())
        return;
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!window.IsAlive())
        return;
    CInputState& input = CInputState::Instance();
    // Looked up after hiding, because handlers may have moved the focus by then; a focus outside
    // this window is left alone.
    std::shared_ptr<CWindow> focus = CWindowManager::Instance().Find(input.Focus());
    if (focus && (focus.get() == &window || focus->IsDescendantOf(window))) {
        // A hidden control gives the focus back to its parent.
        input.SetFocus(window.IsChild() ? window.m_pParent->m_hWnd : nullptr);
    }
    if (window.IsTopLevel())
        input.ActivateNextAfter(window);
}

} // namespace

extern "C" {

// The result is whether the window was visible before the call, not whether the call worked, so
// WS_VISIBLE is read before the command changes it. Helpers change the state without activating,
// and the activation follows once at the end.
BOOL WINAPI ShowWindow(HWND handle, int command)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || window->IsDesktop())
        return FALSE;
    const BOOL wasVisible = (window->m_dwStyle & WS_VISIBLE) ? TRUE : FALSE;
    bool activate = false;
    switch (command) {
    case SW_HIDE:
        if (wasVisible)
            Conceal(*window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // This group hands activation to another window; SW_SHOWMINIMIZED below passes false and
        // leaves that out.
        Minimize(*window, true);
        break;
    case SW_SHOWMINIMIZED:
        Minimize(*window, false);
        break;
    case SW_SHOWMAXIMIZED:
        Maximize(*window);
        // The size is set before the window is revealed, so a hidden window first appears in its
        // final place.
        Reveal(*window);
        activate = true;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        Restore(*window);
        Reveal(*window);
        activate = true;
        break;
    case SW_SHOWNOACTIVATE:
        Restore(*window);
        Reveal(*window);
        break;
    case SW_SHOW:
        Reveal(*window);
        // SW_SHOW does not restore, so a minimised window stays minimised and is not activated.
        activate = !window->m_bMinimized;
        break;
    case SW_SHOWNA:
        Reveal(*window);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        // An unknown command leaves the window as it was and skips the activation and notification
        // below.
        return wasVisible;
    }
    // The helpers may have destroyed the window, so that is tested first; children and windows
    // with WS_EX_NOACTIVATE are not activated.
    if (activate && window->IsAlive() && window->IsTopLevel() && !(window->m_dwExStyle & WS_EX_NOACTIVATE))
        CInputState::Instance().SetActive(handle);
    if (window->IsTopLevel())
        CWindowManager::Instance().NotifyTopLevelChanged();
    return wasVisible;
}

BOOL WINAPI CloseWindow(HWND window)
{
    // ShowWindow answers FALSE for a window that was hidden, so IsWindow is asked before the call
    // is reported as failed. OpenIcon does the same.
    return ShowWindow(window, SW_MINIMIZE) || IsWindow(window);
}

BOOL WINAPI OpenIcon(HWND window)
{
    return ShowWindow(window, SW_RESTORE) || IsWindow(window);
}

BOOL WINAPI IsWindowVisible(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    return window && window->IsShownOnScreen();
}

BOOL WINAPI IsWindowEnabled(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    // Looks at the window's own bit: a child of a disabled parent still counts as enabled.
    return window && !(window->m_dwStyle & WS_DISABLED);
}

BOOL WINAPI IsIconic(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    return window && window->m_bMinimized;
}

BOOL WINAPI IsZoomed(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    // A window minimised from maximised keeps WS_MAXIMIZE, so the bit alone is not enough.
    return window && (window->m_dwStyle & WS_MAXIMIZE) && !window->m_bMinimized;
}

// Answers whether the window was disabled before, as the platform does.
BOOL WINAPI EnableWindow(HWND handle, BOOL enable)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    const BOOL wasDisabled = (window->m_dwStyle & WS_DISABLED) ? TRUE : FALSE;
    // Messages go out on a real change; enabling an enabled window does nothing but return FALSE.
    if (enable && wasDisabled) {
        window->m_dwStyle &= ~WS_DISABLED;
        CMessagePump::Send(*window, WM_ENABLE, TRUE, 0);
        CTaskBar::Instance().WindowEnabled(handle);
    } else if (!enable && !wasDisabled) {
        // A disabled window gives up the keyboard and the mouse first.
        CMessagePump::Send(*window, WM_CANCELMODE, 0, 0);
        CInputState& input = CInputState::Instance();
        // Set after WM_CANCELMODE, whose handler still finds the window enabled, and before the
        // focus moves, so handlers of that change find it disabled.
        window->m_dwStyle |= WS_DISABLED;
        std::shared_ptr<CWindow> focus = CWindowManager::Instance().Find(input.Focus());
        // A control inside the window loses the focus as well, whereas the capture test below
        // looks at this window alone.
        if (focus && (focus.get() == window.get() || focus->IsDescendantOf(*window)))
            input.SetFocus(nullptr);
        if (input.Capture() == handle)
            input.ReleaseCapture();
        // The steps above run handlers that may have destroyed the window.
        if (window->IsAlive())
            CMessagePump::Send(*window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

} // extern "C"
