// CreateWindowExA and DestroyWindow: the messages of a window's birth and
// death in the platform's order.
#include "input/Caret.h"
#include "input/CInputState.h"
#include "messages/CMessagePump.h"
#include "messages/CMessageQueue.h"
#include "input/CMouseTracker.h"
#include "shell/CTaskBar.h"
#include "messages/CTimerTable.h"
#include "window/CWindowManager.h"
#include "window/WindowLifecycle.h"

using namespace platform::user;

namespace {

// Where the next CW_USEDEFAULT top-level window goes: cascading from the
// top-left corner, as the platform places them.
POINT NextDefaultPosition()
{
    // The counter is shared by all default-placed windows and lives as long as the program, so
    // each new window lands one step on from the last.
    static int s_nCascade = 0;
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // With a step of 30 the first window goes to (30,30) and the eighth to (240,240); the ninth
    // wraps back to (30,30), so the cascade does not run off the screen.
    const POINT point{step * (1 + s_nCascade % 8), step * (1 + s_nCascade % 8)};
    ++s_nCascade;
    return point;
}

// Climbs from the window's parent towards the desktop, telling each ancestor about the birth or
// death. The climb ends after the first ancestor that is not itself a child or that has
// WS_EX_NOPARENTNOTIFY. Top-level windows tell nobody.
void NotifyParents(CWindow& window, WORD event)
{
    if (!window.IsChild() || (window.m_dwExStyle & WS_EX_NOPARENTNOTIFY))
        return;
    CWindow* parent = window.m_pParent;
    const HWND child = window.m_hWnd;
    while (parent && !parent->IsDesktop()) {
        // Each ancestor receives the id and handle of the window the event is about, not those of
        // the level in between.
        CMessagePump::Send(*parent, WM_PARENTNOTIFY, MAKEWPARAM(event, window.m_nId), reinterpret_cast<LPARAM>(child));
        if (!parent->IsChild() || (parent->m_dwExStyle & WS_EX_NOPARENTNOTIFY))
            break;
        parent = parent->m_pParent;
    }
}

// The last stage of a death, after WM_NCDESTROY. Timers, mouse tracking and the caret are cleared
// by handle, then resources go, and removal from the manager comes last. The caller must hold a
// reference, since the manager may let go of its own.
void FinishDestroy(CWindow& window)
{
    window.m_life = EWindowLife::Destroyed;
    CTimerTable::Instance().KillAllOf(window.m_hWnd);
    CMouseTracker::Instance().ForgetWindow(window.m_hWnd);
    caret::OnWindowDestroyed(window.m_hWnd);
    platform::user::ReleaseWindowResources(window);
    // Balances the increment in CreateWindowExA, which is why that one happens before any message
    // can fail the creation.
    if (window.m_pClass)
        --window.m_pClass->m_nWindows;
    CWindowManager::Instance().Remove(window);
}

// WM_DESTROY goes to the window, then to its children as they die;
// WM_NCDESTROY comes after the children are gone.
void DestroyTree(CWindow& window)
{
    // Keeps the object in memory while handlers run and through FinishDestroy, whatever the
    // manager drops in the meantime.
    std::shared_ptr<CWindow> keep = CWindowManager::Instance().Find(window.m_hWnd);
    if (!keep)
        return;
    // Set before WM_DESTROY goes out, so a handler that calls DestroyWindow on the same window
    // gets TRUE at once and does not start a second teardown.
    window.m_life = EWindowLife::Destroying;
    CMessagePump::Send(window, WM_DESTROY, 0, 0);
    // The loop runs over a copy because m_apChildren can change as children die. A child that a
    // handler has already begun to destroy is skipped by the life test.
    const std::vector<CWindow*> children = window.m_apChildren;
    for (CWindow* child : children) {
        if (CWindowManager::Instance().Find(child->m_hWnd) && child->m_life == EWindowLife::Alive)
            DestroyTree(*child);
    }
    CMessagePump::Send(window, WM_NCDESTROY, 0, 0);
    FinishDestroy(window);
}

} // namespace

extern "C" {

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindowClass> cls = CWindowClassTable::Instance().Find(instance, className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent == HWND_MESSAGE)
        parent = nullptr;
    std::shared_ptr<CWindow> parentWindow;
    if (parent) {
        parentWindow = manager.FindOrFail(parent);
        if (!parentWindow)
            return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    // A child is placed and numbered within its parent, so WS_CHILD without one is refused before
    // anything is made.
    if (child && !parentWindow) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    // A thread that makes a window has a message queue from then on, so a
    // thread without one has ended (or never made a window).
    CMessageQueue::ForCurrentThread();
    auto window = std::make_shared<CWindow>();
    window->m_dwThreadId = CurrentThreadId();
    window->m_pClass = cls;
    // The procedure is copied from the class, so a later SetWindowLongPtrA with GWLP_WNDPROC
    // affects this window and not others of the class.
    window->m_pfnWndProc = cls->m_pfnWndProc;
    window->m_hInstance = instance;
    // The buffer gets its size here from the class and starts as zeros; the window long calls
    // check their indexes against that size.
    window->m_abExtra.assign(static_cast<size_t>(cls->m_nWindowExtra), 0);
    if (child) {
        window->m_pParent = parentWindow.get();
        window->m_pParentRecord = parentWindow;
        // The menu argument does double duty: for a child it carries the control id.
        window->m_nId = reinterpret_cast<UINT_PTR>(menu);
        window->m_wUiState = parentWindow->m_wUiState;
    } else {
        window->m_pParent = &manager.Desktop();
        // A top-level window's "parent" is its owner, always a top-level window.
        window->m_hOwner = parentWindow ? parentWindow->TopLevel()->m_hWnd : nullptr;
        window->m_hMenu = menu;
        // A window that is neither child nor popup is an overlapped one and gets a caption even if
        // the caller did not ask.
        if (!(style & WS_POPUP))
            style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }
    // WS_CAPTION contains WS_DLGFRAME, so the overlapped windows above get the raised edge too,
    // unless WS_EX_STATICEDGE is given.
    if (((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) && !(exStyle & WS_EX_STATICEDGE))
        exStyle |= WS_EX_WINDOWEDGE;
    // Visibility and the minimised and maximised states are held back until the window is built.
    // `style` still has them, and ShowWindow applies them at the end; with WS_VISIBLE already
    // stored, Reveal would return without doing anything.
    window->m_dwStyle = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window->m_dwExStyle = exStyle;

    if (!child && !(style & WS_POPUP)) {
        const SIZE screen = manager.ScreenSize();
        if (x == CW_USEDEFAULT) {
            const POINT place = NextDefaultPosition();
            x = place.x;
            y = place.y;
        }
        if (width == CW_USEDEFAULT) {
            // Places the right and bottom edges at three quarters of the screen. On 1920 by 1080
            // with x and y at 30, the size is 1410 by 780. A default width makes the given height
            // irrelevant.
            width = screen.cx * 3 / 4 - x;
            height = screen.cy * 3 / 4 - y;
        }
    }
    // Children and popups get no cascade: the default marker becomes 0. It must not reach the sums
    // below, where such a large negative number would spoil the rectangle.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;
    width = std::max(width, 0);
    height = std::max(height, 0);
    window->m_rcWindow = RECT{x, y, x + width, y + height};
    window->m_rcClient = window->m_rcWindow;
    window->m_rcNormal = window->m_rcWindow;

    // The window is registered before its first message because handlers are given the handle and
    // may use it straight away.
    const HWND handle = manager.Add(window);
    manager.PlaceInZOrder(*window, child ? HWND_BOTTOM : HWND_TOP);
    ++cls->m_nWindows;

    // The fields run height, width, y, x, the reverse of the arguments. The values are the
    // resolved ones, so handlers do not see CW_USEDEFAULT.
    CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    // A zero answer cancels the creation. DestroyTree is called directly, so parents, who have not
    // yet heard of the window, are not told of its death.
    if (!CMessagePump::Send(*window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (window->IsAlive())
            DestroyTree(*window);
        return nullptr;
    }
    if (!window->IsAlive())
        return nullptr;
    RECT client = window->m_rcWindow;
    // FALSE means lParam is a single RECT: the window rectangle goes in and the client area comes
    // out.
    CMessagePump::Send(*window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    window->m_rcClient = client;
    // Only -1 refuses at this stage; 0 and other answers let the creation go on. The full
    // DestroyWindow is used, as the handler may have made children, owned windows or shown the
    // window.
    if (CMessagePump::Send(*window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        if (window->IsAlive())
            DestroyWindow(handle);
        return nullptr;
    }
    if (!window->IsAlive())
        return nullptr;
    const RECT local = window->ClientRectLocal();
    CMessagePump::Send(*window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(local.right, local.bottom));
    CMessagePump::Send(*window, WM_MOVE, 0, MAKELPARAM(window->m_rcClient.left, window->m_rcClient.top));
    NotifyParents(*window, WM_CREATE);
    if (!window->IsAlive())
        return nullptr;
    // Minimised takes precedence over maximised, and both over plain showing.
    if (style & WS_MINIMIZE)
        ShowWindow(handle, SW_SHOWMINNOACTIVE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(handle, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    if (!child) {
        // The task bar comes with the first application window.
        CTaskBar::Instance().Ensure();
        manager.NotifyTopLevelChanged();
    }
    // Showing runs more handlers, so the handle is returned only if the window survived them.
    return window->IsAlive() ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindow> window = manager.FindOrFail(handle);
    if (!window)
        return FALSE;
    // A window may be destroyed by the thread that made it; one whose thread id is 0 is not bound
    // to a thread.
    if (window->IsDesktop() || (window->m_dwThreadId && window->m_dwThreadId != CurrentThreadId())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (window->m_life != EWindowLife::Alive)
        return TRUE;   // already on its way out (DestroyWindow from its own WM_DESTROY)

    // Remembered now because it is needed again after DestroyTree, when the window is gone.
    const bool topLevel = window->IsTopLevel();
    if (topLevel) {
        // Owned windows go first.
        for (auto& other : manager.AllWindows()) {
            // The recursive call takes each owned window's own owned windows along. The life test
            // skips those that an earlier round has already destroyed.
            if (other->IsTopLevel() && other->m_hOwner == handle && other->IsAlive())
                DestroyWindow(other->m_hWnd);
        }
    }
    NotifyParents(*window, WM_DESTROY);
    if (!window->IsAlive())
        return TRUE;
    // Hiding comes while the window is still whole, so SetWindowPos can repaint what it covered
    // and pass activation on before WM_DESTROY.
    if (window->m_dwStyle & WS_VISIBLE)
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (topLevel ? 0 : SWP_NOACTIVATE));
    if (!window->IsAlive())
        return TRUE;
    CInputState::Instance().ForgetWindow(*window);
    if (!window->IsAlive())
        return TRUE;
    DestroyTree(*window);
    if (topLevel)
        manager.NotifyTopLevelChanged();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
    return CWindowManager::Instance().Find(window) != nullptr;
}

} // extern "C"
