#include "messages/CMessagePump.h"

#include "input/CInputRouter.h"
#include "messages/CMessageQueue.h"
#include "input/CMouseTracker.h"
#include "painting/CPaintScheduler.h"
#include "messages/CTimerTable.h"
#include "window/CWindowManager.h"

#include <platform/clock.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace platform::user {

namespace {

// Deeper chains of SendMessageA than this fail, as the platform's do when
// the kernel stack runs out, instead of overflowing ours.
constexpr int MAX_SEND_DEPTH = 256;

thread_local std::deque<std::function<void()>> t_idleTasks;
thread_local int t_idleDepth = 0;

LRESULT RunSentHere(const MSG& msg)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(msg.hwnd);
    if (!window)
        return 0;
    return CMessagePump::Call(*window, window->m_pfnWndProc, msg.message, msg.wParam, msg.lParam);
}

} // namespace

bool CMessagePump::Accepts(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax)
{
    if (filterMin || filterMax) {
        if (msg.message < filterMin || msg.message > filterMax)
            return false;
    }
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
        return msg.hwnd == nullptr;
    return msg.hwnd == filter || IsChild(filter, msg.hwnd);
}

bool CMessagePump::Peek(MSG& out, HWND filter, UINT filterMin, UINT filterMax, UINT flags, bool quitThroughFilters)
{
    std::shared_ptr<CMessageQueue> queue = CMessageQueue::ForCurrentThread();
    const bool remove = (flags & PM_REMOVE) != 0;
    auto accept = [&](const MSG& msg) { return Accepts(msg, filter, filterMin, filterMax); };
    queue->RunCrossThreadSends(RunSentHere);
    CMouseTracker::Instance().Poll(queue->ThreadId());

    auto deliver = [&](const MSG& msg) {
        out = msg;
        if (remove) {
            queue->m_ptLastMessage = msg.pt;
            queue->m_dwLastMessageTime = msg.time;
        }
        return true;
    };
    MSG msg{};
    if (queue->TakePosted(msg, accept, remove))
        return deliver(msg);
    if (auto input = CInputRouter::Instance().Take(queue->ThreadId(), accept, remove))
        return deliver(*input);
    // Input that was swallowed may have posted something (a mouse-leave notice).
    if (queue->TakePosted(msg, accept, remove))
        return deliver(msg);
    // WM_QUIT passes every range filter: a loop that waits for a few
    // messages must still see the program end.
    const bool quitInRange = (!filterMin && !filterMax) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax);
    if ((quitThroughFilters || quitInRange) && queue->TakeQuit(msg, remove))
        return deliver(msg);
    const bool wantsPaint = (!filterMin && !filterMax) || (WM_PAINT >= filterMin && WM_PAINT <= filterMax);
    if (wantsPaint) {
        if (auto paint = CPaintScheduler::Instance().Take(queue->ThreadId(), filter))
            return deliver(*paint);
    }
    const bool wantsTimer = (!filterMin && !filterMax) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax);
    if (wantsTimer) {
        // Only a timer the filter takes is rescheduled, so none loses its tick.
        auto acceptTimer = [&](HWND window) {
            MSG probe{};
            probe.hwnd = window;
            probe.message = WM_TIMER;
            return Accepts(probe, filter, filterMin, filterMax);
        };
        if (auto timer = CTimerTable::Instance().TakeDue(queue->ThreadId(), acceptTimer, remove)) {
            timer->pt = POINT{};
            GetCursorPos(&timer->pt);
            return deliver(*timer);
        }
    }
    return false;
}

void CMessagePump::WaitForMessage()
{
    std::shared_ptr<CMessageQueue> queue = CMessageQueue::ForCurrentThread();
    if (platform::clock::IsVirtual()) {
        // Only another thread can move a virtual clock: look again soon.
        queue->WaitForWork(2'000);
        return;
    }
    // Whatever else can give this thread work (posts, sends, input, paint
    // and timers from other threads) wakes its queue: an idle thread sleeps
    // until then or until its next deadline, never waking for nothing.
    std::optional<uint64_t> due = NextDeadline(queue->ThreadId());
    if (!due) {
        queue->WaitForWork(std::nullopt);
        return;
    }
    const uint64_t now = platform::clock::NowMicroseconds();
    if (*due > now)
        queue->WaitForWork(*due - now);
}

std::optional<uint64_t> CMessagePump::NextDeadline(DWORD threadId)
{
    std::optional<uint64_t> timer = CTimerTable::Instance().NextDue(threadId);
    std::optional<uint64_t> hover = CMouseTracker::Instance().NextDue(threadId);
    if (timer && hover)
        return std::min(*timer, *hover);
    return timer ? timer : hover;
}

void CMessagePump::Get(MSG& out, HWND filter, UINT filterMin, UINT filterMax)
{
    auto idleSince = std::chrono::steady_clock::now();
    for (;;) {
        if (Peek(out, filter, filterMin, filterMax, PM_REMOVE))
            return;
        if (RunIdleTasks()) {
            idleSince = std::chrono::steady_clock::now();
            continue;
        }
        // Only a test runs on the virtual clock; a loop there that nobody
        // feeds would hang it for good, so it fails loudly instead.
        if (platform::clock::IsVirtual() && std::chrono::steady_clock::now() - idleSince > std::chrono::seconds(30)) {
            std::fprintf(stderr, "GetMessageA: a message loop waited 30 s for input on the virtual clock; "
                                 "schedule the steps it needs with platform::ui::WhenIdle\n");
            std::abort();
        }
        WaitForMessage();
    }
}

LRESULT CMessagePump::Send(CWindow& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendWithin(window, message, wParam, lParam, std::nullopt).value_or(0);
}

std::optional<LRESULT> CMessagePump::SendWithin(CWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                                                std::optional<UINT> limitMilliseconds)
{
    const DWORD self = CurrentThreadId();
    if (!window.m_dwThreadId || window.m_dwThreadId == self)
        return Call(window, window.m_pfnWndProc, message, wParam, lParam);
    std::shared_ptr<CMessageQueue> target = CMessageQueue::ForThread(window.m_dwThreadId);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    MSG msg{};
    msg.hwnd = window.m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    std::optional<uint64_t> deadline;
    if (limitMilliseconds)
        deadline = platform::clock::NowMicroseconds() + *limitMilliseconds * 1000ull;
    return target->SendAndWait(msg, *CMessageQueue::ForCurrentThread(), RunSentHere, deadline);
}

LRESULT CMessagePump::Call(CWindow& window, WNDPROC proc, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    std::shared_ptr<CMessageQueue> queue = CMessageQueue::ForCurrentThread();
    if (queue->m_nSendDepth >= MAX_SEND_DEPTH) {
        SetLastError(ERROR_STACK_OVERFLOW);
        return 0;
    }
    // Keeps the record alive even when the procedure destroys its window.
    std::shared_ptr<CWindow> keep = CWindowManager::Instance().Find(window.m_hWnd);
    ++queue->m_nSendDepth;
    const LRESULT result = proc(window.m_hWnd, message, wParam, lParam);
    --queue->m_nSendDepth;
    return result;
}

LRESULT CMessagePump::Dispatch(const MSG& msg)
{
    if (msg.message == WM_TIMER && msg.lParam) {
        const TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg.lParam);
        // Only the procedure of a live timer is called, never an address
        // someone posted.
        if (!CTimerTable::Instance().IsTimerProc(msg.hwnd, msg.wParam, proc))
            return 0;
        if (msg.hwnd && !IsWindow(msg.hwnd))
            return 0;
        proc(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
        return 0;
    }
    if (!msg.hwnd)
        return 0;
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(msg.hwnd);
    if (!window)
        return 0;
    if (window->m_dwThreadId && window->m_dwThreadId != CurrentThreadId()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    if (msg.message == WM_PAINT)
        return CPaintScheduler::Instance().DispatchPaint(*window);
    return Call(*window, window->m_pfnWndProc, msg.message, msg.wParam, msg.lParam);
}

void CMessagePump::WhenIdle(std::function<void()> task)
{
    t_idleTasks.push_back(std::move(task));
}

bool CMessagePump::RunIdleTasks()
{
    if (t_idleTasks.empty())
        return false;
    std::function<void()> task = std::move(t_idleTasks.front());
    t_idleTasks.pop_front();
    ++t_idleDepth;
    task();
    --t_idleDepth;
    return true;
}

bool CMessagePump::InIdleTask()
{
    return t_idleDepth > 0;
}

bool CMessagePump::HasIdleTasks()
{
    return !t_idleTasks.empty();
}

bool CMessagePump::HasWork()
{
    MSG msg{};
    return Peek(msg, nullptr, 0, 0, PM_NOREMOVE);
}

} // namespace platform::user
