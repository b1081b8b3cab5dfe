/*
 * Keeps the timers of all threads in one locked table and turns an overdue one into a WM_TIMER
 * message only when its thread asks, so ticks do not pile up in a queue. Setting a timer adds or
 * restarts an entry, NextDue tells a waiting thread when it must wake, TakeDue makes the message
 * and schedules the next tick, and IsTimerProc lets the dispatcher check a callback before calling
 * it. An entry repeats until it is killed.
 */
#include "messages/CTimerTable.h"

#include "messages/CMessageQueue.h"
#include "window/CWindowManager.h"

#include "window/CWindowManager.h"

#include <platform/clock.h>

#include <algorithm>

namespace platform::user {

CTimerTable& CTimerTable::Instance()
{
    static CTimerTable table;
    return table;
}

bool CTimerTable::IsTimer(const CTimer& timer, HWND window, DWORD threadId, UINT_PTR id)
{
    // A thread timer belongs to its thread: no other thread restarts or kills it.
    return timer.m_hWnd == window && timer.m_nId == id && (window || timer.m_dwThreadId == threadId);
}

UINT_PTR CTimerTable::Set(HWND window, DWORD threadId, UINT_PTR id, UINT elapseMilliseconds, TIMERPROC proc)
{
    // Store has released the table's lock by the time the queue is woken. A thread setting its own
    // timer is awake already and needs no wake.
    const UINT_PTR answer = Store(window, threadId, id, elapseMilliseconds, proc);
    // A thread that waits for its next deadline must hear of a new one.
    if (threadId != CurrentThreadId()) {
        if (auto queue = CMessageQueue::ForThread(threadId))
            queue->Wake();
    }
    return answer;
}

UINT_PTR CTimerTable::Store(HWND window, DWORD threadId, UINT_PTR id, UINT elapseMilliseconds, TIMERPROC proc)
{
    // An elapse of 0 is raised to USER_TIMER_MINIMUM, so the interval is never zero and TakeDue
    // always moves the due time forward.
    const UINT elapse = std::clamp<UINT>(elapseMilliseconds, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const uint64_t now = platform::clock::NowMicroseconds();
    std::lock_guard lock(m_mutex);
    if (!window) {
        // A thread timer with a known id is restarted; otherwise it gets a new id.
        auto existing = std::find_if(m_timers.begin(), m_timers.end(), [&](const CTimer& timer) {
            // Id 0 never matches, so each such call makes a new thread timer; an unknown non-zero
            // id is likewise replaced by a generated one.
            return id != 0 && IsTimer(timer, window, threadId, id);
        });
        if (existing == m_timers.end())
            id = m_nextThreadTimerId++;
    }
    for (CTimer& timer : m_timers) {
        if (IsTimer(timer, window, threadId, id)) {
            timer.m_nIntervalMicroseconds = elapse * 1000ull;
            // A restart counts from now, so a tick that was overdue but not yet taken is dropped.
            timer.m_nDueMicroseconds = now + elapse * 1000ull;
            timer.m_pfnProc = proc;
            return window ? (id ? id : 1) : id;
        }
    }
    m_timers.push_back(CTimer{window, threadId, id, elapse * 1000ull, now + elapse * 1000ull, proc});
    // A window timer with id 0 still works; SetTimer then answers 1 (non-zero).
    return window ? (id ? id : 1) : id;
}

BOOL CTimerTable::Kill(HWND window, DWORD threadId, UINT_PTR id)
{
    std::lock_guard lock(m_mutex);
    const size_t removed = std::erase_if(m_timers, [&](const CTimer& timer) {
        return IsTimer(timer, window, threadId, id);
    });
    return removed ? TRUE : FALSE;
}

void CTimerTable::KillAllOf(HWND window)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const CTimer& timer) { return timer.m_hWnd == window; });
}

void CTimerTable::KillThreadTimers(DWORD threadId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const CTimer& timer) { return !timer.m_hWnd && timer.m_dwThreadId == threadId; });
}

std::optional<MSG> CTimerTable::TakeDue(DWORD threadId, const std::function<bool(HWND)>& accept, bool remove)
{
    const uint64_t now = platform::clock::NowMicroseconds();
    // The filter looks at the window tree, so it runs outside the lock.
    std::vector<HWND> windows;
    {
        std::lock_guard lock(m_mutex);
        for (const CTimer& timer : m_timers) {
            if (timer.m_dwThreadId == threadId && timer.m_nDueMicroseconds <= now)
                windows.push_back(timer.m_hWnd);
        }
    }
    std::erase_if(windows, [&](HWND window) { return !accept(window); });
    if (windows.empty())
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    CTimer* earliest = nullptr;
    for (CTimer& timer : m_timers) {
        // Everything is tested again because timers may have changed while the table was unlocked;
        // using the same `now` keeps both passes agreed on what is due.
        if (timer.m_dwThreadId != threadId || timer.m_nDueMicroseconds > now
            || std::find(windows.begin(), windows.end(), timer.m_hWnd) == windows.end())
            continue;
        if (!earliest || timer.m_nDueMicroseconds < earliest->m_nDueMicroseconds)
            earliest = &timer;
    }
    if (!earliest)
        return std::nullopt;   // killed in between
    MSG msg{};
    msg.hwnd = earliest->m_hWnd;
    msg.message = WM_TIMER;
    msg.wParam = earliest->m_nId;
    msg.lParam = reinterpret_cast<LPARAM>(earliest->m_pfnProc);
    msg.time = static_cast<DWORD>(now / 1000);
    if (remove) {
        // Steps from the old due time to keep the rhythm: due 10,000, interval 10,000 and now
        // 13,000 give 20,000. At now 37,000 that step is already past, so the next tick is at
        // 47,000 and the missed ones merge into this one.
        earliest->m_nDueMicroseconds += earliest->m_nIntervalMicroseconds;
        if (earliest->m_nDueMicroseconds <= now)
            earliest->m_nDueMicroseconds = now + earliest->m_nIntervalMicroseconds;
    }
    return msg;
}

// The result may lie in the past when a tick is overdue; CMessagePump::WaitForMessage then does
// not sleep.
std::optional<uint64_t> CTimerTable::NextDue(DWORD threadId) const
{
    std::lock_guard lock(m_mutex);
    std::optional<uint64_t> next;
    for (const CTimer& timer : m_timers) {
        if (timer.m_dwThreadId == threadId && (!next || timer.m_nDueMicroseconds < *next))
            next = timer.m_nDueMicroseconds;
    }
    return next;
}

// Passes only while the timer is still in the table, so a tick read before Kill but dispatched
// after it no longer reaches the procedure.
bool CTimerTable::IsTimerProc(HWND window, UINT_PTR id, TIMERPROC proc) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const CTimer& timer) {
        return timer.m_hWnd == window && timer.m_nId == id && timer.m_pfnProc == proc;
    });
}

} // namespace platform::user
