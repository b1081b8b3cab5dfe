// Reading a thread's messages in the platform's order (sent messages from
// other threads, posted messages, input, the quit request, paint, timers),
// sending to window procedures, and the idle tasks the test harness uses to
// act while a modal loop waits.
#pragma once

#include "window/CWindow.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::user {

class CMessagePump {
public:
    // PeekMessageA without waiting. A pending WM_QUIT passes every range
    // filter, as the platform's does, unless `quitThroughFilters` is false
    // (for asking which kinds of message wait).
    static bool Peek(MSG& out, HWND filter, UINT filterMin, UINT filterMax, UINT flags,
                     bool quitThroughFilters = true);
    // GetMessageA: waits until a message passes the filter; runs the idle
    // tasks of the thread before each wait.
    static void Get(MSG& out, HWND filter, UINT filterMin, UINT filterMax);
    static void WaitForMessage();
    // The platform-clock time of the thread's next timer tick or hover
    // notification, if any is awaited.
    static std::optional<uint64_t> NextDeadline(DWORD threadId);

    // SendMessageA to one live window (another thread's window waits for it).
    static LRESULT Send(CWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
    // The same with a time limit for another thread's window: nothing when
    // the limit passes first (the message is still delivered later).
    static std::optional<LRESULT> SendWithin(CWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                                             std::optional<UINT> limitMilliseconds);
    // Calls the window's procedure on this thread, guarding against
    // unbounded recursion.
    static LRESULT Call(CWindow& window, WNDPROC proc, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(const MSG& msg);

    // Runs `task` the next time this thread's message loop has nothing to do.
    static void WhenIdle(std::function<void()> task);
    // Runs the idle tasks now; true when there were any.
    static bool RunIdleTasks();
    static bool HasIdleTasks();
    // True while an idle task runs (a modal loop waits below it).
    static bool InIdleTask();

    // A message read from the queue that is still pending (used by idle loops).
    static bool HasWork();

private:
    static bool Accepts(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax);
};

} // namespace platform::user
