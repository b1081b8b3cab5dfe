#include "TestWindows.h"

#include "messages/CMessageQueue.h"

#include <atomic>
#include <future>
#include <thread>

using namespace user_test;

namespace {

using MessageLoop = WindowTest;

TEST_F(MessageLoop, PostedMessagesComeInOrderThenQuit)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    PostMessageA(window, WM_USER + 1, 1, 0);
    PostThreadMessageA(GetWindowThreadProcessId(window, nullptr), WM_USER + 2, 2, 0);
    PostMessageA(window, WM_USER + 3, 3, 0);
    PostQuitMessage(7);
    std::vector<UINT> seen;
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0))
        seen.push_back(msg.message), DispatchMessageA(&msg);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(Recorder().Count(window, WM_USER + 3), 1);
}

TEST_F(MessageLoop, PeekFiltersByWindowAndRange)
{
    HWND a = MakeTopLevel(RECT{0, 0, 100, 100});
    HWND b = MakeTopLevel(RECT{0, 0, 100, 100});
    platform::ui::RunUntilIdle();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_APP, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // WM_QUIT comes through any range, so a filtering loop still ends; the
    // kinds of message waiting are still told apart.
    PostQuitMessage(4);
    EXPECT_EQ(GetQueueStatus(QS_KEY | QS_MOUSE | QS_PAINT | QS_TIMER), 0u);
    InvalidateRect(a, nullptr, TRUE);
    EXPECT_EQ(GetQueueStatus(QS_KEY | QS_PAINT), static_cast<DWORD>(QS_PAINT << 16 | QS_PAINT));
    ValidateRect(a, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageLoop, RecursiveSendIsBoundedNotACrash)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    int depth = 0;
    On(window, WM_USER, [&](HWND self, UINT message, WPARAM, LPARAM) {
        ++depth;
        return SendMessageA(self, message, 0, 0) + 1;
    });
    SetLastError(0);
    const LRESULT result = SendMessageA(window, WM_USER, 0, 0);
    EXPECT_GT(depth, 100);
    EXPECT_EQ(result, depth);   // the innermost call failed with 0, each level added one
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_STACK_OVERFLOW));
    // The chain unwound completely: ordinary sends work again.
    On(window, WM_USER, [](HWND, UINT, WPARAM, LPARAM) { return 5; });
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 5);
}

TEST_F(MessageLoop, SendFromAnotherThreadRunsOnTheOwnerThread)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    DWORD ranOn = 0;
    On(window, WM_USER, [&](HWND, UINT, WPARAM wParam, LPARAM) {
        ranOn = GetWindowThreadProcessId(window, nullptr);
        return static_cast<LRESULT>(wParam * 2);
    });
    LRESULT answer = 0;
    bool posted = false;
    std::thread other([&] {
        answer = SendMessageA(window, WM_USER, 21, 0);
        posted = PostMessageA(window, WM_USER + 1, 0, 0);
        PostMessageA(window, WM_USER + 2, 0, 0);
    });
    MSG msg{};
    // The owner reads its queue; the send is answered while it does.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        if (msg.message == WM_USER + 2)
            break;
    }
    other.join();
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(posted);
    EXPECT_EQ(ranOn, owner);
}

TEST_F(MessageLoop, SendToAThreadThatEndsUnansweredReturnsZero)
{
    MakeTopLevel(RECT{0, 0, 100, 100});   // the desktop's own windows come from this thread
    std::promise<HWND> created;
    std::promise<void> end;
    std::thread owner([&] {
        created.set_value(CreateWindowExA(0, RecordingClass(), "Other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          nullptr, nullptr));
        end.get_future().wait();   // ends without ever reading its queue
    });
    HWND window = created.get_future().get();
    const DWORD ownerId = GetWindowThreadProcessId(window, nullptr);
    auto answer = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> answered = answer->get_future();
    std::thread([window, answer] { answer->set_value(SendMessageA(window, WM_USER, 0, 0)); }).detach();
    // The send is waiting in the owner's queue before the owner ends.
    while (!platform::user::CMessageQueue::ForThread(ownerId)->HasPosted())
        std::this_thread::yield();
    end.set_value();
    owner.join();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the sender waits for good";
    EXPECT_EQ(answered.get(), 0);
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);   // and later sends fail at once
}

TEST_F(MessageLoop, CrossThreadSendsKnowTheyAreSentAndCanBeAnsweredEarlyOrGiveUp)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    const DWORD ownerId = GetWindowThreadProcessId(window, nullptr);
    BOOL inSend = FALSE, replied = FALSE, repliedTwice = TRUE;
    On(window, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) {
        inSend = InSendMessage();
        replied = ReplyMessage(7);
        repliedTwice = ReplyMessage(8);
        return 9;   // too late: the sender has 7
    });
    // Sent on this thread: nothing to reply to.
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 9);
    EXPECT_FALSE(inSend);
    EXPECT_FALSE(replied);

    std::atomic<LRESULT> answer{0};
    std::promise<void> stoppedReading;
    BOOL sent = TRUE;
    DWORD timeoutError = 0;
    std::thread other([&] {
        answer = SendMessageA(window, WM_USER, 0, 0);
        stoppedReading.get_future().wait();
        DWORD_PTR unused = 0;
        sent = static_cast<BOOL>(SendMessageTimeoutA(window, WM_USER + 1, 0, 0, SMTO_NORMAL, 50, &unused));
        timeoutError = GetLastError();
    });
    while (answer == 0)
        platform::ui::RunUntilIdle();
    EXPECT_EQ(answer, 7);
    EXPECT_TRUE(inSend);
    EXPECT_TRUE(replied);
    EXPECT_FALSE(repliedTwice);
    // The second send waits here unread until its limit passes.
    stoppedReading.set_value();
    while (!platform::user::CMessageQueue::ForThread(ownerId)->HasPosted())
        std::this_thread::yield();
    platform::clock::Advance(50'000);
    other.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(timeoutError, static_cast<DWORD>(ERROR_TIMEOUT));
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(window, WM_USER + 1), 1);   // delivered all the same
}

// An answered send wakes the thread that waits for it and no other queue;
// a send that is answered early (ReplyMessage) and one that is never read
// (its thread ends) wake their senders the same way.
TEST_F(MessageLoop, AnAnswerWakesOnlyItsSender)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    On(window, WM_USER, [](HWND, UINT, WPARAM wParam, LPARAM) {
        if (wParam == 1)
            ReplyMessage(11);
        return static_cast<LRESULT>(wParam + 10);
    });
    // A bystander thread with a queue of its own, asleep in its loop.
    std::promise<std::shared_ptr<platform::user::CMessageQueue>> bystanderQueue;
    std::promise<void> release;
    std::thread bystander([&] {
        bystanderQueue.set_value(platform::user::CMessageQueue::ForCurrentThread());
        release.get_future().wait();
    });
    const auto quiet = bystanderQueue.get_future().get();
    const uint64_t quietWakes = quiet->WakeCount();

    for (WPARAM kind : {0, 1}) {
        std::atomic<LRESULT> answer{0};
        std::thread sender([&] { answer = SendMessageA(window, WM_USER, kind, 0); });
        while (answer == 0)
            platform::ui::RunUntilIdle();
        sender.join();
        EXPECT_EQ(answer, 10 + static_cast<LRESULT>(kind));
    }
    EXPECT_EQ(quiet->WakeCount(), quietWakes) << "a bystander was woken by answers meant for others";
    release.set_value();
    bystander.join();
}

TEST_F(MessageLoop, NestedModalLoopRunsIdleStepsAndEndsOnItsFlag)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    bool done = false;
    int nested = 0;
    // A modal loop of its own inside a handler, as DoModal runs one.
    On(window, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) {
        MSG msg{};
        while (!done && GetMessageA(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_USER + 1)
                ++nested;
            DispatchMessageA(&msg);
        }
        return 0;
    });
    platform::ui::WhenIdle([&] { PostMessageA(window, WM_USER + 1, 0, 0); });
    platform::ui::WhenIdle([&] { done = true; PostMessageA(window, WM_NULL, 0, 0); });
    SendMessageA(window, WM_USER, 0, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(nested, 1);
}

TEST_F(MessageLoop, MessagePosAndTimeComeFromTheLastReadMessage)
{
    HWND window = MakeTopLevel(RECT{100, 100, 300, 300});
    platform::ui::MoveMouse(POINT{150, 160});
    platform::clock::Advance(5'000);
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(150, 160)));
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), GetTickCount());
}

} // namespace

namespace {

std::atomic<int> g_sleeperPaints{0};
std::atomic<int> g_sleeperTimers{0};

LRESULT CALLBACK SleeperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        ++g_sleeperPaints;
        return 0;
    }
    if (message == WM_TIMER) {
        ++g_sleeperTimers;
        KillTimer(window, wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Within(std::chrono::seconds limit, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// An idle loop sleeps until something gives it work, however long that
// takes; what other threads do to its windows must wake it.
TEST_F(MessageLoop, AnIdleLoopWakesForPaintAndTimersFromOtherThreads)
{
    MakeTopLevel(RECT{0, 0, 100, 100});   // the desktop's own windows come from this thread
    platform::clock::UseReal();
    static const ATOM registered = [] {
        WNDCLASSA info{};
        info.lpfnWndProc = SleeperProc;
        info.lpszClassName = "Sleeper";
        return RegisterClassA(&info);
    }();
    ASSERT_NE(registered, 0);
    g_sleeperPaints = 0;
    g_sleeperTimers = 0;
    std::promise<HWND> created;
    std::thread sleeper([&] {
        // Shown without activation: that would wait on the main thread's window.
        HWND made = CreateWindowExA(0, "Sleeper", "", WS_POPUP, 300, 300, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(made, SW_SHOWNOACTIVATE);
        created.set_value(made);
        MSG msg{};
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    });
    HWND window = created.get_future().get();
    ASSERT_TRUE(Within(std::chrono::seconds(10), [] { return g_sleeperPaints.load() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // asleep by now, with nothing due

    InvalidateRect(window, nullptr, FALSE);
    EXPECT_TRUE(Within(std::chrono::seconds(10), [] { return g_sleeperPaints.load() == 2; }));
    SetTimer(window, 1, 10, nullptr);
    EXPECT_TRUE(Within(std::chrono::seconds(10), [] { return g_sleeperTimers.load() == 1; }));

    PostThreadMessageA(GetWindowThreadProcessId(window, nullptr), WM_QUIT, 0, 0);
    sleeper.join();
    platform::clock::UseVirtual();
}

} // namespace
