#include "ControlTestSupport.h"

using namespace user_test;
using platform::ui::ClientToScreenPoint;

namespace {

using ScrollBar = ControlTest;

struct tagSCROLLED {
    WORD code;
    WORD position;
};

// The WM_VSCROLL / WM_HSCROLL codes the parent got, in order.
std::vector<tagSCROLLED> Scrolls(HWND window, UINT message)
{
    std::vector<tagSCROLLED> codes;
    for (const CRecorded& entry : CRecorder::Instance().m_messages) {
        if (entry.m_hWnd == window && entry.m_nMessage == message)
            codes.push_back(tagSCROLLED{LOWORD(entry.m_wParam), HIWORD(entry.m_wParam)});
    }
    return codes;
}

std::vector<int> Codes(HWND window, UINT message = WM_VSCROLL)
{
    std::vector<int> codes;
    for (const tagSCROLLED& scrolled : Scrolls(window, message))
        codes.push_back(scrolled.code);
    return codes;
}

SCROLLINFO Info(HWND window, int bar)
{
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, bar, &info);
    return info;
}

TEST_F(ScrollBar, ValuesAreClampedAsThePlatformDoes)
{
    HWND bar = MakeControl("ScrollBar", SBS_VERT, RECT{10, 10, 27, 210}, "", 1);
    EXPECT_EQ(Info(bar, SB_CTL).nMax, 0);   // a new control scrolls nothing
    struct tagCASE {
        SCROLLINFO set;
        int min, max;
        UINT page;
        int pos;
    };
    const std::vector<tagCASE> cases = {
        {{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 95, 0}, 0, 100, 10, 91},   // the page's last line ends the range
        {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, -5, 0}, 0, 100, 10, 0},
        {{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 500, 0, 0}, 0, 100, 101, 0},   // at most the whole range
        {{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 20, 10, 0, 50, 0}, 20, 20, 1, 20},
        {{sizeof(SCROLLINFO), SIF_ALL, -50, 50, 0, 50, 0}, -50, 50, 0, 50},
    };
    for (const tagCASE& test : cases) {
        const int returned = SetScrollInfo(bar, SB_CTL, &test.set, TRUE);
        const SCROLLINFO info = Info(bar, SB_CTL);
        EXPECT_EQ(returned, test.pos);
        EXPECT_EQ(info.nMin, test.min);
        EXPECT_EQ(info.nMax, test.max);
        EXPECT_EQ(info.nPage, test.page);
        EXPECT_EQ(info.nPos, test.pos);
        EXPECT_EQ(info.nTrackPos, test.pos);
    }
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 7, TRUE), 50);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 7);
    int low = 0;
    int high = 0;
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 3, TRUE));
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &low, &high));
    EXPECT_EQ(high, 3);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    SCROLLINFO bad{3, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &bad));
}

// An arrow held down: one line at once, again after the first delay, then
// at the repeat rate, only while the mouse stays on it.
TEST_F(ScrollBar, AnArrowHeldRepeatsOnTheClockWhileTheMouseIsOnIt)
{
    HWND bar = MakeControl("ScrollBar", SBS_VERT, RECT{10, 10, 27, 210}, "", 1);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 100, 10, 50, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    const POINT arrow = ClientToScreenPoint(bar, POINT{8, 195});
    const POINT away = ClientToScreenPoint(bar, POINT{60, 195});
    std::vector<size_t> counts;
    auto count = [&] { counts.push_back(Codes(Parent()).size()); };
    // Inside the press's loop each step moves the clock by at most one tick.
    InSteps({
        [&] { count(); platform::ui::AdvanceClock(249); },
        [&] { count(); platform::ui::AdvanceClock(1); },
        [&] { count(); platform::ui::AdvanceClock(50); },
        [&] { count(); platform::ui::MoveMouse(away); },
        [&] { platform::ui::AdvanceClock(500); },
        [&] { count(); platform::ui::MoveMouse(arrow); },
        [&] { platform::ui::AdvanceClock(50); },
        [&] { count(); platform::ui::Release(arrow); },
    });
    platform::ui::Press(arrow);
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 2, 3, 3, 4}));
    std::vector<int> expected(4, SB_LINEDOWN);
    expected.push_back(SB_ENDSCROLL);
    EXPECT_EQ(Codes(Parent()), expected);
    EXPECT_EQ(reinterpret_cast<HWND>(Recorder().Last(Parent(), WM_VSCROLL)->m_lParam), bar);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);   // the parent moves it, not the bar
    EXPECT_EQ(GetCapture(), nullptr);
}

// Paging stops once the thumb (moved by the parent) reaches the mouse.
TEST_F(ScrollBar, PagingStopsWhenTheThumbReachesTheMouse)
{
    HWND bar = MakeControl("ScrollBar", SBS_VERT, RECT{10, 10, 27, 210}, "", 1);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    On(Parent(), WM_VSCROLL, [](HWND, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (LOWORD(wParam) == SB_PAGEDOWN)
            SetScrollPos(control, SB_CTL, GetScrollPos(control, SB_CTL) + 10, TRUE);
        return 0;
    });
    // Track 16..184 (168 px), thumb 16 px, so position p puts it at 16 + 152 * p / 90.
    const POINT page = ClientToScreenPoint(bar, POINT{8, 120});
    std::vector<std::function<void()>> ticks(40, [] { platform::ui::AdvanceClock(50); });
    ticks.push_back([&] { platform::ui::Release(page); });
    InSteps(ticks);
    platform::ui::Press(page);
    const int position = GetScrollPos(bar, SB_CTL);
    const int thumbTop = 16 + 152 * position / 90;
    EXPECT_LE(thumbTop, 120);
    EXPECT_GT(thumbTop + 16, 120);   // the thumb lies under the mouse
    EXPECT_EQ(Codes(Parent()).back(), SB_ENDSCROLL);
    EXPECT_EQ(Codes(Parent()).size(), static_cast<size_t>(position / 10 + 1));
}

TEST_F(ScrollBar, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND bar = MakeControl("ScrollBar", SBS_HORZ, RECT{10, 10, 210, 27}, "", 1);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 100, 0, 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    // Track 16..184: 168 px, a 16 px thumb, so 152 px cover 100 positions.
    const POINT grab = ClientToScreenPoint(bar, POINT{20, 8});
    const POINT halfway = ClientToScreenPoint(bar, POINT{20 + 76, 8});
    const POINT far = ClientToScreenPoint(bar, POINT{400, 8});
    int trackPos = -1;
    InSteps({
        [&] { platform::ui::MoveMouse(halfway); },
        [&] {
            trackPos = Info(bar, SB_CTL).nTrackPos;
            platform::ui::MoveMouse(far);
        },
        [&] { platform::ui::Release(far); },
    });
    platform::ui::Press(grab);
    EXPECT_EQ(trackPos, 50);
    const std::vector<tagSCROLLED> scrolls = Scrolls(Parent(), WM_HSCROLL);
    ASSERT_EQ(scrolls.size(), 4u);
    EXPECT_EQ(scrolls[0].code, SB_THUMBTRACK);
    EXPECT_EQ(scrolls[0].position, 50);
    EXPECT_EQ(scrolls[1].code, SB_THUMBTRACK);
    EXPECT_EQ(scrolls[1].position, 100);   // the thumb stops at the end
    EXPECT_EQ(scrolls[2].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[2].position, 100);
    EXPECT_EQ(scrolls[3].code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    EXPECT_EQ(Info(bar, SB_CTL).nTrackPos, 0);
}

TEST_F(ScrollBar, KeysScrollAndTheTrackTakesTheParentsBrush)
{
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    On(Parent(), WM_CTLCOLORSCROLLBAR, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        return reinterpret_cast<LRESULT>(green);
    });
    HWND bar = MakeControl("ScrollBar", SBS_VERT | WS_TABSTOP, RECT{10, 10, 27, 210}, "", 1);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 100, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(bar, 8, 150), RGB(0, 255, 0));
    SetFocus(bar);
    platform::ui::PressKey(VK_NEXT);
    platform::ui::PressKey(VK_HOME);
    EXPECT_EQ(Codes(Parent()), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
    DeleteObject(green);
}

// The bars in a window's frame: shown and hidden by what their range
// needs, disabled on request, and pressed like a control's.
TEST_F(ScrollBar, FrameBarsFollowTheirRangeAndScrollTheirWindow)
{
    HWND window = MakeTopLevel(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 99, 50, 0, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    const POINT down{300 - 8, 300 - 8};
    EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(down.x, down.y)), HTVSCROLL);
    InSteps({[&] { platform::ui::Release(down); }});
    platform::ui::Press(down);
    EXPECT_EQ(Codes(window), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(Recorder().Last(window, WM_VSCROLL)->m_lParam, 0);

    // Disabled arrows: no scrolling; EnableScrollBar tells whether it changed.
    EXPECT_TRUE(EnableScrollBar(window, SB_BOTH, ESB_DISABLE_BOTH));
    EXPECT_FALSE(EnableScrollBar(window, SB_BOTH, ESB_DISABLE_BOTH));
    Recorder().Clear();
    platform::ui::Click(down);
    EXPECT_TRUE(Codes(window).empty());
    EXPECT_TRUE(EnableScrollBar(window, SB_BOTH, ESB_ENABLE_BOTH));

    // A range the page covers hides the bar, or disables it when asked.
    info.nPage = 100;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
    info.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH));   // already so
    EXPECT_TRUE(ShowScrollBar(window, SB_BOTH, FALSE));
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_TRUE(ShowScrollBar(window, SB_HORZ, TRUE));
    platform::ui::RunUntilIdle();
    // The frame draws the bar: its left arrow's face, the arrow in the middle.
    EXPECT_EQ(platform::ui::PixelAt(POINT{100 + 2, 300 - 13}), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(platform::ui::PixelAt(POINT{100 + 7, 300 - 8}), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(Info(window, SB_HORZ).nMax, 100);   // the frame bars' default range
}

} // namespace
