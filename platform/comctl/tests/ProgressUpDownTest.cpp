/*
 * Checks the progress bar and the up-down control, first through their static arithmetic on plain
 * numbers, then through real windows driven by messages, clicks and a clock the test advances. The
 * tables cover ranges, clamping and wrapping without a window. The window tests then check
 * positions, drawn pixels, buddy text and what the parent is told.
 */
#include "ComctlTest.h"

#include "CProgressBar.h"
#include "CUpDown.h"
#include "ControlWindow.h"

#include <string>

using namespace comctl_test;
using platform::comctl::CProgressBar;
using platform::comctl::CUpDown;

namespace {

using Progress = ControlTest;
using UpDown = ControlTest;

TEST(ProgressLength, ScalesThePositionIntoTheBar)
{
    // The share is (position - low) * extent / (high - low), rounded down: 50 * 101 / 100 gives
    // 50, 1 * 10 / 3 gives 3. An empty range fills nothing, and 150 in 0..100 fills the same as
    // 100.
    struct {
        int low, high, position, extent, filled;
    } const cases[] = {
        {0, 100, 50, 101, 50},   {0, 100, 0, 200, 0},   {0, 100, 100, 200, 200}, {0, 100, 150, 200, 200},
        {-50, 50, 0, 10, 5},     {10, 10, 10, 100, 0},  {0, 3, 1, 10, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CProgressBar::FilledLength(c.low, c.high, c.position, c.extent), c.filled)
            << c.low << ".." << c.high << " at " << c.position;
}

TEST_F(Progress, MessagesKeepThePositionInRangeAndReturnThePrevious)
{
    HWND bar = MakeControl(PROGRESS_CLASS, PBS_VERTICAL, RECT{10, 10, 30, 210});
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 40, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_DELTAPOS, 100, 0), 40);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);   // clamped at the top
    SendMessageA(bar, PBM_SETRANGE32, 0, 50);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 50);
    PBRANGE range{};
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 50);
    SendMessageA(bar, PBM_SETSTEP, 20, 0);
    SendMessageA(bar, PBM_SETPOS, 40, 0);
    // 40 + 20 is 60, 10 past the top of 50, and that excess carries on from the bottom.
    SendMessageA(bar, PBM_STEPIT, 0, 0);   // past the end starts over
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);

    // Filled from the bottom: the top stays the background colour.
    SendMessageA(bar, PBM_SETPOS, 25, 0);
    SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(200, 0, 0));
    // Paints now, as the pixels are read straight from the screen. Position 25 of 50 fills the
    // lower half of the 200 pixel bar, so y 20 is empty and y 190 filled.
    UpdateWindow(bar);
    const COLORREF top = platform::ui::PixelAt(Screen(bar, POINT{10, 20}));
    const COLORREF bottom = platform::ui::PixelAt(Screen(bar, POINT{10, 190}));
    EXPECT_EQ(top, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(bottom, RGB(200, 0, 0));
}

TEST(UpDownStep, RunsEitherWayAndWrapsOrStops)
{
    // A positive step heads for high even when high is the smaller number: in 100..0, 50 goes to
    // 49. Without wrap an overshoot stops at the limit; with it, a step past one end lands on the
    // other.
    struct {
        int low, high, position, steps;
        bool wrap;
        int result;
    } const cases[] = {
        {0, 10, 5, 1, false, 6},  {0, 10, 10, 1, false, 10}, {0, 10, 10, 1, true, 0},  {0, 10, 0, -1, true, 10},
        {100, 0, 50, 1, false, 49}, {100, 0, 0, 1, false, 0}, {100, 0, 0, 1, true, 100}, {0, 10, 5, 20, false, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUpDown::Stepped(c.low, c.high, c.position, c.steps, c.wrap), c.result)
            << c.low << ".." << c.high << " from " << c.position << " by " << c.steps;
}

TEST_F(UpDown, ArrowsStepTheBuddyAndTheParentMayRefuse)
{
    // The buddy has to exist first: UDS_AUTOBUDDY picks the window that precedes the control in
    // z-order.
    HWND buddy = MakeControl(TextClass(), 0, RECT{10, 10, 110, 32}, 200, "0");
    HWND spin = MakeControl(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, RECT{0, 0, 16, 22}, 201);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), buddy);
    // Aligned at the buddy's right edge, the buddy narrowed by its width.
    RECT spinRect{}, buddyRect{};
    GetWindowRect(spin, &spinRect);
    GetWindowRect(buddy, &buddyRect);
    EXPECT_EQ(spinRect.right, buddyRect.right + 16);
    SendMessageA(spin, UDM_SETRANGE32, 0, 5000);
    SendMessageA(spin, UDM_SETPOS32, 0, 998);

    RECT client{};
    GetClientRect(spin, &client);
    const POINT up{client.right / 2, 2};
    const POINT down{client.right / 2, client.bottom - 3};
    ClickAt(spin, up);
    ClickAt(spin, up);
    char text[32] = {};
    GetWindowTextA(buddy, text, sizeof(text));
    EXPECT_STREQ(text, "1,000");
    const std::vector<CHeard> scrolls = Heard(WM_VSCROLL);
    // Two clicks send two messages each, the new position and then the end of scrolling.
    ASSERT_EQ(scrolls.size(), 4u);
    EXPECT_EQ(LOWORD(scrolls[0].m_wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(scrolls[0].m_wParam), 999);
    EXPECT_EQ(LOWORD(scrolls[1].m_wParam), SB_ENDSCROLL);

    // The parent sees each step first and can refuse it.
    Answer(UDN_DELTAPOS, [](const NMHDR& header) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        return change.iDelta < 0 ? 1 : 0;
    });
    ClickAt(spin, down);
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1000);
    // A number typed into the buddy is where stepping goes on from.
    SetWindowTextA(buddy, "40");
    ClickAt(spin, up);
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 41);
}

TEST_F(UpDown, HoldingRepeatsAndSpeedsUp)
{
    HWND spin = MakeControl(UPDOWN_CLASS, 0, RECT{10, 10, 26, 40});
    SendMessageA(spin, UDM_SETRANGE32, 0, 1000);
    // Pairs of seconds held and step size. The press itself steps once, giving 1; six repeats from
    // 400 to 900 ms make 7, and the two at 1000 and 1100 ms add 10 each, making 27.
    const UDACCEL accel[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessageA(spin, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
    PressAt(spin, POINT{8, 3});
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1);
    platform::ui::AdvanceClock(900);   // at 400 ms, then every 100 ms: 6 more single steps
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 7);
    platform::ui::AdvanceClock(200);   // held a second: tens
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 27);
    ReleaseAt(spin, POINT{8, 3});
    // Longer than the 400 ms first delay, so a timer left running would show.
    platform::ui::AdvanceClock(500);
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 27);
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
