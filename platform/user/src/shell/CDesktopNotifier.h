// Tells the presenter that the desktop has something new to show: damage
// in the frame buffer, another cursor, a cursor a program moved, another
// screen size. The presenter sleeps until then instead of polling.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace platform::user {

class CDesktopNotifier {
public:
    using Listener = void (*)(void* context);

    static CDesktopNotifier& Instance();

    void SetListener(Listener listener, void* context);
    // From any thread, as often as things change; cheap when nobody listens.
    void Notify();

    // A program moved the cursor (SetCursorPos); the presenter moves its own.
    void NoteCursorWarp(POINT point);
    std::optional<POINT> TakeCursorWarp();

private:
    CDesktopNotifier() = default;

    std::mutex m_mutex;   // guards the listener against being replaced while called
    Listener m_pfnListener = nullptr;
    void* m_pContext = nullptr;
    std::atomic<bool> m_bListening{false};
    std::optional<POINT> m_warp;
};

} // namespace platform::user
