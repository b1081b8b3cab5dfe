// TrackMouseEvent: leave and hover notifications, on the virtual clock.
#include "TestWindows.h"

#include <thread>

using namespace user_test;

namespace {

// Two windows of the same size stand side by side with a gap of 100 pixels between them, from x
// 300 to x 400, so the mouse can pass from one to the other or to the bare desktop.
struct MouseTracking : WindowTest {
    HWND m_hLeft = nullptr;    // client area from (104, 123) on
    HWND m_hRight = nullptr;

    void SetUp() override
    {
        WindowTest::SetUp();
        m_hLeft = MakeTopLevel(RECT{100, 100, 300, 300});
        m_hRight = MakeTopLevel(RECT{400, 100, 600, 300});
        // Drops what creating the windows recorded, so the counts in the tests begin at zero.
        Recorder().Clear();
    }

    // The result is handed back unchecked, because some tests expect the request to fail.
    // HOVER_DEFAULT leaves the hover time to the system setting.
    static BOOL Track(HWND window, DWORD flags, DWORD hoverTime = HOVER_DEFAULT)
    {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), flags, window, hoverTime};
        return TrackMouseEvent(&track);
    }

    // With TME_QUERY the structure is filled with the tracking in force instead of being read as a
    // request. A null hwndTrack in the answer means that nothing is tracked, which is how the
    // tests see that tracking has ended.
    static TRACKMOUSEEVENT Query()
    {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
        EXPECT_TRUE(TrackMouseEvent(&track));
        return track;
    }

    int Count(HWND window, UINT message) { return Recorder().Count(window, message); }
};

// These are screen points. The caption point has y 110, between the window's top at 100 and its
// client area at 123. The desktop point is in the gap between the windows and also below both.
const POINT IN_LEFT{200, 200};
const POINT IN_LEFT_CAPTION{200, 110};
const POINT IN_RIGHT{500, 200};
const POINT ON_DESKTOP{350, 400};

TEST_F(MouseTracking, LeavingTheWindowEndsTrackingWithOneNotification)
{
    platform::ui::MoveMouse(IN_LEFT);
    ASSERT_TRUE(Track(m_hLeft, TME_LEAVE));
    TRACKMOUSEEVENT query = Query();
    EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_LEAVE));
    EXPECT_EQ(query.hwndTrack, m_hLeft);

    // A move inside the client area, to (230, 200), is no leave.
    platform::ui::MoveMouse(POINT{IN_LEFT.x + 30, IN_LEFT.y});
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 0);
    platform::ui::MoveMouse(IN_RIGHT);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 1);
    EXPECT_EQ(Query().hwndTrack, nullptr);
    // Tracking is over: coming back and leaving again says nothing.
    platform::ui::MoveMouse(IN_LEFT);
    platform::ui::MoveMouse(ON_DESKTOP);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 1);
    EXPECT_EQ(Count(m_hRight, WM_MOUSELEAVE), 0);
}

TEST_F(MouseTracking, ClientAndNonClientAreasAreTrackedApart)
{
    struct Case {
        const char* name;
        POINT start;
        DWORD flags;
        POINT next;
        UINT expected;     // 0: no leave
    };
    // In the border case (101, 200) lies in the frame, left of the client area at x 104, so it
    // belongs to the same non-client area as the caption. In the last case the mouse is outside
    // the client area before the request is made, and the leave comes although the mouse goes
    // nowhere.
    const Case cases[] = {
        {"client to caption", IN_LEFT, TME_LEAVE, IN_LEFT_CAPTION, WM_MOUSELEAVE},
        {"caption to client", IN_LEFT_CAPTION, TME_LEAVE | TME_NONCLIENT, IN_LEFT, WM_NCMOUSELEAVE},
        {"caption to border", IN_LEFT_CAPTION, TME_LEAVE | TME_NONCLIENT, POINT{101, 200}, 0},
        {"caption to another window", IN_LEFT_CAPTION, TME_LEAVE | TME_NONCLIENT, IN_RIGHT, WM_NCMOUSELEAVE},
        {"not over the area when asked", IN_LEFT_CAPTION, TME_LEAVE, IN_LEFT_CAPTION, WM_MOUSELEAVE},
    };
    for (const Case& c : cases) {
        platform::ui::MoveMouse(c.start);
        // Cleared after the move to the start point, so only what follows the request is counted.
        Recorder().Clear();
        ASSERT_TRUE(Track(m_hLeft, c.flags)) << c.name;
        platform::ui::MoveMouse(c.next);
        EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), c.expected == WM_MOUSELEAVE ? 1 : 0) << c.name;
        EXPECT_EQ(Count(m_hLeft, WM_NCMOUSELEAVE), c.expected == WM_NCMOUSELEAVE ? 1 : 0) << c.name;
        // The border case ends with its tracking still alive, and this keeps it from reaching into
        // the next case. The result is not checked, since after the other cases the leave has
        // already ended the tracking.
        Track(m_hLeft, TME_CANCEL | TME_LEAVE | (c.flags & TME_NONCLIENT));
    }
}

TEST_F(MouseTracking, HoverComesAfterTheHoverTimeOnce)
{
    platform::ui::MoveMouse(IN_LEFT);
    ASSERT_TRUE(Track(m_hLeft, TME_HOVER | TME_LEAVE));
    // The query gives the time that HOVER_DEFAULT stands for, not the constant itself.
    EXPECT_EQ(Query().dwHoverTime, 400u);
    // 399 ms and then 1 more pin the hover to exactly 400 ms.
    platform::ui::AdvanceClock(399);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 0);
    platform::ui::AdvanceClock(1);
    ASSERT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 1);
    // WM_MOUSEHOVER carries client coordinates: with the client area starting at (104, 123), the
    // screen point (200, 200) becomes (96, 77).
    POINT client = IN_LEFT;
    ScreenToClient(m_hLeft, &client);
    const CRecorded* hover = Recorder().Last(m_hLeft, WM_MOUSEHOVER);
    EXPECT_EQ(GET_X_LPARAM(hover->m_lParam), client.x);
    EXPECT_EQ(GET_Y_LPARAM(hover->m_lParam), client.y);
    // The hover ends its own tracking; the leave tracking stays.
    EXPECT_EQ(Query().dwFlags, static_cast<DWORD>(TME_LEAVE));
    platform::ui::AdvanceClock(2000);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 1);
}

TEST_F(MouseTracking, MovingOutOfTheHoverRectangleStartsTheTimeAgain)
{
    // The width is read from the system, so that the small move below stays inside the rectangle
    // whatever its size.
    UINT width = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETMOUSEHOVERWIDTH, 0, &width, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, 100, nullptr, 0));
    platform::ui::MoveMouse(IN_LEFT);
    ASSERT_TRUE(Track(m_hLeft, TME_HOVER));
    // 60 and 40 ms make up the 100 only if the move between them does not start the time again.
    platform::ui::AdvanceClock(60);
    platform::ui::MoveMouse(POINT{IN_LEFT.x + static_cast<LONG>(width / 2), IN_LEFT.y});   // still inside
    platform::ui::AdvanceClock(40);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 1);

    // The first hover ended its tracking, so a second one needs a new request.
    ASSERT_TRUE(Track(m_hLeft, TME_HOVER, 250));   // an explicit time
    platform::ui::AdvanceClock(200);
    platform::ui::MoveMouse(POINT{IN_LEFT.x + 20, IN_LEFT.y});   // out of it: the 250 ms start over
    // Without a fresh start the hover would come 50 ms into this step, as 200 of the 250 ms had
    // passed before the move.
    platform::ui::AdvanceClock(249);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 1);
    platform::ui::AdvanceClock(1);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 2);
}

TEST_F(MouseTracking, NonClientHoverNamesThePartUnderTheMouse)
{
    platform::ui::MoveMouse(IN_LEFT_CAPTION);
    ASSERT_TRUE(Track(m_hLeft, TME_HOVER | TME_NONCLIENT));
    platform::ui::AdvanceClock(400);
    const CRecorded* hover = Recorder().Last(m_hLeft, WM_NCMOUSEHOVER);
    ASSERT_NE(hover, nullptr);
    // The non-client hover has the hit-test code in wParam and screen coordinates in lParam,
    // unlike the client one.
    EXPECT_EQ(hover->m_wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(GET_X_LPARAM(hover->m_lParam), IN_LEFT_CAPTION.x);
    EXPECT_EQ(GET_Y_LPARAM(hover->m_lParam), IN_LEFT_CAPTION.y);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 0);
}

// The mouse leaves without moving when another window takes the capture or
// comes up under it; the window's own capture keeps it "over" the window.
TEST_F(MouseTracking, CaptureAndCoveringWindowsCountAsLeaving)
{
    platform::ui::MoveMouse(IN_LEFT);
    ASSERT_TRUE(Track(m_hLeft, TME_LEAVE));
    SetCapture(m_hRight);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 1);
    // The capture must go before the next request, or the mouse would still count as being away
    // from the left window.
    ReleaseCapture();

    Recorder().Clear();
    ASSERT_TRUE(Track(m_hLeft, TME_LEAVE));
    // The cover spans 150 to 250 both ways, so it comes up under the resting mouse at (200, 200).
    HWND cover = CreateWindowExA(0, PlainClass(), "", WS_POPUP | WS_VISIBLE, 150, 150, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 1);
    // Puts the left window back under the mouse for the last part.
    DestroyWindow(cover);

    Recorder().Clear();
    ASSERT_TRUE(Track(m_hLeft, TME_LEAVE));
    SetCapture(m_hLeft);
    platform::ui::MoveMouse(IN_RIGHT);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 0);
    ReleaseCapture();
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 1);
}

TEST_F(MouseTracking, CancelStopsWhatItNames)
{
    platform::ui::MoveMouse(IN_LEFT);
    ASSERT_TRUE(Track(m_hLeft, TME_LEAVE | TME_HOVER));
    ASSERT_TRUE(Track(m_hLeft, TME_CANCEL | TME_HOVER));
    EXPECT_EQ(Query().dwFlags, static_cast<DWORD>(TME_LEAVE));
    // Well past the hover time, so a hover that was still pending would show up here.
    platform::ui::AdvanceClock(1000);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSEHOVER), 0);
    ASSERT_TRUE(Track(m_hLeft, TME_CANCEL | TME_LEAVE));
    EXPECT_EQ(Query().hwndTrack, nullptr);
    platform::ui::MoveMouse(IN_RIGHT);
    EXPECT_EQ(Count(m_hLeft, WM_MOUSELEAVE), 0);
}

TEST_F(MouseTracking, BadRequestsFailAndDeadWindowsLeaveNothing)
{
    TRACKMOUSEEVENT small{sizeof(TRACKMOUSEEVENT) - 4, TME_LEAVE, m_hLeft, 0};
    // Cleared first, so that an old error code cannot pass for the one expected.
    SetLastError(0);
    EXPECT_FALSE(TrackMouseEvent(&small));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(TrackMouseEvent(nullptr));
    SetLastError(0);
    EXPECT_FALSE(Track(reinterpret_cast<HWND>(0x7777), TME_LEAVE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    BOOL otherThread = TRUE;
    DWORD otherError = 0;
    // The window belongs to the test's thread, so a request from another one is refused. The error
    // is read inside the thread because the last error is kept per thread.
    std::thread([&] {
        otherThread = Track(m_hLeft, TME_LEAVE);
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(otherThread);
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    // A window that dies while its hover is pending: no message, no state.
    HWND doomed = MakeChild(m_hLeft, 5, RECT{50, 50, 150, 150});
    // The mouse has to be over the child, so that both the hover and the leave are really pending
    // when it dies.
    platform::ui::MoveMouse(platform::ui::CenterOf(doomed));
    ASSERT_TRUE(Track(doomed, TME_LEAVE | TME_HOVER));
    DestroyWindow(doomed);
    EXPECT_EQ(Query().hwndTrack, nullptr);
    // Passing time would bring out a leftover hover, and the move a leftover leave.
    platform::ui::AdvanceClock(1000);
    platform::ui::MoveMouse(IN_RIGHT);
    EXPECT_EQ(Count(doomed, WM_MOUSEHOVER), 0);
    EXPECT_EQ(Count(doomed, WM_MOUSELEAVE), 0);
}

} // namespace
