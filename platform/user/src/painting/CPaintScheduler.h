// Update regions and the paint cycle: what each window must repaint, the
// WM_PAINT the queue makes for it, BeginPaint/EndPaint, and the DCs that
// draw windows into the screen's frame buffer.
//
// Invalidating a window also invalidates the children under the area unless
// the window has WS_CLIPCHILDREN (its paint DC draws under them), and
// parents are painted before their children, so a child always ends on top.
#pragma once

#include "window/CWindow.h"

#include <atomic>
#include <map>
#include <optional>

namespace platform::user {

class CPaintScheduler {
public:
    static CPaintScheduler& Instance();

    enum EChildren { CHILDREN_BY_STYLE, CHILDREN_ALL, CHILDREN_NONE };

    // Adds to the update region. `clientRegion` is in client coordinates;
    // nullptr means the whole client area.
    void Invalidate(CWindow& window, HRGN clientRegion, bool erase, EChildren children);
    void InvalidateRect(CWindow& window, const RECT* clientRect, bool erase, EChildren children);
    // The window's frame (non-client area) needs WM_NCPAINT.
    void InvalidateFrame(CWindow& window);
    // Removes from the update region (nullptr: all of it).
    void Validate(CWindow& window, HRGN clientRegion, EChildren children);
    // Something uncovered this part of the screen: every window under it repaints.
    void InvalidateScreenArea(const RECT& screenRect);

    bool NeedsPaint(const CWindow& window) const;
    // The first window of the thread that needs painting, parents first.
    std::optional<MSG> Take(DWORD threadId, HWND filter);
    // RDW_INTERNALPAINT: a WM_PAINT even without an update region.
    void SetInternalPaint(CWindow& window);
    // Sends WM_NCPAINT and WM_PAINT as needed; validates what the window
    // left unpainted, so a procedure that ignores WM_PAINT cannot make an
    // endless stream of them.
    LRESULT DispatchPaint(CWindow& window);
    // UpdateWindow: paints the window and its children now.
    void UpdateNow(CWindow& window, bool children);

    HDC BeginPaint(CWindow& window, PAINTSTRUCT& paint);
    void EndPaint(const PAINTSTRUCT& paint);
    // A DC for the client area or (DCX_WINDOW) the whole window; `window`
    // nullptr gives the whole screen.
    HDC GetDC(CWindow* window, HRGN extraClip, DWORD flags);
    // 1 when the DC was one of ours and is released, else 0.
    int ReleaseDC(HDC dc);
    HWND WindowFromDC(HDC dc) const;

    BOOL LockWindowUpdate(HWND window);
    HWND LockedWindow() const { return m_hLocked; }

    // The window's update region, copied (client coordinates); false if none.
    bool CopyUpdateRegion(const CWindow& window, HRGN out) const;

private:
    CPaintScheduler() = default;
    HDC MakeDC(HWND owner, POINT origin, HRGN screenClip);
    // Something may need painting that did not before: a walk must start
    // from the top again.
    void NoteNewPaint() { ++m_uPaintEpoch; }

    struct CDCRecord {
        HWND m_hWnd;
        RECT m_rcScreenBox;
    };
    std::map<HDC, CDCRecord> m_dcs;
    HWND m_hLocked = nullptr;
    std::atomic<uint64_t> m_uPaintEpoch{0};
};

} // namespace platform::user
