// The window tree of the process: handles, the desktop window at its root,
// Z order among siblings and finding the window under a screen point.
//
// The tree belongs to the GUI thread. Handle lookups (IsWindow, PostMessageA)
// may come from any thread and take the table's lock.
#pragma once

#include "window/CWindow.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::user {

DWORD CurrentThreadId();

class CWindowManager {
public:
    static CWindowManager& Instance();

    // The live window behind a handle, or nullptr. The ...OrFail form sets
    // ERROR_INVALID_WINDOW_HANDLE when there is none.
    std::shared_ptr<CWindow> Find(HWND window) const;
    std::shared_ptr<CWindow> FindOrFail(HWND window) const;

    CWindow& Desktop() { return *m_pDesktop; }
    SIZE ScreenSize() const;
    void SetScreenSize(SIZE size);

    // Gives the window its handle and enters it in the table.
    HWND Add(const std::shared_ptr<CWindow>& window);
    // Takes the window out of the table and out of its parent's child list.
    void Remove(CWindow& window);

    // Places `child` among its parent's children: after `insertAfter`, or at
    // the top (HWND_TOP), the bottom (HWND_BOTTOM); topmost windows stay above
    // the others (HWND_TOPMOST / HWND_NOTOPMOST change that).
    void PlaceInZOrder(CWindow& child, HWND insertAfter);
    void Unlink(CWindow& child);

    // The deepest visible window under a screen point. Disabled child windows
    // are passed over; a disabled top-level window is returned (its clicks beep).
    CWindow* WindowFromScreenPoint(POINT point, CWindow* root = nullptr);
    // Every live window in the tree, parents before children, Z order.
    std::vector<std::shared_ptr<CWindow>> AllWindows() const;
    std::vector<std::shared_ptr<CWindow>> WindowsOfThread(DWORD threadId) const;

    // Notifies the listeners (task bar, presenters) that the set of
    // top-level windows or their captions changed.
    void AddTopLevelListener(std::function<void()> listener);
    void NotifyTopLevelChanged();

private:
    CWindowManager();
    void CollectTree(CWindow& window, std::vector<std::shared_ptr<CWindow>>& out) const;

    mutable std::recursive_mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<CWindow>> m_windows;
    std::shared_ptr<CWindow> m_pDesktop;
    uintptr_t m_nextHandle = 0x10010;
    std::vector<std::function<void()>> m_topLevelListeners;
};

} // namespace platform::user
