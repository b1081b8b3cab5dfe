/*
 * Keeps the process's windows in two linked forms: a table from handle to shared_ptr, which owns
 * the records, and a tree of raw child pointers under the desktop, which gives Z order. A window
 * enters the table through Add and the tree through PlaceInZOrder, which needs m_pParent set;
 * Remove takes it out of both. Find answers from the table, while hit testing and AllWindows walk
 * the tree. The mutex is recursive because Remove calls Unlink with it held.
 */
#include "window/CWindowManager.h"

#include "window/WindowProcedures.h"

#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::user {

DWORD CurrentThreadId()
{
    // The kernel's thread id is asked for once per thread and then kept, so later calls cost no
    // system call.
    thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

namespace {

// VANTOR_SCREEN="WIDTHxHEIGHT" chooses another desktop size.
SIZE InitialScreenSize()
{
    SIZE size{1024, 768};
    if (const char* text = std::getenv("VANTOR_SCREEN")) {
        int width = 0;
        int height = 0;
        // Both numbers must be in range or the default stays whole: "1280x1024" is taken, but
        // "300x900" gives 1024x768, because 300 is below 320.
        if (std::sscanf(text, "%dx%d", &width, &height) == 2 && width >= 320 && height >= 200 && width <= 8192
            && height <= 8192)
            size = SIZE{width, height};
    }
    return size;
}

} // namespace

CWindowManager& CWindowManager::Instance()
{
    static CWindowManager manager;
    return manager;
}

CWindowManager::CWindowManager()
{
    // The desktop has no parent, which is what IsDesktop tests, and no m_pClass, so code that
    // reads a window's class must allow for null.
    m_pDesktop = std::make_shared<CWindow>();
    CWindow& desktop = *m_pDesktop;
    desktop.m_pfnWndProc = DesktopWindowProc;
    desktop.m_dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    const SIZE size = InitialScreenSize();
    desktop.m_rcWindow = RECT{0, 0, size.cx, size.cy};
    desktop.m_rcClient = desktop.m_rcWindow;
    desktop.m_strText = "";
    Add(m_pDesktop);
}

std::shared_ptr<CWindow> CWindowManager::Find(HWND window) const
{
    if (!window)
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(reinterpret_cast<uintptr_t>(window));
    // A window in the Destroying state is still found, so its handle works while it is being torn
    // down; only Destroyed hides it.
    if (found == m_windows.end() || found->second->m_life == EWindowLife::Destroyed)
        return nullptr;
    return found->second;
}

std::shared_ptr<CWindow> CWindowManager::FindOrFail(HWND window) const
{
    std::shared_ptr<CWindow> found = Find(window);
    if (!found)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return found;
}

SIZE CWindowManager::ScreenSize() const
{
    // Right and bottom serve as width and height because the desktop's rectangle starts at 0, 0.
    return SIZE{m_pDesktop->m_rcWindow.right, m_pDesktop->m_rcWindow.bottom};
}

void CWindowManager::SetScreenSize(SIZE size)
{
    m_pDesktop->m_rcWindow = RECT{0, 0, size.cx, size.cy};
    m_pDesktop->m_rcClient = m_pDesktop->m_rcWindow;
}

HWND CWindowManager::Add(const std::shared_ptr<CWindow>& window)
{
    std::lock_guard lock(m_mutex);
    // Handles are never reused, so a stale handle can never reach a new window.
    const uintptr_t value = m_nextHandle;
    m_nextHandle += 4;
    window->m_hWnd = reinterpret_cast<HWND>(value);
    m_windows.emplace(value, window);
    return window->m_hWnd;
}

void CWindowManager::Remove(CWindow& window)
{
    // Locals die in reverse order, so the lock goes first and the record after it. If the table
    // held the last reference, `window` is gone on return.
    std::shared_ptr<CWindow> keep;   // released outside the lock
    std::lock_guard lock(m_mutex);
    Unlink(window);
    auto found = m_windows.find(reinterpret_cast<uintptr_t>(window.m_hWnd));
    if (found != m_windows.end()) {
        keep = found->second;
        m_windows.erase(found);
    }
}

void CWindowManager::Unlink(CWindow& child)
{
    std::lock_guard lock(m_mutex);
    if (!child.m_pParent)
        return;
    auto& siblings = child.m_pParent->m_apChildren;
    // m_pParent stays set, so the window can still find its ancestors and PlaceInZOrder can link
    // it again.
    std::erase(siblings, &child);
}

void CWindowManager::PlaceInZOrder(CWindow& child, HWND insertAfter)
{
    std::lock_guard lock(m_mutex);
    if (!child.m_pParent)
        return;
    auto& siblings = child.m_pParent->m_apChildren;
    // Erasing comes before any iterator is taken, since it would invalidate them. For a child not
    // yet linked it does nothing, so the same call links new windows.
    std::erase(siblings, &child);

    if (insertAfter == HWND_TOPMOST)
        child.m_dwExStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        child.m_dwExStyle &= ~WS_EX_TOPMOST;
    const bool topmost = (child.m_dwExStyle & WS_EX_TOPMOST) != 0;
    // The first sibling that is not topmost: the band boundary.
    auto bandEnd = siblings.begin();
    // This relies on the topmost siblings standing together at the front, which every insertion
    // below preserves.
    while (bandEnd != siblings.end() && ((*bandEnd)->m_dwExStyle & WS_EX_TOPMOST))
        ++bandEnd;

    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        siblings.insert(topmost ? siblings.begin() : bandEnd, &child);
        return;
    }
    if (insertAfter == HWND_BOTTOM) {
        siblings.insert(topmost ? bandEnd : siblings.end(), &child);
        return;
    }
    // With siblings T1, T2, A, B, where the T's are topmost, bandEnd is 2. A normal window placed
    // after T1 would get position 1 and is moved to 2; a topmost one placed after B would get 4
    // and is moved back to 2.
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if ((*it)->m_hWnd == insertAfter) {
            auto position = it + 1;
            // A normal window cannot go into the topmost band, nor the other way.
            if (!topmost && position < bandEnd)
                position = bandEnd;
            if (topmost && position > bandEnd)
                position = bandEnd;
            siblings.insert(position, &child);
            return;
        }
    }
    // `insertAfter` is no sibling, or is the child itself, just erased: the window goes to the top
    // of its band.
    siblings.insert(topmost ? siblings.begin() : bandEnd, &child);
}

// Goes down one level per round, taking the first child in Z order that holds the point. `root`
// itself is not tested, so it is returned even for a point outside it. Right and bottom edges are
// exclusive.
CWindow* CWindowManager::WindowFromScreenPoint(POINT point, CWindow* root)
{
    CWindow* parent = root ? root : m_pDesktop.get();
    for (;;) {
        CWindow* hit = nullptr;
        for (CWindow* child : parent->m_apChildren) {
            if (!(child->m_dwStyle & WS_VISIBLE) || !child->IsAlive())
                continue;
            // A disabled control lets the click fall through to its parent.
            if (child->IsChild() && (child->m_dwStyle & WS_DISABLED))
                continue;
            const RECT rect = child->WindowRectOnScreen();
            if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
                hit = child;
                break;
            }
        }
        if (!hit)
            return parent;
        // Children only receive input inside their parent's client area.
        const RECT client = hit->ClientRectOnScreen();
        const bool inClient = point.x >= client.left && point.x < client.right && point.y >= client.top
            && point.y < client.bottom;
        if (!inClient || hit->m_bMinimized)
            return hit;
        parent = hit;
    }
}

// Call with the lock held. A child missing from the table is skipped together with everything
// below it.
void CWindowManager::CollectTree(CWindow& window, std::vector<std::shared_ptr<CWindow>>& out) const
{
    for (CWindow* child : window.m_apChildren) {
        auto found = m_windows.find(reinterpret_cast<uintptr_t>(child->m_hWnd));
        if (found == m_windows.end())
            continue;
        out.push_back(found->second);
        CollectTree(*child, out);
    }
}

// The desktop itself is not in the list. The shared_ptrs keep the records valid even if a caller
// destroys windows while going through them.
std::vector<std::shared_ptr<CWindow>> CWindowManager::AllWindows() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<CWindow>> out;
    CollectTree(*m_pDesktop, out);
    return out;
}

std::vector<std::shared_ptr<CWindow>> CWindowManager::WindowsOfThread(DWORD threadId) const
{
    std::vector<std::shared_ptr<CWindow>> out;
    for (auto& window : AllWindows()) {
        if (window->m_dwThreadId == threadId)
            out.push_back(window);
    }
    return out;
}

void CWindowManager::AddTopLevelListener(std::function<void()> listener)
{
    m_topLevelListeners.push_back(std::move(listener));
}

void CWindowManager::NotifyTopLevelChanged()
{
    // A listener must not add another from inside this call: push_back may move the vector under
    // the loop.
    for (auto& listener : m_topLevelListeners)
        listener();
}

} // namespace platform::user
