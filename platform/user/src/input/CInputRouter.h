// Raw input (from a presenter or a test) waits here in the order it
// happened; when a GUI thread reads its queue, the next event is turned into
// the window message the platform would deliver: hit testing with
// WM_NCHITTEST, capture, client or non-client form, double clicks for
// classes with CS_DBLCLKS, WM_MOUSEACTIVATE and WM_SETCURSOR, keys to the
// focus window.
#pragma once

#include "window/CWindow.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace platform::user {

// What the presenter's window tells of itself: CloseRequest, the user closed
// the screen; PointerLeave, the mouse left it; FocusLost, another program
// took the keyboard; ScreenResize, the user gave it another size.
enum class EInputKind {
    MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Character,
    CloseRequest, PointerLeave, FocusLost, ScreenResize,
};
enum class EMouseButton { Left = 0, Right = 1, Middle = 2 };

struct CInputEvent {
    EInputKind m_kind = EInputKind::MouseMove;
    POINT m_pt{};                    // screen coordinates
    EMouseButton m_button = EMouseButton::Left;
    int m_nWheelDelta = 0;
    BYTE m_nVirtualKey = 0;
    BYTE m_nCharacter = 0;           // for EInputKind::Character (code page text)
    SIZE m_size{};                   // for EInputKind::ScreenResize
    DWORD m_dwTime = 0;
};

class CInputRouter {
public:
    static CInputRouter& Instance();

    // Queues an event. With `coalesce`, a mouse move not yet read is merged
    // into the newest one, as the platform does for a fast-moving mouse.
    void Inject(CInputEvent event, bool coalesce = true);
    bool HasPending() const;
    void DiscardPending();

    // The message the next event makes for a window of this thread that
    // passes the filter; with `remove` the event is consumed and the input
    // state moves on. Events for windows that are gone are dropped.
    std::optional<MSG> Take(DWORD threadId, const std::function<bool(const MSG&)>& accept, bool remove);

    // The window that takes the mouse at a screen point and its WM_NCHITTEST
    // answer, asking on the way up past HTTRANSPARENT windows. A window of
    // another thread than `readerThread` must answer itself: then the result
    // is NULL and `foreignThread` names that thread.
    static std::shared_ptr<CWindow> HitTarget(POINT point, DWORD readerThread, LRESULT& hit, DWORD& foreignThread);

private:
    CInputRouter() = default;
    // The message for one event, or nullopt when it is swallowed; sets
    // `ownerThread` to the thread that must read it.
    std::optional<MSG> Route(const CInputEvent& event, DWORD& ownerThread, bool commit);
    std::optional<MSG> RouteMouse(const CInputEvent& event, DWORD& ownerThread, bool commit);
    std::optional<MSG> RouteKey(const CInputEvent& event, DWORD& ownerThread);
    static std::optional<MSG> RouteShellRequest(const CInputEvent& event, DWORD& ownerThread);
    static void RoutePointerLeave(const CInputEvent& event, bool commit);

    struct CLastClick {
        HWND m_hWnd = nullptr;
        UINT m_nMessage = 0;
        DWORD m_dwTime = 0;
        POINT m_pt{};
        bool m_bValid = false;
    };

    mutable std::mutex m_mutex;
    std::deque<CInputEvent> m_events;
    CLastClick m_lastClick;
};

} // namespace platform::user
