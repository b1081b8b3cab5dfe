// Walking the window tree: parents, owners, siblings, children by id,
// enumeration and finding windows by class and caption.
#include "window/CWindowManager.h"

#include <cstring>
#include <strings.h>

using namespace platform::user;

namespace {

// A null className or windowName is no filter at all, so two nulls accept any window. A window
// without a class fails as soon as a class is asked for.
bool Matches(const CWindow& window, LPCSTR className, LPCSTR windowName)
{
    if (className) {
        if (!window.m_pClass)
            return false;
        // An atom travels in the pointer value itself, so it has to be compared as a number;
        // handing it to strcasecmp would read from a tiny address.
        if (IS_INTRESOURCE(className)) {
            if (window.m_pClass->m_atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className)))
                return false;
        } else if (strcasecmp(window.m_pClass->m_strName.c_str(), className) != 0) {
            return false;
        }
    }
    // Captions must be equal to the letter, while class names above ignore case: class "button"
    // finds "Button", but caption "ok" does not find "OK".
    return !windowName || window.m_strText == windowName;
}

// Answers from the position in the parent's child list, whose front is the top of the Z order. A
// window without a parent has no siblings and gives null.
HWND Sibling(CWindow& window, UINT command)
{
    if (!window.m_pParent)
        return nullptr;
    const auto& siblings = window.m_pParent->m_apChildren;
    if (siblings.empty())
        return nullptr;
    auto self = std::find(siblings.begin(), siblings.end(), &window);
    switch (command) {
    case GW_HWNDFIRST: return siblings.front()->m_hWnd;
    case GW_HWNDLAST: return siblings.back()->m_hWnd;
    // The end test comes before self + 1, which must not be formed from end(). In a list A, B, C
    // the next of B is C and the next of C is null.
    case GW_HWNDNEXT: return (self != siblings.end() && self + 1 != siblings.end()) ? (*(self + 1))->m_hWnd : nullptr;
    case GW_HWNDPREV: return (self != siblings.end() && self != siblings.begin()) ? (*(self - 1))->m_hWnd : nullptr;
    default: return nullptr;
    }
}

// Calls `proc` for every live descendant, parents before their children,
// in Z order; the list is taken first so the callback may destroy windows.
bool EnumerateDescendants(CWindow& parent, WNDENUMPROC proc, LPARAM lParam)
{
    // Handles are kept instead of pointers, because a pointer could dangle after a callback while
    // a handle can be looked up again. Only this level is listed here; a child's own children are
    // listed after its callback has run.
    std::vector<HWND> handles;
    for (CWindow* child : parent.m_apChildren)
        handles.push_back(child->m_hWnd);
    for (HWND handle : handles) {
        // The shared_ptr holds the object through the callback, so child can still be dereferenced
        // for the recursion below.
        std::shared_ptr<CWindow> child = CWindowManager::Instance().Find(handle);
        if (!child)
            continue;
        if (!proc(handle, lParam))
            return false;
        // Looked up a second time because the callback may have destroyed this very window; its
        // subtree is then skipped. A false from a deeper level is passed up and ends the whole
        // walk.
        if (CWindowManager::Instance().Find(handle) && !EnumerateDescendants(*child, proc, lParam))
            return false;
    }
    return true;
}

} // namespace

extern "C" {

HWND WINAPI GetDesktopWindow()
{
    return CWindowManager::Instance().Desktop().m_hWnd;
}

HWND WINAPI GetWindow(HWND handle, UINT command)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return nullptr;
    switch (command) {
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
        return Sibling(*window, command);
    case GW_OWNER:
        // A child window has a parent and no owner, so m_hOwner is not consulted for it.
        return window->IsChild() ? nullptr : window->m_hOwner;
    case GW_CHILD:
        return window->m_apChildren.empty() ? nullptr : window->m_apChildren.front()->m_hWnd;
    case GW_ENABLEDPOPUP:
        // Owned windows are not children of their owner, so the search covers the manager's whole
        // list and not m_apChildren. Only direct ownership counts: a popup owned by another popup
        // of this window is not matched.
        for (auto& other : CWindowManager::Instance().AllWindows()) {
            if (other->IsTopLevel() && other->m_hOwner == handle && (other->m_dwStyle & WS_VISIBLE)
                && !(other->m_dwStyle & WS_DISABLED))
                return other->m_hWnd;
        }
        return nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND handle)
{
    // Null stands for the desktop, which makes the result the topmost top-level window.
    return GetWindow(handle ? handle : GetDesktopWindow(), GW_CHILD);
}

HWND WINAPI GetNextWindow(HWND handle, UINT command)
{
    return GetWindow(handle, command);
}

// The parent of a child window, the owner of a top-level one.
HWND WINAPI GetParent(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || window->IsDesktop())
        return nullptr;
    if (window->IsChild())
        return window->m_pParent->m_hWnd;
    // Without WS_POPUP an owned top-level window gives null here, although GetWindow with GW_OWNER
    // still reports its owner.
    return (window->m_dwStyle & WS_POPUP) ? window->m_hOwner : nullptr;
}

HWND WINAPI GetAncestor(HWND handle, UINT flags)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || window->IsDesktop())
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        // This is the real tree parent, so a top-level window gives the desktop here, where
        // GetParent gives the owner or null.
        return window->m_pParent->m_hWnd;
    case GA_ROOT:
        return window->TopLevel()->m_hWnd;
    case GA_ROOTOWNER: {
        HWND root = window->TopLevel()->m_hWnd;
        // Climbs the owner chain until GetWindow finds no further owner: a dialog owned by a
        // dialog owned by a main window ends at the main window.
        while (HWND owner = GetWindow(root, GW_OWNER))
            root = owner;
        return root;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Returns the old parent, or null on failure. A null new parent means the desktop. Nothing here
// sets or clears WS_CHILD or WS_POPUP, so a caller that changes a window's kind has to adjust
// those bits itself.
HWND WINAPI SetParent(HWND childHandle, HWND newParentHandle)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindow> child = manager.FindOrFail(childHandle);
    if (!child || child->IsDesktop())
        return nullptr;
    std::shared_ptr<CWindow> newParent = newParentHandle ? manager.FindOrFail(newParentHandle)
                                                         : manager.Find(GetDesktopWindow());
    if (!newParent)
        return nullptr;
    // Keeps the tree free of cycles. With B inside A, putting A under B would make each an
    // ancestor of the other, and a walk along m_pParent could run forever.
    if (newParent.get() == child.get() || newParent->IsDescendantOf(*child)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The old parent and the visible bit are read first, since the steps below overwrite both.
    const HWND previous = child->m_pParent->m_hWnd;
    const bool visible = (child->m_dwStyle & WS_VISIBLE) != 0;
    // The window is hidden while still linked under its old parent and shown again only once it is
    // placed under the new one, so it is never visible halfway through the move.
    if (visible)
        ShowWindow(childHandle, SW_HIDE);
    // Unlinking comes while m_pParent still names the old parent. After that m_pParent and
    // m_pParentRecord change together, as both must refer to the same window.
    manager.Unlink(*child);
    child->m_pParent = newParent.get();
    child->m_pParentRecord = newParent;
    manager.PlaceInZOrder(*child, HWND_TOP);
    // SW_SHOWNA shows the window without activating it, so a change of parent does not move the
    // activation.
    if (visible)
        ShowWindow(childHandle, SW_SHOWNA);
    manager.NotifyTopLevelChanged();
    return previous;
}

// A window is not its own child. For a button in a child panel of a dialog, the walk goes from
// button to panel and then meets the dialog, giving TRUE; it stops at the dialog, so the desktop
// gives FALSE.
BOOL WINAPI IsChild(HWND parentHandle, HWND handle)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindow> parent = manager.Find(parentHandle);
    std::shared_ptr<CWindow> window = manager.Find(handle);
    if (!parent || !window)
        return FALSE;
    // Only the chain of WS_CHILD windows counts; ownership does not.
    for (CWindow* step = window.get(); step->IsChild() && step->m_pParent; step = step->m_pParent) {
        if (step->m_pParent == parent.get())
            return TRUE;
    }
    return FALSE;
}

// Looks at direct children only, not deeper ones. If several share an id, the topmost live one
// wins.
HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(dialog);
    if (!window)
        return nullptr;
    for (CWindow* child : window->m_apChildren) {
        if (child->IsAlive() && static_cast<int>(child->m_nId) == id)
            return child->m_hWnd;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// Zero is returned for a bad handle and for a window that is not a child, so it cannot be told
// apart from a control whose id is 0.
int WINAPI GetDlgCtrlID(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !window->IsChild())
        return 0;
    return static_cast<int>(window->m_nId);
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    std::shared_ptr<CWindow> window = parent ? CWindowManager::Instance().FindOrFail(parent)
                                             : CWindowManager::Instance().Find(GetDesktopWindow());
    if (!window || !proc)
        return FALSE;
    // The result is dropped on purpose of the return value: a callback that stops the walk still
    // yields TRUE, unlike in EnumWindows.
    EnumerateDescendants(*window, proc, lParam);
    return TRUE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> handles;
    for (CWindow* window : CWindowManager::Instance().Desktop().m_apChildren)
        handles.push_back(window->m_hWnd);
    for (HWND handle : handles) {
        // Rechecked before each call, because an earlier callback may have destroyed a window that
        // is still in the list.
        if (IsWindow(handle) && !proc(handle, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL WINAPI EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> handles;
    for (CWindow* window : CWindowManager::Instance().Desktop().m_apChildren) {
        // The thread filter is applied while the list is taken, so windows created by the
        // callbacks are not visited.
        if (window->m_dwThreadId == threadId)
            handles.push_back(window->m_hWnd);
    }
    for (HWND handle : handles) {
        if (IsWindow(handle) && !proc(handle, lParam))
            return FALSE;
    }
    return TRUE;
}

HWND WINAPI FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    CWindowManager& manager = CWindowManager::Instance();
    std::shared_ptr<CWindow> window = parent ? manager.FindOrFail(parent) : manager.Find(GetDesktopWindow());
    if (!window)
        return nullptr;
    // Passing the previous hit as childAfter continues a search: with children A, B, C and
    // childAfter A, testing starts at B. If childAfter is not a direct child, started stays false
    // and the search fails.
    bool started = childAfter == nullptr;
    for (CWindow* child : window->m_apChildren) {
        if (!started) {
            started = child->m_hWnd == childAfter;
            continue;
        }
        if (child->IsAlive() && Matches(*child, className, windowName))
            return child->m_hWnd;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName)
{
    // The null parent searches the desktop's children, so only top-level windows can be found.
    return FindWindowExA(nullptr, nullptr, className, windowName);
}

DWORD WINAPI GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    // A window with no recorded thread is reported as belonging to the calling thread, since 0
    // would mean failure.
    return window->m_dwThreadId ? window->m_dwThreadId : CurrentThreadId();
}

HWND WINAPI WindowFromPoint(POINT point)
{
    CWindow* window = CWindowManager::Instance().WindowFromScreenPoint(point);
    return window ? window->m_hWnd : nullptr;
}

// Three outcomes: null for a point outside the client area, the topmost live child under the
// point, or the parent itself when no child is there.
HWND WINAPI ChildWindowFromPoint(HWND parentHandle, POINT point)
{
    std::shared_ptr<CWindow> parent = CWindowManager::Instance().FindOrFail(parentHandle);
    if (!parent)
        return nullptr;
    const RECT client = parent->ClientRectLocal();
    if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
        return nullptr;
    const POINT origin = parent->ClientOriginOnScreen();
    // Child rectangles are in screen coordinates, so the point is moved there too: client point
    // (5, 5) with the origin at (100, 200) is tested as (105, 205).
    const POINT screen{point.x + origin.x, point.y + origin.y};
    // Hidden and disabled children count here, unlike for WindowFromPoint.
    for (CWindow* child : parent->m_apChildren) {
        const RECT rect = child->WindowRectOnScreen();
        if (child->IsAlive() && screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top
            && screen.y < rect.bottom)
            return child->m_hWnd;
    }
    return parentHandle;
}

} // extern "C"
