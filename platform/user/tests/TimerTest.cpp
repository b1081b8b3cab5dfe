/*
 * Checks when timers fire, who receives the tick and what ends them. Tests set timers on recording
 * windows or on the thread, move the virtual clock, and count ticks in a handler, in the recorder
 * or in a global list filled by a timer procedure. The harness's AdvanceClock takes milliseconds
 * and delivers ticks on the way, while platform::clock::Advance takes microseconds and leaves the
 * queue unread.
 */
#include "TestWindows.h"

#include <thread>

using namespace user_test;

namespace {

using Timers = WindowTest;

// A timer procedure has no argument for user data, so ticks are gathered in a global. Tests clear
// it before they count.
std::vector<DWORD> g_procTicks;

void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD time)
{
    g_procTicks.push_back(time);
}

TEST_F(Timers, TicksArriveExactlyOnTheVirtualClock)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    std::vector<DWORD> ticks;
    On(window, WM_TIMER, [&](HWND, UINT, WPARAM wParam, LPARAM) {
        EXPECT_EQ(wParam, 100u);
        ticks.push_back(GetTickCount());
        return 0;
    });
    const DWORD start = GetTickCount();
    EXPECT_EQ(SetTimer(window, 100, 80, nullptr), 100u);
    platform::ui::AdvanceClock(800);
    ASSERT_EQ(ticks.size(), 10u);
    // Ten periods of 80 ms fit in 800 ms. The first tick comes at 80, not at 0, and the last at
    // exactly 800.
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - start, 80u * (i + 1));
    EXPECT_TRUE(KillTimer(window, 100));
    platform::ui::AdvanceClock(800);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_FALSE(KillTimer(window, 100));
}

TEST_F(Timers, ALateLoopGetsOneTickNotABurst)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    SetTimer(window, 1, 100, nullptr);
    platform::clock::Advance(1'000'000);   // nobody read the queue for a second
    platform::ui::RunUntilIdle();
    // Ten periods of 100 ms have passed, yet only one message is delivered. The next then comes
    // after a further 100 ms.
    EXPECT_EQ(Recorder().Count(window, WM_TIMER), 1);
    platform::ui::AdvanceClock(100);
    EXPECT_EQ(Recorder().Count(window, WM_TIMER), 2);
}

TEST_F(Timers, TimerProcsAndThreadTimers)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    g_procTicks.clear();
    SetTimer(window, 3, 50, CountingTimerProc);
    // Without a window the given id does not matter. The system picks one and returns it, and that
    // value is needed to kill the timer.
    const UINT_PTR threadTimer = SetTimer(nullptr, 0, 200, CountingTimerProc);
    EXPECT_NE(threadTimer, 0u);
    platform::ui::AdvanceClock(200);
    EXPECT_EQ(g_procTicks.size(), 5u);   // four window ticks and one thread tick
    EXPECT_EQ(Recorder().Count(window, WM_TIMER), 0);   // the procedure took them
    // Another thread can neither kill nor take over this thread's timer.
    BOOL killedThere = TRUE;
    UINT_PTR setThere = 0;
    std::thread([&] {
        // killedThere starts as TRUE, so the check below passes only if this call really reports
        // failure. The join lets the results be read without a lock.
        killedThere = KillTimer(nullptr, threadTimer);
        setThere = SetTimer(nullptr, threadTimer, 10, nullptr);
        KillTimer(nullptr, setThere);
    }).join();
    EXPECT_FALSE(killedThere);
    EXPECT_NE(setThere, threadTimer);
    // Clears the earlier ticks so that the next count covers only the following 200 ms.
    g_procTicks.clear();
    platform::ui::AdvanceClock(200);
    EXPECT_EQ(g_procTicks.size(), 5u);   // still ours, still every 200 ms
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
}

TEST_F(Timers, KilledInItsOwnTickAndWithItsWindow)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    int ticks = 0;
    On(window, WM_TIMER, [&](HWND self, UINT, WPARAM id, LPARAM) {
        ++ticks;
        // At 10 ms, the 100 ms step would hold ten ticks. Killing the timer inside the first
        // leaves one.
        EXPECT_TRUE(KillTimer(self, id));
        return 0;
    });
    SetTimer(window, 9, 10, nullptr);
    platform::ui::AdvanceClock(100);
    EXPECT_EQ(ticks, 1);

    SetTimer(window, 10, 10, nullptr);
    // The handler is still installed, so a tick from this second timer would raise the count.
    // Destroying the window must end the timer without KillTimer.
    DestroyWindow(window);
    platform::ui::AdvanceClock(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, WindowFiltersTakeTheirChildrensTicksAndLoseNoneOfOthers)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    HWND child = MakeChild(window, 1, RECT{0, 0, 10, 10});
    platform::ui::RunUntilIdle();
    SetTimer(child, 5, 50, nullptr);
    // Makes the 50 ms timer due without running the loop, so the tick is still there for the reads
    // below.
    platform::clock::Advance(50'000);
    MSG msg{};
    // A read of thread messages only must leave the window's tick in place.
    EXPECT_FALSE(PeekMessageA(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
    // A window filter also matches the window's children, so filtering on the parent yields the
    // child's tick.
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, child);
}

TEST_F(Timers, APostedTimerMessageCannotCallAnArbitraryAddress)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    g_procTicks.clear();
    MSG forged{};
    forged.hwnd = window;
    forged.message = WM_TIMER;
    forged.wParam = 77;
    forged.lParam = reinterpret_cast<LPARAM>(CountingTimerProc);
    // Dispatching WM_TIMER normally calls a procedure given in lParam. No timer 77 was ever set
    // here, so this one must not run.
    DispatchMessageA(&forged);
    EXPECT_TRUE(g_procTicks.empty());
}

} // namespace
