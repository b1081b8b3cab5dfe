/*
 * Feeds simulated mouse and keyboard input to real windows and checks which window hears of it, in
 * what order and with what parameters. Input goes in through platform::ui in screen coordinates,
 * the windows' messages land in Recorder(), and On() puts a test's own handler in front of a
 * message. Handlers must be in place before the input is sent, and the recording is cleared when
 * only later messages should count. Time is moved on by hand, so double clicks do not depend on
 * how fast the test runs.
 */
#include "TestWindows.h"

#include <optional>
#include <thread>

using namespace user_test;
using platform::ui::MouseButton;

namespace {

using Input = WindowTest;

TEST_F(Input, ClicksReachTheChildUnderThePointInClientCoordinates)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    HWND child = MakeChild(top, 1, RECT{10, 10, 60, 40});
    // Input is given in screen pixels, so the client point is converted first; the message must
    // bring back the same (5, 6).
    const POINT inChild = platform::ui::ClientToScreenPoint(child, POINT{5, 6});
    platform::ui::Click(inChild);
    const CRecorded* down = Recorder().Last(child, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->m_lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->m_lParam), 6);
    // Masked because wParam can carry other button and modifier bits as well.
    EXPECT_EQ(down->m_wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(Recorder().Count(child, WM_LBUTTONUP), 1);
    // Unlike the wheel, button messages are not passed up to the parent.
    EXPECT_EQ(Recorder().Count(top, WM_LBUTTONDOWN), 0);
    // A click on the caption is non-client input of the top-level window.
    RECT frame{};
    GetWindowRect(top, &frame);
    platform::ui::Click(POINT{frame.left + 60, frame.top + 10});
    const CRecorded* caption = Recorder().Last(top, WM_NCLBUTTONDOWN);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->m_wParam, static_cast<WPARAM>(HTCAPTION));
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndPlace)
{
    // Each row after the first changes one condition of the successful double click, so a failure
    // points to that condition. The gap of 600 ms is over the default double-click time of 500 ms.
    struct Case {
        const char* name;
        bool dblclkClass;
        DWORD gapMilliseconds;
        int moveX;
        bool expectDouble;
    };
    const Case cases[] = {
        {"quick second click", true, 100, 0, true},
        {"class without CS_DBLCLKS", false, 100, 0, false},
        {"too slow", true, 600, 0, false},
        {"moved too far", true, 100, 5, false},
    };
    for (const Case& c : cases) {
        // All rows run in one fixture, so input state and recording start afresh for each;
        // otherwise the counts would add up across rows.
        platform::ui::Reset();
        Recorder().Clear();
        HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
        HWND child = MakeChild(top, 1, RECT{10, 10, 60, 40}, WS_CHILD | WS_VISIBLE, 0,
                               c.dblclkClass ? RecordingClass() : PlainClass());
        const POINT point = platform::ui::CenterOf(child);
        platform::ui::Click(point);
        // The clock counts in microseconds: a gap of 100 ms advances it by 100000.
        platform::clock::Advance(c.gapMilliseconds * 1000);
        platform::ui::Click(POINT{point.x + c.moveX, point.y});
        // A double click replaces the second WM_LBUTTONDOWN instead of following it. Two clicks
        // therefore give one down and one double click, or two downs.
        EXPECT_EQ(Recorder().Count(child, WM_LBUTTONDBLCLK), c.expectDouble ? 1 : 0) << c.name;
        EXPECT_EQ(Recorder().Count(child, WM_LBUTTONDOWN), c.expectDouble ? 1 : 2) << c.name;
    }
}

TEST_F(Input, CaptureKeepsTheMouseAndDiesWithItsWindow)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    HWND child = MakeChild(top, 1, RECT{10, 10, 60, 40});
    On(child, WM_LBUTTONDOWN, [](HWND self, UINT, WPARAM, LPARAM) {
        SetCapture(self);
        return 0;
    });
    const POINT start = platform::ui::CenterOf(child);
    platform::ui::Press(start);
    EXPECT_EQ(GetCapture(), child);
    platform::ui::MoveMouse(POINT{start.x + 200, start.y + 100});   // far outside the child
    const CRecorded* move = Recorder().Last(child, WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    POINT expected{start.x + 200, start.y + 100};
    // Captured moves are reported in the client coordinates of the capturing window, even far
    // outside it, so the expected point is converted the same way.
    ScreenToClient(child, &expected);
    EXPECT_EQ(GET_X_LPARAM(move->m_lParam), expected.x);

    Recorder().Clear();
    // The button is still held here. Destroying the window must end the capture and tell the
    // window so; the recording was just cleared, so the one WM_CAPTURECHANGED comes from this
    // call.
    DestroyWindow(child);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Recorder().Count(child, WM_CAPTURECHANGED), 1);
    platform::ui::Release(start);   // goes to whatever is under the point now
    EXPECT_EQ(Recorder().Count(top, WM_LBUTTONUP), 1);
}

TEST_F(Input, AThreadThatEndsHoldingTheCaptureDoesNotKeepTheMouse)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    // A hidden window that activates nothing sends nothing to this thread,
    // which waits without reading the tree the worker changes.
    std::thread([] {
        // Never destroyed, and the thread never reads its queue.
        HWND window = CreateWindowExA(WS_EX_NOACTIVATE, RecordingClass(), "Worker", WS_POPUP, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
        // A thread's windows are destroyed when it ends, and the capture has to go with them.
        SetCapture(window);
    }).join();
    // The worker has been joined, so its window is gone. If its capture lived on, this click would
    // never reach the window under the pointer.
    platform::ui::Click(platform::ui::CenterOf(top));
    EXPECT_EQ(Recorder().Count(top, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, FocusAndActivationFollowTheClicks)
{
    HWND first = MakeTopLevel(RECT{0, 0, 200, 200});
    HWND second = MakeTopLevel(RECT{300, 0, 500, 200});
    HWND edit = MakeChild(first, 5, RECT{10, 10, 100, 30});
    EXPECT_EQ(GetActiveWindow(), second);   // the newest shown window
    Recorder().Clear();
    // A click activates the top-level window but does not focus a child by itself; controls take
    // the focus in their own button handler, as this one does.
    On(edit, WM_LBUTTONDOWN, [](HWND self, UINT, WPARAM, LPARAM) {
        SetFocus(self);
        return 0;
    });
    platform::ui::Click(platform::ui::CenterOf(edit));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetFocus(), edit);
    // The question whether to activate goes to the window under the pointer, here the child, and
    // not straight to its top-level window.
    EXPECT_EQ(Recorder().Count(edit, WM_MOUSEACTIVATE), 1);
    EXPECT_EQ(Recorder().MessagesOf(second, {WM_NCACTIVATE, WM_ACTIVATE}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE}));
    const CRecorded* activate = Recorder().Last(first, WM_ACTIVATE);
    ASSERT_NE(activate, nullptr);
    // Only the low word holds the way of activation; the high word tells whether the window is
    // minimised.
    EXPECT_EQ(LOWORD(activate->m_wParam), WA_CLICKACTIVE);

    Recorder().Clear();
    SetFocus(first);
    EXPECT_EQ(Recorder().MessagesOf(edit, {WM_KILLFOCUS}), (std::vector<UINT>{WM_KILLFOCUS}));
    EXPECT_EQ(Recorder().MessagesOf(first, {WM_SETFOCUS}), (std::vector<UINT>{WM_SETFOCUS}));
    // WM_SETFOCUS names the window that lost the focus in wParam.
    EXPECT_EQ(reinterpret_cast<HWND>(Recorder().Last(first, WM_SETFOCUS)->m_wParam), edit);

    // A focused control that is destroyed loses the focus before it dies,
    // and the focus goes back to its parent.
    SetFocus(edit);
    // Cleared after the focus is back on the control, so the WM_KILLFOCUS below can only come from
    // its destruction.
    Recorder().Clear();
    DestroyWindow(edit);
    EXPECT_EQ(Recorder().MessagesOf(edit, {WM_KILLFOCUS, WM_DESTROY}),
              (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY}));
    EXPECT_EQ(GetFocus(), first);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateToCharacters)
{
    HWND top = MakeTopLevel(RECT{0, 0, 200, 200});
    HWND edit = MakeChild(top, 5, RECT{10, 10, 100, 30});
    SetFocus(edit);
    std::string typed;
    On(edit, WM_CHAR, [&](HWND, UINT, WPARAM character, LPARAM) {
        typed += static_cast<char>(character);
        return 0;
    });
    SHORT shiftWhileA = 0;
    On(edit, WM_KEYDOWN, [&](HWND, UINT, WPARAM key, LPARAM) {
        // WM_KEYDOWN carries the key, not the character: 'A' is the same for "a" and "A". Shift is
        // read inside the handler because it is up again by the time Type returns.
        if (key == 'A')
            shiftWhileA = GetKeyState(VK_SHIFT);
        return 0;
    });
    // The text mixes plain keys with ones that need Shift, so Shift has to go down and up again
    // within it.
    platform::ui::Type("Ab 1!");
    EXPECT_EQ(typed, "Ab 1!");
    EXPECT_LT(shiftWhileA, 0);   // high bit: Shift was down for the capital
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

    platform::ui::KeyDown(VK_CONTROL);
    // The high bit means the key is down now; the mask drops the other bits.
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    platform::ui::KeyUp(VK_CONTROL);
    // Alt+F4 is a system key that closes the top-level window.
    platform::ui::KeyDown(VK_MENU);
    platform::ui::PressKey(VK_F4);
    platform::ui::KeyUp(VK_MENU);
    // At least one, because pressing Alt is itself a system key. They go to the focused child,
    // whose default handling turns Alt+F4 into closing the top-level window.
    EXPECT_GE(Recorder().Count(edit, WM_SYSKEYDOWN), 1);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(Input, ShiftF10AndTheMenuKeyAskTheFocusForItsContextMenu)
{
    HWND top = MakeTopLevel(RECT{0, 0, 200, 200});
    HWND child = MakeChild(top, 5, RECT{10, 10, 100, 30});
    SetFocus(child);
    std::vector<std::pair<HWND, LPARAM>> asked;
    // The handler sits on the parent, yet wParam still names the child that was asked first. That
    // shows the message was passed up and not sent to the parent directly.
    On(top, WM_CONTEXTMENU, [&](HWND, UINT, WPARAM window, LPARAM lParam) {
        asked.emplace_back(reinterpret_cast<HWND>(window), lParam);
        return 0;
    });
    platform::ui::KeyDown(VK_SHIFT);
    platform::ui::PressKey(VK_F10);
    platform::ui::KeyUp(VK_SHIFT);
    platform::ui::PressKey(VK_APPS);
    platform::ui::PressKey(VK_F10);   // alone, F10 enters the menu bar instead
    platform::ui::RunUntilIdle();
    // Unhandled by the child, each travels up to its parent; -1: from the keyboard.
    const std::vector<std::pair<HWND, LPARAM>> expected{{child, -1}, {child, -1}};
    // Exactly two entries: Shift+F10 and the menu key each add one, F10 alone adds none.
    EXPECT_EQ(asked, expected);
}

TEST_F(Input, WheelGoesToTheFocusAndUpToItsParent)
{
    HWND top = MakeTopLevel(RECT{0, 0, 200, 200});
    HWND child = MakeChild(top, 1, RECT{10, 10, 100, 30});
    SetFocus(child);
    // The point lies outside the child, so the child can only get the wheel through having the
    // focus.
    platform::ui::Wheel(POINT{150, 150}, -WHEEL_DELTA);
    const CRecorded* atChild = Recorder().Last(child, WM_MOUSEWHEEL);
    const CRecorded* atParent = Recorder().Last(top, WM_MOUSEWHEEL);
    ASSERT_NE(atChild, nullptr);
    ASSERT_NE(atParent, nullptr);   // the default procedure passed it up
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(atChild->m_wParam), -WHEEL_DELTA);
}

TEST_F(Input, DisabledWindowsTakeNoInputButBeep)
{
    HWND owner = MakeTopLevel(RECT{0, 0, 300, 300});
    HWND button = MakeChild(owner, 1, RECT{10, 10, 100, 30});
    EnableWindow(button, FALSE);
    EXPECT_EQ(Recorder().Last(button, WM_ENABLE)->m_wParam, static_cast<WPARAM>(FALSE));
    platform::ui::Click(platform::ui::CenterOf(button));
    EXPECT_EQ(Recorder().Count(button, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Recorder().Count(owner, WM_LBUTTONDOWN), 1);   // falls through to the parent

    // EnableWindow returns whether the window was disabled before the call, not whether it
    // succeeded.
    EXPECT_FALSE(EnableWindow(owner, FALSE));   // was enabled
    const int beeps = platform::ui::BeepCount();
    platform::ui::Click(platform::ui::CenterOf(owner));
    // Still the one press that fell through from the button; the recording was not cleared, so
    // this click added none.
    EXPECT_EQ(Recorder().Count(owner, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_TRUE(EnableWindow(owner, TRUE));   // was disabled
}

TEST_F(Input, CursorFollowsTheClassAndTheFrame)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    platform::ui::MoveMouse(platform::ui::CenterOf(top));
    EXPECT_EQ(platform::desktop::CurrentCursorShape(), 32512);   // the class's arrow
    RECT frame{};
    GetWindowRect(top, &frame);
    // One pixel inside the right edge and halfway down, away from the corners, which show diagonal
    // cursors.
    platform::ui::MoveMouse(POINT{frame.right - 1, (frame.top + frame.bottom) / 2});
    EXPECT_EQ(platform::desktop::CurrentCursorShape(), 32644);   // IDC_SIZEWE on the sizing border

    // A child's class cursor shows although its parent's default procedure
    // answers WM_SETCURSOR first.
    static const ATOM beamClass = [] {
        // The result is kept in a static, so the class is registered once even if the test is
        // repeated in one process. Registering the same name again would fail and return 0.
        WNDCLASSEXA info{};
        info.cbSize = sizeof(info);
        info.lpfnWndProc = DefWindowProcA;
        info.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        info.lpszClassName = "BeamChild";
        return RegisterClassExA(&info);
    }();
    ASSERT_NE(beamClass, 0);
    HWND child = MakeChild(top, 7, RECT{10, 10, 110, 60}, WS_CHILD | WS_VISIBLE, 0, "BeamChild");
    platform::ui::MoveMouse(platform::ui::CenterOf(child));
    EXPECT_EQ(platform::desktop::CurrentCursorShape(), 32513);   // IDC_IBEAM
    // The child ends at (110, 60) in the parent's client area, so this point is back on the parent
    // and its arrow must return.
    platform::ui::MoveMouse(platform::ui::ClientToScreenPoint(top, POINT{200, 150}));
    EXPECT_EQ(platform::desktop::CurrentCursorShape(), 32512);
}

// Hover by capture: a control that takes the mouse with no button down
// keeps getting moves from outside (negative client coordinates), and a
// click elsewhere is preceded by a move there.
TEST_F(Input, ACapturedWindowHearsMovesOutsideAndClicksMoveFirst)
{
    HWND parent = MakeTopLevel(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE);
    HWND hover = MakeChild(parent, 1, RECT{50, 50, 100, 100});
    // The popup has no frame, so the control covers (150, 150) to (200, 200) on screen and the
    // pointer starts inside it.
    platform::ui::MoveMouse(POINT{170, 170});
    SetCapture(hover);
    Recorder().Clear();
    platform::ui::MoveMouse(POINT{120, 110});
    const CRecorded* move = Recorder().Last(hover, WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    // 120 - 150 = -30 and 110 - 150 = -40. GET_X_LPARAM keeps the sign, where a plain LOWORD would
    // give 65506.
    EXPECT_EQ(GET_X_LPARAM(move->m_lParam), -30);
    EXPECT_EQ(GET_Y_LPARAM(move->m_lParam), -40);
    // Without this the click below would reach the control through the capture, and not because it
    // lies under the pointer.
    ReleaseCapture();
    Recorder().Clear();
    platform::ui::Click(POINT{160, 160});
    const std::vector<UINT> seen = Recorder().MessagesOf(hover, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(seen, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}
} // namespace

namespace {

// The top-left pixel of the caption box that answers `hit`, found by hit testing.
std::optional<POINT> CaptionBoxCorner(HWND window, LRESULT hit)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    // Scans row by row from the top and left to right, so the first match is the box's top-left
    // pixel. Only the top 40 rows are tried; if none answers, the caller gets nullopt.
    for (int y = frame.top; y < frame.top + 40; ++y) {
        for (int x = frame.left; x < frame.right; ++x) {
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit)
                return POINT{x, y};
        }
    }
    return std::nullopt;
}

TEST_F(Input, ACaptionBoxShowsPressedWhileTheMouseHoldsItDown)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    // Lets the window finish painting, as the test reads pixels from the screen.
    platform::ui::RunUntilIdle();
    const std::optional<POINT> corner = CaptionBoxCorner(top, HTCLOSE);
    ASSERT_TRUE(corner);
    const POINT inside{corner->x + 4, corner->y + 4};
    // One corner pixel is enough to tell the states apart: it has the highlight colour while the
    // box is raised and the dark shadow colour while it is pressed.
    const COLORREF raised = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF sunken = GetSysColor(COLOR_3DDKSHADOW);
    EXPECT_EQ(platform::ui::PixelAt(*corner), raised);
    // The press starts the box's modal loop; each step runs when it waits.
    // Off the box it springs back; back on, it is held again; let go off it, nothing happens.
    std::vector<COLORREF> seen;
    // The steps are handed over before the press, because the modal loop that runs them starts
    // with it. Each step first reads the state left by the one before and then moves the mouse,
    // which gives sunken, raised, sunken.
    InSteps({[&] {
                 seen.push_back(platform::ui::PixelAt(*corner));
                 platform::ui::MoveMouse(POINT{200, 200});
             },
             [&] {
                 seen.push_back(platform::ui::PixelAt(*corner));
                 platform::ui::MoveMouse(inside);
             },
             [&] {
                 seen.push_back(platform::ui::PixelAt(*corner));
                 platform::ui::MoveMouse(POINT{200, 200});
                 // Letting go ends the modal loop. The pointer is off the box at that moment, so
                 // no close command follows and the window must survive.
                 platform::ui::Release(POINT{200, 200});
             }});
    platform::ui::MoveMouse(inside);
    platform::ui::Press(inside);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<COLORREF>{sunken, raised, sunken}));
    EXPECT_TRUE(IsWindow(top));
    EXPECT_EQ(platform::ui::PixelAt(*corner), raised);
    platform::ui::AdvanceClock(1000);   // not a double click
    // The same box pressed and released without leaving it does close the window, so the survival
    // above was due to where the button was let go.
    platform::ui::Click(inside);
    platform::ui::RunUntilIdle();
    EXPECT_FALSE(IsWindow(top));
}

} // namespace
