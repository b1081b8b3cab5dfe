/*
 * Keeps the capture, focus and active window handles, two key tables and the cursor, and sends the
 * window messages that go with each change of owner. Focus depends on activation: focusing a
 * window first activates its top level, and deactivating a window takes the focus out of it.
 * Handles are stored before the messages go out, because a window procedure may call back in here
 * and change them again; the code therefore tests handles and liveness again between sends. The
 * mutex covers the cursor position alone.
 */
#include "input/CInputState.h"

#include "input/CMouseTracker.h"
#include "window/CWindowManager.h"

namespace platform::user {

CInputState& CInputState::Instance()
{
    static CInputState state;
    return state;
}

HWND CInputState::SetCapture(HWND window)
{
    const HWND previous = m_hCapture;
    if (previous == window)
        return previous;
    // Stored before the message below, so a WM_CAPTURECHANGED handler that asks for the capture
    // already sees the new holder.
    m_hCapture = window;
    CMouseTracker::Instance().SceneChanged();
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

void CInputState::ReleaseCapture()
{
    // With no capture held, SetCapture sees equal handles and returns without a message.
    SetCapture(nullptr);
}

HWND CInputState::SetFocus(HWND window)
{
    const HWND previous = m_hFocus;
    std::shared_ptr<CWindow> target = window ? CWindowManager::Instance().FindOrFail(window) : nullptr;
    if (window && !target)
        return nullptr;
    // Looks at the window's own style, not its ancestors'. A refusal returns NULL, just as a
    // success with no earlier focus does.
    if (target && (target->m_dwStyle & WS_DISABLED))
        return nullptr;
    if (previous == window)
        return previous;
    // Focus lives inside the active window: activate its top level first.
    if (target) {
        CWindow* topLevel = target->TopLevel();
        if (topLevel->m_hWnd != m_hActive)
            SetActive(topLevel->m_hWnd);
        // Activation runs window procedures that may destroy the target; the shared pointer keeps
        // its record readable for this test.
        if (!target->IsAlive())
            return nullptr;
    }
    // Set before WM_KILLFOCUS, so a handler that moves the focus wins, and the test further down
    // then skips the outdated WM_SETFOCUS.
    m_hFocus = window;
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The old focus may have moved the focus elsewhere in its WM_KILLFOCUS.
    if (m_hFocus == window && window && IsWindow(window))
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND CInputState::SetActive(HWND window, WORD activateCode)
{
    const HWND previous = m_hActive;
    std::shared_ptr<CWindow> target = window ? CWindowManager::Instance().FindOrFail(window) : nullptr;
    if (window && !target)
        return nullptr;
    // Activating a child means activating the top-level window that contains it.
    if (target && !target->IsTopLevel())
        target = CWindowManager::Instance().Find(target->TopLevel()->m_hWnd);
    window = target ? target->m_hWnd : nullptr;
    if (previous == window)
        return previous;

    // Holds the record while handlers run. If the previous window no longer exists this is null,
    // and the switch counts as coming from no active window.
    std::shared_ptr<CWindow> old = CWindowManager::Instance().Find(previous);
    m_hActive = window;
    if (old) {
        old->m_bActiveFrame = false;
        SendMessageA(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(window));
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->m_bMinimized),
                     reinterpret_cast<LPARAM>(window));
        // Focus inside the old window is lost with its activation.
        if (m_hFocus) {
            std::shared_ptr<CWindow> focus = CWindowManager::Instance().Find(m_hFocus);
            if (focus && (focus.get() == old.get() || focus->IsDescendantOf(*old))) {
                // Cleared before the message, so the handler finds no focus window, and saved
                // because the message still needs the handle.
                const HWND lost = m_hFocus;
                m_hFocus = nullptr;
                SendMessageA(lost, WM_KILLFOCUS, 0, 0);
            }
        }
    }
    // Sent only when no window was active before; a switch between two windows sends no
    // WM_ACTIVATEAPP.
    if (!old && target)
        SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    // The messages above may have destroyed the target or activated another window; then this
    // activation is abandoned.
    if (target && target->IsAlive() && m_hActive == window) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        target->m_bActiveFrame = true;
        SendMessageA(window, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(previous));
        SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(activateCode, target->m_bMinimized),
                     reinterpret_cast<LPARAM>(previous));
    }
    if (!target && old)
        SendMessageA(previous, WM_ACTIVATEAPP, FALSE, 0);
    return previous;
}

// Must run while the window can still be found by handle and is linked to its parent. The second
// focus test matters when the parent refuses the focus, for example because it is disabled.
void CInputState::ForgetWindow(CWindow& window)
{
    auto inside = [&](HWND handle) {
        std::shared_ptr<CWindow> held = CWindowManager::Instance().Find(handle);
        return held && (held.get() == &window || held->IsDescendantOf(window));
    };
    if (inside(m_hCapture))
        ReleaseCapture();
    // The dying window is told it loses the focus, as any window is; a
    // control gives it back to its parent, as a hidden one does.
    if (inside(m_hFocus) && window.IsChild())
        SetFocus(window.m_pParent->m_hWnd);
    // The active window keeps its activation without a focus window.
    if (inside(m_hFocus))
        SetFocus(nullptr);
    if (m_hActive == window.m_hWnd)
        ActivateNextAfter(window);
}

void CInputState::ActivateNextAfter(CWindow& leaving)
{
    if (m_hActive != leaving.m_hWnd)
        return;
    // The owner comes first, then the topmost other visible top-level window.
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindow> next = manager.Find(leaving.m_hOwner);
    if (next && (!(next->m_dwStyle & WS_VISIBLE) || next->m_bMinimized || (next->m_dwStyle & WS_DISABLED)))
        next = nullptr;
    if (!next) {
        // The first match in child order wins. Unlike the owner above, a candidate is also passed
        // over for WS_EX_NOACTIVATE or WS_EX_TOOLWINDOW.
        for (CWindow* candidate : manager.Desktop().m_apChildren) {
            if (candidate == &leaving || !candidate->IsAlive() || !(candidate->m_dwStyle & WS_VISIBLE)
                || candidate->m_bMinimized || (candidate->m_dwStyle & WS_DISABLED)
                || (candidate->m_dwExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)))
                continue;
            next = manager.Find(candidate->m_hWnd);
            break;
        }
    }
    // Without a candidate NULL is passed, which leaves no window active.
    SetActive(next ? next->m_hWnd : nullptr);
}

void CInputState::SetKeyDown(BYTE virtualKey, bool down, bool synchronous)
{
    auto& keys = synchronous ? m_abSyncKeys : m_abAsyncKeys;
    const bool wasDown = keys[virtualKey] & 0x80;
    if (down && !wasDown)
        keys[virtualKey] ^= 0x01;   // each press toggles
    // From 0x00, a press gives 0x81, a repeat keeps 0x81 and release leaves 0x01; the next press
    // gives 0x80 and its release 0x00.
    keys[virtualKey] = static_cast<BYTE>((keys[virtualKey] & 0x01) | (down ? 0x80 : 0));
    // The left/right forms share the generic key.
    auto generic = [&](BYTE left, BYTE right, BYTE both) {
        // The generic key stays down until both sides are up, and keeps its own toggle bit.
        if (virtualKey == left || virtualKey == right)
            keys[both] = static_cast<BYTE>((keys[both] & 0x01) | ((keys[left] | keys[right]) & 0x80));
    };
    generic(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
    generic(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
    generic(VK_LMENU, VK_RMENU, VK_MENU);
}

bool CInputState::IsKeyDown(BYTE virtualKey, bool synchronous) const
{
    return ((synchronous ? m_abSyncKeys : m_abAsyncKeys)[virtualKey] & 0x80) != 0;
}

bool CInputState::IsKeyToggled(BYTE virtualKey) const
{
    return (m_abSyncKeys[virtualKey] & 0x01) != 0;
}

WORD CInputState::MouseKeyFlags(bool synchronous) const
{
    WORD flags = 0;
    if (IsKeyDown(VK_LBUTTON, synchronous))
        flags |= MK_LBUTTON;
    if (IsKeyDown(VK_RBUTTON, synchronous))
        flags |= MK_RBUTTON;
    if (IsKeyDown(VK_MBUTTON, synchronous))
        flags |= MK_MBUTTON;
    if (IsKeyDown(VK_SHIFT, synchronous))
        flags |= MK_SHIFT;
    if (IsKeyDown(VK_CONTROL, synchronous))
        flags |= MK_CONTROL;
    return flags;
}

POINT CInputState::CursorPos() const
{
    // Both coordinates are copied under one lock, so a reader never gets x from one move and y
    // from another.
    std::lock_guard lock(m_cursorMutex);
    return m_ptCursor;
}

void CInputState::SetCursorPos(POINT point)
{
    const SIZE screen = CWindowManager::Instance().ScreenSize();
    // On a screen 1024 wide, 1500 becomes 1023 and -5 becomes 0.
    point.x = std::max<LONG>(0, std::min<LONG>(point.x, screen.cx - 1));
    point.y = std::max<LONG>(0, std::min<LONG>(point.y, screen.cy - 1));
    std::lock_guard lock(m_cursorMutex);
    m_ptCursor = point;
}

HCURSOR CInputState::SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = m_hCursor;
    m_hCursor = cursor;
    return previous;
}

void CInputState::Reset()
{
    // Handles are cleared directly, so no window gets a message about it.
    m_hCapture = nullptr;
    m_hFocus = nullptr;
    m_hActive = nullptr;
    m_abSyncKeys.fill(0);
    m_abAsyncKeys.fill(0);
    m_hCursor = nullptr;
    m_nCursorCount = 0;
    m_nDoubleClickTime = 500;
    m_nBeeps = 0;
    m_bLastInputKeyboard = false;
    const SIZE screen = CWindowManager::Instance().ScreenSize();
    std::lock_guard lock(m_cursorMutex);
    m_ptCursor = POINT{screen.cx / 2, screen.cy / 2};
}

} // namespace platform::user
