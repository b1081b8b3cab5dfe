/*
 * Checks how windows come to life, die and refuse to be made, from the messages they receive, the
 * validity of their handles and the last error. Tests create windows through shared helpers, act
 * on them, and then read the recorder that collects messages for parent and child alike. Where a
 * test needs a window to misbehave, it installs a handler for one window and one message with On.
 * Since the recorder accumulates, the message-order test clears it just before each step that it
 * measures.
 */
#include "TestWindows.h"

using namespace user_test;

namespace {

using Lifecycle = WindowTest;

TEST_F(Lifecycle, CreationAndDestructionSendTheirMessagesInOrder)
{
    HWND parent = MakeTopLevel(RECT{10, 10, 300, 200});
    // Drops the messages of the parent's own creation, so that the notification found below can
    // only stem from the child.
    Recorder().Clear();
    HWND child = MakeChild(parent, 7, RECT{5, 5, 50, 30});
    const std::vector<UINT> birth = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
    // The comparison is on an ordered sequence: a missing, repeated or misplaced message fails it
    // as surely as a wrong one.
    EXPECT_EQ(Recorder().MessagesOf(child, birth),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    const CRecorded* notify = Recorder().Last(parent, WM_PARENTNOTIFY);
    ASSERT_NE(notify, nullptr);
    // WM_PARENTNOTIFY packs the event into the low word and the child's identifier into the high
    // word, here the 7 given to MakeChild.
    EXPECT_EQ(notify->m_wParam, MAKEWPARAM(WM_CREATE, 7));

    Recorder().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY parent first, WM_NCDESTROY children first.
    std::vector<std::pair<HWND, UINT>> order;
    // Both windows go into one list, because the point is how their messages interleave; separate
    // lists per window would lose that.
    for (const CRecorded& entry : Recorder().m_messages) {
        if (entry.m_nMessage == WM_DESTROY || entry.m_nMessage == WM_NCDESTROY)
            order.emplace_back(entry.m_hWnd, entry.m_nMessage);
    }
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Lifecycle, CreateFailsCleanlyWhenTheProcedureRefuses)
{
    HWND parent = MakeTopLevel(RECT{10, 10, 300, 200});
    // WM_CREATE answering -1 destroys the window and CreateWindowExA returns NULL.
    static HWND s_refused = nullptr;
    WNDCLASSA info{};
    // A lambda converts to a plain window procedure only without captures, hence the static
    // variable. The handle has to be saved during WM_CREATE, as the failing CreateWindowExA
    // returns nothing to test afterwards.
    info.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE) {
            s_refused = window;
            return -1;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    };
    info.lpszClassName = "Refuser";
    RegisterClassA(&info);
    EXPECT_EQ(CreateWindowExA(0, "Refuser", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr), nullptr);
    EXPECT_NE(s_refused, nullptr);
    EXPECT_FALSE(IsWindow(s_refused));
    // The refused child must also be unlinked from its parent, not merely be invalid as a handle.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    // Unregistering fails while a window of the class exists, so success here is further evidence
    // that the refused window is gone.
    EXPECT_TRUE(UnregisterClassA("Refuser", nullptr));
}

TEST_F(Lifecycle, BadArgumentsGiveThePlatformErrors)
{
    struct Case {
        const char* className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    // A handle that was once valid, for the row that passes a destroyed window as parent.
    const HWND stale = MakeTopLevel(RECT{0, 0, 50, 50});
    DestroyWindow(stale);
    const Case cases[] = {
        {"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {RecordingClass(), WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {RecordingClass(), WS_CHILD, stale, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case& c : cases) {
        // Clears the error left by the previous row, which could otherwise satisfy the check when
        // this call sets none.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExA(0, c.className, "", c.style, 0, 0, 10, 10, c.parent, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), c.error) << c.className;
    }
    WNDCLASSA info{};
    info.lpfnWndProc = RecordingProc;
    info.lpszClassName = RecordingClass();
    // The fixture's class is already registered, so a second registration under the same name must
    // answer 0.
    EXPECT_EQ(RegisterClassA(&info), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // One live window is enough to keep its class registered.
    HWND live = MakeTopLevel(RECT{0, 0, 50, 50});
    EXPECT_FALSE(UnregisterClassA(RecordingClass(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(live);
}

TEST_F(Lifecycle, CallsOnADestroyedWindowFailWithInvalidHandle)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    DestroyWindow(window);
    RECT rect{};
    // Wraps calls of differing return types as LRESULT functions, so that one loop can compare
    // them with 0.
    struct Call {
        const char* name;
        std::function<LRESULT()> call;
    };
    const Call calls[] = {
        {"SendMessageA", [&] { return SendMessageA(window, WM_USER, 0, 0); }},
        {"PostMessageA", [&] { return static_cast<LRESULT>(PostMessageA(window, WM_USER, 0, 0)); }},
        {"GetWindowRect", [&] { return static_cast<LRESULT>(GetWindowRect(window, &rect)); }},
        {"SetWindowTextA", [&] { return static_cast<LRESULT>(SetWindowTextA(window, "x")); }},
        {"ShowWindow", [&] { return static_cast<LRESULT>(ShowWindow(window, SW_SHOW)); }},
        {"DestroyWindow", [&] { return static_cast<LRESULT>(DestroyWindow(window)); }},
        {"SetTimer", [&] { return static_cast<LRESULT>(SetTimer(window, 1, 10, nullptr)); }},
        {"InvalidateRect", [&] { return static_cast<LRESULT>(InvalidateRect(window, nullptr, TRUE)); }},
        {"GetWindowLongPtrA", [&] { return GetWindowLongPtrA(window, GWL_STYLE); }},
        {"PeekMessageA", [&] {
             // An empty queue would give 0 as well; only the error code shows that the window
             // filter was rejected.
             MSG msg{};
             return static_cast<LRESULT>(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
         }},
    };
    for (const Call& c : calls) {
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << c.name;
    }
}

TEST_F(Lifecycle, WindowDestroyedInsideItsOwnHandlerIsSafe)
{
    HWND parent = MakeTopLevel(RECT{0, 0, 200, 200});
    HWND child = MakeChild(parent, 1, RECT{10, 10, 60, 60});
    On(child, WM_LBUTTONDOWN, [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        DestroyWindow(window);
        // The rest of the handler still runs against a dead handle.
        EXPECT_FALSE(IsWindow(window));
        // Default processing receives the handle after its window has gone and has to return
        // normally for the click to finish.
        return DefWindowProcA(window, message, wParam, lParam);
    });
    On(parent, WM_TIMER, [](HWND window, UINT, WPARAM, LPARAM) {
        DestroyWindow(window);
        return 0;
    });
    platform::ui::Click(platform::ui::CenterOf(child));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsWindow(parent));
    SetTimer(parent, 5, 50, nullptr);
    // The clock moves four timer periods of 50 at once: the first tick destroys the window, and
    // the rest pass with their target gone.
    platform::ui::AdvanceClock(200);
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(Lifecycle, AControlThatDestroysItsWholeWindowMidClickIsSafe)
{
    // Each message the click sends on its way; the handler takes the
    // control's top-level window (and so the control) down with it.
    for (UINT message : {WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_SETFOCUS}) {
        HWND other = MakeTopLevel(RECT{300, 0, 400, 100});
        HWND top = MakeTopLevel(RECT{0, 0, 200, 200});
        HWND control = MakeChild(top, 1, RECT{10, 10, 100, 100});
        // Makes another window active first, so that the click has to activate the top-level
        // window on its way to the control.
        SetActiveWindow(other);
        On(control, message, [top](HWND, UINT, WPARAM, LPARAM) {
            DestroyWindow(top);
            return 0;
        });
        // Serves two purposes: in the WM_LBUTTONDOWN round it does the destroying, replacing the
        // handler above, and in other rounds it takes the focus, which is what brings about
        // WM_SETFOCUS.
        On(control, WM_LBUTTONDOWN, [top, message](HWND self, UINT, WPARAM, LPARAM) {
            if (message == WM_LBUTTONDOWN)
                DestroyWindow(top);
            else
                SetFocus(self);
            return 0;
        });
        platform::ui::Click(POINT{50, 50});
        EXPECT_FALSE(IsWindow(control)) << message;
        EXPECT_FALSE(IsWindow(top)) << message;
        DestroyWindow(other);
        // The handlers captured this round's dead top-level handle, so they must not survive into
        // the next round.
        Recorder().m_handlers.clear();
    }
}

TEST_F(Lifecycle, OwnedWindowsDieWithTheirOwnerAndDestroyingTwiceIsHarmless)
{
    HWND owner = MakeTopLevel(RECT{0, 0, 200, 200});
    // With WS_POPUP instead of WS_CHILD, the window passed as parent becomes the owner.
    HWND owned = CreateWindowExA(0, RecordingClass(), "owned", WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, owner, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);   // a popup's "parent" is its owner
    On(owner, WM_DESTROY, [](HWND window, UINT, WPARAM, LPARAM) {
        EXPECT_TRUE(DestroyWindow(window));   // again, from inside: no second round
        return 0;
    });
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    // The nested DestroyWindow reports success, yet the teardown must have run once only.
    EXPECT_EQ(Recorder().Count(owner, WM_NCDESTROY), 1);
}

} // namespace
