#include "input/CInputRouter.h"

#include "painting/CNonClientLayout.h"

#include "input/CInputState.h"
#include "messages/CMessageQueue.h"
#include "input/CMouseTracker.h"
#include "shell/CTaskBar.h"
#include "window/CWindowManager.h"
#include "input/KeyboardLayout.h"

#include <platform/clock.h>

#include <cstdlib>

namespace platform::user {

namespace {

constexpr UINT NONCLIENT_OFFSET = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

UINT ButtonMessage(EMouseButton button, EInputKind kind)
{
    static constexpr UINT downMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    const UINT down = downMessages[static_cast<int>(button)];
    return kind == EInputKind::ButtonDown ? down : down + 1;
}

BYTE ButtonKey(EMouseButton button)
{
    static constexpr BYTE keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    return keys[static_cast<int>(button)];
}

WORD ButtonFlag(EMouseButton button)
{
    static constexpr WORD flags[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    return flags[static_cast<int>(button)];
}

DWORD OwnerThread(const CWindow& window, DWORD reader)
{
    return window.m_dwThreadId ? window.m_dwThreadId : reader;   // the desktop serves any thread
}

// The capture or focus held by a window of an ended thread would send all
// mouse or key input to it for good.
void ForgetEndedThread(DWORD thread)
{
    CInputState& input = CInputState::Instance();
    auto endedHolds = [&](HWND handle) {
        std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
        return window && window->m_dwThreadId == thread;
    };
    if (endedHolds(input.Capture()))
        input.ReleaseCapture();
    if (endedHolds(input.Focus()))
        input.SetFocus(nullptr);
}

} // namespace

CInputRouter& CInputRouter::Instance()
{
    static CInputRouter router;
    return router;
}

void CInputRouter::Inject(CInputEvent event, bool coalesce)
{
    CInputState& input = CInputState::Instance();
    event.m_dwTime = static_cast<DWORD>(platform::clock::NowMicroseconds() / 1000);
    switch (event.m_kind) {
    case EInputKind::MouseMove:
        input.SetCursorPos(event.m_pt);
        break;
    case EInputKind::ButtonDown:
    case EInputKind::ButtonUp:
        input.SetCursorPos(event.m_pt);
        input.SetKeyDown(ButtonKey(event.m_button), event.m_kind == EInputKind::ButtonDown, false);
        break;
    case EInputKind::KeyDown:
    case EInputKind::KeyUp:
        input.SetKeyDown(event.m_nVirtualKey, event.m_kind == EInputKind::KeyDown, false);
        break;
    default:
        break;
    }
    {
        std::lock_guard lock(m_mutex);
        if (coalesce && event.m_kind == EInputKind::MouseMove && !m_events.empty()
            && m_events.back().m_kind == EInputKind::MouseMove)
            m_events.back() = event;
        else
            m_events.push_back(event);
    }
    // Any GUI thread may own the window the event lands on.
    for (auto& window : CWindowManager::Instance().AllWindows()) {
        if (auto queue = CMessageQueue::ForThread(window->m_dwThreadId))
            queue->Wake();
    }
    if (auto queue = CMessageQueue::ForThread(CurrentThreadId()))
        queue->Wake();
}

bool CInputRouter::HasPending() const
{
    std::lock_guard lock(m_mutex);
    return !m_events.empty();
}

void CInputRouter::DiscardPending()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
    m_lastClick = CLastClick{};
}

std::optional<MSG> CInputRouter::Take(DWORD threadId, const std::function<bool(const MSG&)>& accept, bool remove)
{
    for (;;) {
        CInputEvent event;
        {
            std::lock_guard lock(m_mutex);
            if (m_events.empty())
                return std::nullopt;
            event = m_events.front();
        }
        DWORD owner = threadId;
        std::optional<MSG> msg = Route(event, owner, remove);
        // Input for another thread waits for that thread to read it; for a
        // window whose thread has ended nobody ever will, so it is dropped
        // instead of holding up everyone's input behind it.
        const bool ownerEnded = owner != threadId && !CMessageQueue::ForThread(owner);
        if (owner != threadId && !ownerEnded)
            return std::nullopt;
        if (ownerEnded) {
            msg.reset();
            ForgetEndedThread(owner);
        }
        if (!msg && !remove && !ownerEnded)
            return std::nullopt;
        if (msg && !accept(*msg))
            return std::nullopt;
        if (msg && !remove)
            return msg;
        {
            std::lock_guard lock(m_mutex);
            if (!m_events.empty())
                m_events.pop_front();
        }
        CInputState& input = CInputState::Instance();
        if (event.m_kind == EInputKind::ButtonDown || event.m_kind == EInputKind::ButtonUp)
            input.SetKeyDown(ButtonKey(event.m_button), event.m_kind == EInputKind::ButtonDown, true);
        if (event.m_kind == EInputKind::KeyDown || event.m_kind == EInputKind::KeyUp)
            input.SetKeyDown(event.m_nVirtualKey, event.m_kind == EInputKind::KeyDown, true);
        if (msg)
            return msg;
        // A swallowed event: look at the next one.
    }
}

std::optional<MSG> CInputRouter::Route(const CInputEvent& event, DWORD& ownerThread, bool commit)
{
    if (event.m_kind == EInputKind::KeyDown || event.m_kind == EInputKind::KeyUp
        || event.m_kind == EInputKind::Character)
        return RouteKey(event, ownerThread);
    switch (event.m_kind) {
    case EInputKind::CloseRequest:
    case EInputKind::FocusLost:
    case EInputKind::ScreenResize:
        return RouteShellRequest(event, ownerThread);
    case EInputKind::PointerLeave:
        RoutePointerLeave(event, commit);
        return std::nullopt;
    default:
        return RouteMouse(event, ownerThread, commit);
    }
}

namespace {

// The deepest window under the point that does not answer HTTRANSPARENT:
// a transparent window (a static, a group box) passes the point to the
// windows beneath it, its lower siblings first, then its parent. Stops at
// a window of another thread (`foreignThread` set, `stop` true). Records
// are held, so a procedure that destroys windows while it answers
// WM_NCHITTEST frees nothing under the walk.
std::shared_ptr<CWindow> FindHitWindow(const CWindow& parent, POINT point, DWORD readerThread, LRESULT& hit,
                                       DWORD& foreignThread, bool& stop)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::vector<std::shared_ptr<CWindow>> children;
    for (CWindow* child : parent.m_apChildren) {
        if (std::shared_ptr<CWindow> held = manager.Find(child->m_hWnd))
            children.push_back(std::move(held));
    }
    for (const std::shared_ptr<CWindow>& child : children) {
        if (!(child->m_dwStyle & WS_VISIBLE) || !child->IsAlive())
            continue;
        // A disabled control lets the click fall through to its parent.
        if (child->IsChild() && (child->m_dwStyle & WS_DISABLED))
            continue;
        if (!PointInRect(child->WindowRectOnScreen(), point))
            continue;
        // Children only receive input inside their parent's client area.
        if (PointInRect(child->ClientRectOnScreen(), point) && !child->m_bMinimized) {
            if (std::shared_ptr<CWindow> inner = FindHitWindow(*child, point, readerThread, hit, foreignThread, stop))
                return inner;
            if (stop)
                return nullptr;
        }
        if (OwnerThread(*child, readerThread) != readerThread) {
            foreignThread = child->m_dwThreadId;
            stop = true;
            return nullptr;
        }
        hit = SendMessageA(child->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        if (hit != HTTRANSPARENT)
            return child;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<CWindow> CInputRouter::HitTarget(POINT point, DWORD readerThread, LRESULT& hit, DWORD& foreignThread)
{
    CWindowManager& manager = CWindowManager::Instance();
    hit = HTCLIENT;
    bool stop = false;
    std::shared_ptr<CWindow> found = FindHitWindow(manager.Desktop(), point, readerThread, hit, foreignThread, stop);
    if (stop)
        return nullptr;
    if (!found) {
        hit = HTCLIENT;
        return manager.Find(manager.Desktop().m_hWnd);
    }
    return found;
}

std::optional<MSG> CInputRouter::RouteMouse(const CInputEvent& event, DWORD& ownerThread, bool commit)
{
    CWindowManager& manager = CWindowManager::Instance();
    CInputState& input = CInputState::Instance();
    const LPARAM screenPoint = MAKELPARAM(event.m_pt.x, event.m_pt.y);

    std::shared_ptr<CWindow> target;
    LRESULT hit = HTCLIENT;
    if (event.m_kind == EInputKind::Wheel) {
        // The wheel turns the focus window, else the active one.
        target = manager.Find(input.Focus());
        if (!target)
            target = manager.Find(input.Active());
    }
    if (!target)
        target = manager.Find(input.Capture());
    const bool captured = target && event.m_kind != EInputKind::Wheel;
    if (!target) {
        DWORD foreignThread = 0;
        target = HitTarget(event.m_pt, ownerThread, hit, foreignThread);
        if (foreignThread) {
            ownerThread = foreignThread;
            return std::nullopt;
        }
        // A window may destroy itself (or its parent) in WM_NCHITTEST.
        if (!target || !target->IsAlive())
            return std::nullopt;
    } else if (event.m_kind == EInputKind::Wheel) {
        hit = HTCLIENT;
    }
    ownerThread = OwnerThread(*target, ownerThread);
    if (commit && event.m_kind != EInputKind::Wheel)
        CMouseTracker::Instance().MouseAt(target->m_hWnd, hit, captured, event.m_pt);
    if (commit && event.m_kind == EInputKind::ButtonDown)
        input.NoteInputSource(false);

    // A disabled window (the owner of a modal box) takes no mouse input.
    if (!target->IsEnabledWithAncestors() || hit == HTERROR) {
        if (commit && event.m_kind == EInputKind::ButtonDown)
            MessageBeep(0);
        return std::nullopt;
    }

    MSG msg{};
    msg.hwnd = target->m_hWnd;
    msg.time = event.m_dwTime;
    msg.pt = event.m_pt;
    const bool client = hit == HTCLIENT;

    WORD keyFlags = input.MouseKeyFlags(true);
    if (event.m_kind == EInputKind::ButtonDown)
        keyFlags |= ButtonFlag(event.m_button);
    if (event.m_kind == EInputKind::ButtonUp)
        keyFlags &= ~ButtonFlag(event.m_button);
    if (input.IsKeyDown(VK_SHIFT, false))
        keyFlags |= MK_SHIFT;
    if (input.IsKeyDown(VK_CONTROL, false))
        keyFlags |= MK_CONTROL;

    if (event.m_kind == EInputKind::Wheel) {
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(keyFlags, static_cast<WORD>(static_cast<SHORT>(event.m_nWheelDelta)));
        msg.lParam = screenPoint;
        return msg;
    }

    UINT clientMessage = event.m_kind == EInputKind::MouseMove ? WM_MOUSEMOVE : ButtonMessage(event.m_button, event.m_kind);
    if (event.m_kind == EInputKind::ButtonDown) {
        const bool wantsDouble = !client || (target->m_pClass && (target->m_pClass->m_nStyle & CS_DBLCLKS));
        const int slopX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int slopY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        const bool isDouble = m_lastClick.m_bValid && m_lastClick.m_hWnd == target->m_hWnd
            && m_lastClick.m_nMessage == clientMessage && event.m_dwTime - m_lastClick.m_dwTime <= input.DoubleClickTime()
            && std::abs(event.m_pt.x - m_lastClick.m_pt.x) <= slopX && std::abs(event.m_pt.y - m_lastClick.m_pt.y) <= slopY;
        if (commit) {
            if (isDouble && wantsDouble)
                m_lastClick.m_bValid = false;   // a third click starts over
            else
                m_lastClick = CLastClick{target->m_hWnd, clientMessage, event.m_dwTime, event.m_pt, true};
        }
        if (isDouble && wantsDouble)
            clientMessage += 2;   // ...DOWN -> ...DBLCLK
    }
    msg.message = client ? clientMessage : clientMessage - NONCLIENT_OFFSET;

    if (commit && !input.Capture()) {
        if (event.m_kind == EInputKind::ButtonDown) {
            CWindow* topLevel = target->TopLevel();
            if (!target->IsDesktop() && topLevel->m_hWnd != input.Active()
                && !(topLevel->m_dwExStyle & WS_EX_NOACTIVATE)) {
                const LRESULT answer = SendMessageA(target->m_hWnd, WM_MOUSEACTIVATE,
                                                    reinterpret_cast<WPARAM>(topLevel->m_hWnd),
                                                    MAKELPARAM(hit, msg.message));
                if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(topLevel->m_hWnd))
                    input.SetActive(topLevel->m_hWnd, WA_CLICKACTIVE);
                if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
                    return std::nullopt;
            }
        }
        if ((event.m_kind == EInputKind::MouseMove || event.m_kind == EInputKind::ButtonDown) && IsWindow(target->m_hWnd))
            SendMessageA(target->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->m_hWnd),
                         MAKELPARAM(hit, client ? clientMessage : msg.message));
        if (!IsWindow(target->m_hWnd))
            return std::nullopt;
    }

    if (client) {
        const POINT origin = target->ClientOriginOnScreen();
        msg.wParam = keyFlags;
        msg.lParam = MAKELPARAM(event.m_pt.x - origin.x, event.m_pt.y - origin.y);
    } else {
        msg.wParam = static_cast<WPARAM>(hit);
        msg.lParam = screenPoint;
    }
    return msg;
}

std::optional<MSG> CInputRouter::RouteKey(const CInputEvent& event, DWORD& ownerThread)
{
    CWindowManager& manager = CWindowManager::Instance();
    CInputState& input = CInputState::Instance();
    std::shared_ptr<CWindow> target = manager.Find(input.Focus());
    const bool noFocus = !target;
    if (!target)
        target = manager.Find(input.Active());
    if (!target)
        return std::nullopt;   // nobody to type to: the key is dropped
    ownerThread = OwnerThread(*target, ownerThread);

    MSG msg{};
    msg.hwnd = target->m_hWnd;
    msg.time = event.m_dwTime;
    msg.pt = input.CursorPos();
    if (event.m_kind == EInputKind::Character) {
        msg.message = WM_CHAR;
        msg.wParam = event.m_nCharacter;
        msg.lParam = 1;
        return msg;
    }
    const bool down = event.m_kind == EInputKind::KeyDown;
    input.NoteInputSource(true);
    const BYTE key = event.m_nVirtualKey;
    // The state as of this event (the synchronous one), not of the latest
    // injected: Alt let go after the key must not turn it into a plain key.
    const bool altHeld = input.IsKeyDown(VK_MENU, true) || key == VK_MENU || key == VK_LMENU || key == VK_RMENU;
    const bool system = altHeld || key == VK_F10 || noFocus;
    const bool wasDown = input.IsKeyDown(key, true);
    msg.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Generic forms of left/right keys, as the platform reports them.
    BYTE reported = key;
    if (key == VK_LSHIFT || key == VK_RSHIFT)
        reported = VK_SHIFT;
    if (key == VK_LCONTROL || key == VK_RCONTROL)
        reported = VK_CONTROL;
    if (key == VK_LMENU || key == VK_RMENU)
        reported = VK_MENU;
    msg.wParam = reported;
    const UINT scanCode = ScanCodeForKey(key);
    DWORD lParam = 1 | ((scanCode & 0xFF) << 16);
    if (scanCode & 0xFF00)
        lParam |= static_cast<DWORD>(KF_EXTENDED) << 16;
    if (altHeld)
        lParam |= 1u << 29;
    if (!down || wasDown)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    msg.lParam = static_cast<LPARAM>(lParam);
    return msg;
}

// The shell answers what happens to the screen itself on its own thread,
// through the task bar: a closed screen asks the applications' windows to
// close, a lost focus ends menus and captures, a new size changes the
// display mode. Before the shell has started there is nobody to tell.
std::optional<MSG> CInputRouter::RouteShellRequest(const CInputEvent& event, DWORD& ownerThread)
{
    std::shared_ptr<CWindow> bar = CWindowManager::Instance().Find(CTaskBar::Instance().Window());
    if (!bar)
        return std::nullopt;
    ownerThread = bar->m_dwThreadId;
    MSG msg{};
    msg.hwnd = bar->m_hWnd;
    switch (event.m_kind) {
    case EInputKind::FocusLost: msg.message = CTaskBar::WM_SCREEN_FOCUS_LOST; break;
    case EInputKind::ScreenResize:
        msg.message = CTaskBar::WM_SCREEN_RESIZE;
        msg.lParam = MAKELPARAM(event.m_size.cx, event.m_size.cy);
        break;
    default: msg.message = CTaskBar::WM_CLOSE_APPLICATIONS; break;
    }
    msg.time = event.m_dwTime;
    msg.pt = event.m_pt;
    return msg;
}

// The mouse left the screen: the windows it was over hear that it left them
// (their TrackMouseEvent watch ends), unless a capture still holds it.
void CInputRouter::RoutePointerLeave(const CInputEvent& event, bool commit)
{
    if (!commit || CInputState::Instance().Capture())
        return;
    CMouseTracker::Instance().MouseAt(CWindowManager::Instance().Desktop().m_hWnd, HTNOWHERE, false, event.m_pt);
}

} // namespace platform::user
