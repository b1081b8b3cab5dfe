// Window and thread timers on the platform clock. A due timer becomes one
// WM_TIMER when its thread's queue is read and nothing else is waiting;
// its next tick is one interval after the one just due, so ticks stay on
// their grid under the virtual clock, and a late thread gets one tick, not a
// burst.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::user {

class CTimerTable {
public:
    static CTimerTable& Instance();

    // Starts or restarts a timer; returns its id (a new one for thread
    // timers, whose `window` is NULL).
    UINT_PTR Set(HWND window, DWORD threadId, UINT_PTR id, UINT elapseMilliseconds, TIMERPROC proc);
    // `threadId` is the caller's: it picks among thread timers (NULL window).
    BOOL Kill(HWND window, DWORD threadId, UINT_PTR id);
    void KillAllOf(HWND window);
    // Thread timers (no window) of one thread.
    void KillThreadTimers(DWORD threadId);

    // The earliest due timer of the thread whose window `accept` takes, as
    // a WM_TIMER message; with `remove` its next tick is scheduled.
    std::optional<MSG> TakeDue(DWORD threadId, const std::function<bool(HWND)>& accept, bool remove);
    // When the thread's next timer is due, if it has any.
    std::optional<uint64_t> NextDue(DWORD threadId) const;
    // True when `proc` is the procedure of the live timer (window, id).
    bool IsTimerProc(HWND window, UINT_PTR id, TIMERPROC proc) const;

private:
    UINT_PTR Store(HWND window, DWORD threadId, UINT_PTR id, UINT elapseMilliseconds, TIMERPROC proc);
    struct CTimer {
        HWND m_hWnd;
        DWORD m_dwThreadId;
        UINT_PTR m_nId;
        uint64_t m_nIntervalMicroseconds;
        uint64_t m_nDueMicroseconds;
        TIMERPROC m_pfnProc;
    };

    static bool IsTimer(const CTimer& timer, HWND window, DWORD threadId, UINT_PTR id);

    mutable std::mutex m_mutex;
    std::vector<CTimer> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FF0;
};

} // namespace platform::user
