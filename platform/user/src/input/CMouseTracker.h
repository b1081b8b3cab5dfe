// TrackMouseEvent's watch: per GUI thread, one window whose leaving
// (WM_MOUSELEAVE / WM_NCMOUSELEAVE) and hovering (WM_MOUSEHOVER /
// WM_NCMOUSEHOVER) the system reports, for its client or its non-client
// area. Each notification ends what it reports: a leave ends all tracking
// of the window, a hover only the hover tracking. Hover time runs on the
// platform clock.
#pragma once

#include "window/CWindow.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::user {

class CMouseTracker {
public:
    static CMouseTracker& Instance();

    // TrackMouseEvent for the calling thread, the request already checked
    // (size, window of this thread). TME_QUERY fills `request` in.
    void Track(TRACKMOUSEEVENT& request);

    // Input put the mouse over `window` (with its hit-test answer), or over
    // the capture window when `captured`.
    void MouseAt(HWND window, LRESULT hit, bool captured, POINT screen);
    // Capture moved, or windows moved, appeared or vanished: where the mouse
    // is gets looked at again the next time a tracking thread reads its queue.
    void SceneChanged();
    // A window is being destroyed: its tracking goes without a message.
    void ForgetWindow(HWND window);

    // Posts the thread's due notifications; called whenever it reads its queue.
    void Poll(DWORD threadId);
    // When the thread's hover notification is due, if one is awaited.
    std::optional<uint64_t> NextDue(DWORD threadId) const;

    // SPI_GETMOUSEHOVERTIME / WIDTH / HEIGHT and their SET forms.
    UINT HoverTime() const { return m_nHoverTime; }
    UINT HoverWidth() const { return m_nHoverWidth; }
    UINT HoverHeight() const { return m_nHoverHeight; }
    void SetHoverTime(UINT milliseconds) { m_nHoverTime = milliseconds; }
    void SetHoverWidth(UINT pixels) { m_nHoverWidth = pixels; }
    void SetHoverHeight(UINT pixels) { m_nHoverHeight = pixels; }

    // Back to a fresh process (used between tests).
    void Reset();

private:
    CMouseTracker() = default;

    struct CTracking {
        HWND m_hWnd = nullptr;
        bool m_bNonClient = false;
        bool m_bLeave = false;
        bool m_bHover = false;
        UINT m_nHoverTime = 0;
        uint64_t m_nHoverDueMicroseconds = 0;
        POINT m_ptHoverCentre{};   // the mouse must stay near it for the hover time
        bool m_bRecheck = false;
    };
    struct CNotice {
        HWND m_hWnd;
        UINT m_nMessage;
        WPARAM m_wParam;
        LPARAM m_lParam;
    };

    // Where the mouse is now, for a thread's point of view.
    static bool IsOver(const CTracking& tracking, HWND window, LRESULT hit, bool captured);
    // Moves tracking on for the mouse at `screen`; false when it has ended.
    bool Follow(CTracking& tracking, bool over, POINT screen, std::vector<CNotice>& notices) const;
    void RestartHover(CTracking& tracking, POINT screen) const;
    static void Deliver(const std::vector<CNotice>& notices);
    // Which window of the thread has the mouse at the cursor, as input would.
    static HWND MouseWindow(DWORD threadId, LRESULT& hit, bool& captured);
    void Erase(DWORD threadId);

    mutable std::mutex m_mutex;
    std::map<DWORD, CTracking> m_tracking;   // by thread
    std::atomic<bool> m_bAny{false};
    UINT m_nHoverTime = 400;
    UINT m_nHoverWidth = 4;
    UINT m_nHoverHeight = 4;
};

} // namespace platform::user
