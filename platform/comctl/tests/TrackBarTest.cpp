/*
 * Drives live track bars by message, mouse, key and clock and checks what they report: thumb and
 * channel rectangles, ticks, position, and the scroll messages the parent hears. The helpers ask
 * the control for its rectangles, and the drag and paging tests aim with those answers instead of
 * fixed pixels. Setting the position by message notifies nobody, so the recorded codes stem from
 * user input. Such a run of codes closes with TB_ENDTRACK.
 */
#include "ComctlTest.h"

#include <algorithm>
#include <tuple>

using namespace comctl_test;

namespace {

using TrackBar = ControlTest;

// In client coordinates and valid for the current position only, so the tests ask again after each
// move.
RECT ThumbOf(HWND bar)
{
    RECT rect{};
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// The answer is laid out as for a horizontal bar even when the bar is vertical: left and right run
// along the track, top and bottom across it.
RECT ChannelOf(HWND bar)
{
    RECT rect{};
    SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

POINT Centre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Shared edges count as inside.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Scroll codes (low word) the parent heard, in order.
std::vector<UINT> Codes(const std::vector<CHeard>& heard)
{
    // The high word is left out: it carries the position for TB_THUMBTRACK and TB_THUMBPOSITION,
    // and tests that need it read m_wParam themselves.
    std::vector<UINT> codes;
    for (const CHeard& entry : heard)
        codes.push_back(LOWORD(entry.m_wParam));
    return codes;
}

TEST_F(TrackBar, GeometryHoldsInBothOrientationsForEveryTickPlacement)
{
    const DWORD placements[] = {0, TBS_TOP, TBS_BOTH, TBS_NOTICKS, TBS_ENABLESELRANGE, TBS_BOTH | TBS_ENABLESELRANGE};
    for (DWORD orientation : {static_cast<DWORD>(TBS_HORZ), static_cast<DWORD>(TBS_VERT)}) {
        for (DWORD placement : placements) {
            const bool vertical = orientation == TBS_VERT;
            // 40 across and 200 along in both orientations, so the same expectations hold for both
            // once the axes are swapped.
            const RECT place = vertical ? RECT{10, 10, 50, 210} : RECT{10, 10, 210, 50};
            HWND bar = MakeControl(TRACKBAR_CLASS, orientation | placement | TBS_AUTOTICKS, place);
            // Names the combination in a failure message; without it a failed check would not tell
            // which of the twelve rounds it belongs to.
            SCOPED_TRACE(testing::Message() << "vertical " << vertical << " style " << std::hex << placement);
            RECT client{};
            GetClientRect(bar, &client);
            // The low word is the minimum, the high word the maximum.
            SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 50));

            // The channel as reported is not turned for a vertical bar:
            // left/right are its ends along the track.
            const RECT reported = ChannelOf(bar);
            // Swapping the axes turns the reported rectangle into real client coordinates: {8, 15,
            // 192, 20} becomes {15, 8, 20, 192}. Along the track the reported form is used as it
            // stands.
            const RECT channel = vertical ? RECT{reported.top, reported.left, reported.bottom, reported.right} : reported;
            EXPECT_TRUE(Inside(channel, client));
            // Longer than thick in the reported form for both orientations, which would fail for a
            // vertical bar if the control did turn it.
            EXPECT_GT(reported.right - reported.left, reported.bottom - reported.top);

            SendMessageA(bar, TBM_SETPOS, TRUE, 0);
            const RECT atMin = ThumbOf(bar);
            SendMessageA(bar, TBM_SETPOS, TRUE, 50);
            const RECT atMax = ThumbOf(bar);
            EXPECT_TRUE(Inside(atMin, client));
            EXPECT_TRUE(Inside(atMax, client));
            // The thumb travels inside the channel, the minimum at the left
            // or the top.
            EXPECT_EQ(vertical ? atMin.top : atMin.left, reported.left);
            EXPECT_EQ(vertical ? atMax.bottom : atMax.right, reported.right);
            // The thumb sits across the channel.
            const POINT middle = Centre(atMin);
            EXPECT_TRUE(vertical ? (middle.x >= channel.left && middle.x < channel.right)
                                 : (middle.y >= channel.top && middle.y < channel.bottom));
            // Ticks sit on the thumb's centre line for their value.
            if (!(placement & TBS_NOTICKS)) {
                // With a tick at each unit of 0 to 50 the first interior tick is value 1, and
                // TBM_GETTICPOS counts interior ticks from 0. Index 0 and position 1 must
                // therefore meet on one line.
                SendMessageA(bar, TBM_SETPOS, TRUE, 1);
                const POINT onTick = Centre(ThumbOf(bar));
                EXPECT_EQ(SendMessageA(bar, TBM_GETTICPOS, 0, 0), vertical ? onTick.y : onTick.x);
            }
            DestroyWindow(bar);
        }
    }
}

TEST_F(TrackBar, TicksCountBothEndsAndListTheInteriorAscending)
{
    HWND automatic = MakeControl(TRACKBAR_CLASS, TBS_VERT | TBS_BOTH | TBS_AUTOTICKS, RECT{0, 0, 40, 200});
    SendMessageA(automatic, TBM_SETRANGE, FALSE, MAKELONG(0, 450));
    SendMessageA(automatic, TBM_SETTICFREQ, 30, 0);
    // 450 / 30 gives 15 steps and so 16 ticks. The list holds the 14 between the ends, 30 to 420,
    // without 0 and 450.
    ASSERT_EQ(SendMessageA(automatic, TBM_GETNUMTICS, 0, 0), 16);
    const auto* ticks = reinterpret_cast<const DWORD*>(SendMessageA(automatic, TBM_GETPTICS, 0, 0));
    ASSERT_NE(ticks, nullptr);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(ticks[i], static_cast<DWORD>(30 * (i + 1)));
    // Every unit: n - 1 equals the range.
    SendMessageA(automatic, TBM_SETTICFREQ, 1, 0);
    SendMessageA(automatic, TBM_SETRANGE, FALSE, MAKELONG(0, 10));
    // Ticks at 0, 1 and so on up to 10: eleven for a range of 10.
    EXPECT_EQ(SendMessageA(automatic, TBM_GETNUMTICS, 0, 0), 11);

    HWND manual = MakeControl(TRACKBAR_CLASS, TBS_HORZ, RECT{0, 50, 200, 90}, 101);
    EXPECT_EQ(SendMessageA(manual, TBM_GETNUMTICS, 0, 0), 2);   // the ends only
    // Out of order and with 20 twice. Both calls for 20 succeed, but it is listed once: three
    // interior ticks plus two ends make 5.
    for (LONG value : {70, 20, 45, 20})
        EXPECT_TRUE(SendMessageA(manual, TBM_SETTIC, 0, value));
    EXPECT_FALSE(SendMessageA(manual, TBM_SETTIC, 0, 100));   // an end is no interior tick
    ASSERT_EQ(SendMessageA(manual, TBM_GETNUMTICS, 0, 0), 5);
    const auto* listed = reinterpret_cast<const DWORD*>(SendMessageA(manual, TBM_GETPTICS, 0, 0));
    EXPECT_EQ((std::vector<DWORD>(listed, listed + 3)), (std::vector<DWORD>{20, 45, 70}));
    LRESULT previous = -1;
    for (WPARAM i = 0; i < 3; ++i) {
        // Positions must rise with the index, as the values do; previous starts at -1 so that the
        // first one is checked too.
        const LRESULT at = SendMessageA(manual, TBM_GETTICPOS, i, 0);
        EXPECT_GT(at, previous);
        previous = at;
    }
    // Interior ticks have the indices 0 to 2 here; one past them answers -1.
    EXPECT_EQ(SendMessageA(manual, TBM_GETTIC, 3, 0), -1);

    HWND none = MakeControl(TRACKBAR_CLASS, TBS_NOTICKS | TBS_AUTOTICKS, RECT{0, 100, 200, 140}, 102);
    // TBS_NOTICKS wins over TBS_AUTOTICKS, and not even the two ends are counted.
    EXPECT_EQ(SendMessageA(none, TBM_GETNUMTICS, 0, 0), 0);
}

TEST_F(TrackBar, DraggingTheThumbWhereSetPosPutItReportsEachMove)
{
    HWND bar = MakeControl(TRACKBAR_CLASS, TBS_VERT | TBS_BOTH, RECT{20, 20, 60, 240});
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
    // An owner puts the thumb under the mouse before passing the press on;
    // setting the position tells nobody.
    SendMessageA(bar, TBM_SETPOS, TRUE, 40);
    // Handles what is still queued first, so a notification that was posted and not sent would
    // also be caught by the next check.
    platform::ui::RunUntilIdle();
    EXPECT_TRUE(Heard().empty());
    // Must be read after the position is set to 40, or the press would miss the thumb and page
    // instead of dragging.
    const POINT grab = Centre(ThumbOf(bar));
    PressAt(bar, grab);
    EXPECT_EQ(GetCapture(), bar);
    EXPECT_EQ(GetFocus(), bar);
    MoveTo(bar, POINT{grab.x, grab.y + 30});
    MoveTo(bar, POINT{grab.x, grab.y + 500});   // far past the end: clamps
    const LRESULT dragged = SendMessageA(bar, TBM_GETPOS, 0, 0);
    EXPECT_EQ(dragged, 100);
    ReleaseAt(bar, POINT{grab.x, grab.y + 500});
    EXPECT_EQ(GetCapture(), nullptr);

    // Every move tracks; the release reports the end position, then ends.
    const std::vector<CHeard> heard = Heard();
    const std::vector<UINT> codes = Codes(heard);
    // Two moves, the final position and the end make at least four; the check below relies on at
    // least two for its end() - 2.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end() - 2, [](UINT code) { return code == TB_THUMBTRACK; }));
    EXPECT_EQ(codes[codes.size() - 2], static_cast<UINT>(TB_THUMBPOSITION));
    EXPECT_EQ(codes.back(), static_cast<UINT>(TB_ENDTRACK));
    for (const CHeard& entry : heard) {
        // A vertical bar reports through WM_VSCROLL, with its own handle in lParam so that the
        // parent can tell several bars apart.
        EXPECT_EQ(entry.m_nMessage, static_cast<UINT>(WM_VSCROLL));
        EXPECT_EQ(reinterpret_cast<HWND>(entry.m_lParam), bar);
    }
    // The first move went 30 pixels down, towards the maximum, so its position must lie above the
    // starting 40.
    EXPECT_GT(static_cast<int>(HIWORD(heard[0].m_wParam)), 40);
    EXPECT_EQ(HIWORD(heard[codes.size() - 2].m_wParam), 100);
}

TEST_F(TrackBar, PressingBesideTheThumbPagesUntilTheThumbReachesTheMouse)
{
    HWND bar = MakeControl(TRACKBAR_CLASS, TBS_HORZ, RECT{20, 20, 320, 60});
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
    SendMessageA(bar, TBM_SETPAGESIZE, 0, 10);
    const RECT channel = ChannelOf(bar);
    // Three quarters along the channel and at the thumb's height: the thumb starts at the minimum,
    // so several pages of 10 lie between.
    const POINT target{channel.left + (channel.right - channel.left) * 3 / 4, Centre(ThumbOf(bar)).y};
    PressAt(bar, target);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 10);   // one page at once
    // Long enough for the repeats to reach the mouse, and the paging must then stop although the
    // button is still held.
    platform::ui::AdvanceClock(2000);                      // then repeats while held
    const LRESULT reached = SendMessageA(bar, TBM_GETPOS, 0, 0);
    const RECT thumb = ThumbOf(bar);
    EXPECT_GT(thumb.right, target.x) << reached;   // the thumb got there
    ReleaseAt(bar, target);
    // One page back from where the paging stopped the thumb must lie short of the mouse. This
    // proves that it halted at the first page to reach the target. Moving it by message adds no
    // scroll code to those read below.
    SendMessageA(bar, TBM_SETPOS, FALSE, reached - 10);
    EXPECT_LE(ThumbOf(bar).right, target.x);       // and not a page further
    const std::vector<UINT> codes = Codes(Heard(WM_HSCROLL));
    ASSERT_GE(codes.size(), 3u);
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end() - 1, [](UINT code) { return code == TB_PAGEDOWN; }));
    EXPECT_EQ(codes.back(), static_cast<UINT>(TB_ENDTRACK));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackBar, KeysMoveByLineAndPageAndEndWithEndTrack)
{
    HWND bar = MakeControl(TRACKBAR_CLASS, TBS_HORZ, RECT{20, 20, 220, 60});
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
    SendMessageA(bar, TBM_SETLINESIZE, 0, 3);
    SendMessageA(bar, TBM_SETPAGESIZE, 0, 25);
    SendMessageA(bar, TBM_SETPOS, TRUE, 50);
    SetFocus(bar);
    // Each step starts where the one before it ended: 50 + 3 = 53, back to 50, then 75 and 100 by
    // pages of 25. Up and Left both lower the value. Left at 0 cannot move, yet it still reports
    // its line and the end.
    const std::tuple<BYTE, UINT, LRESULT> steps[] = {
        {VK_RIGHT, TB_LINEDOWN, 53}, {VK_UP, TB_LINEUP, 50},   {VK_NEXT, TB_PAGEDOWN, 75}, {VK_NEXT, TB_PAGEDOWN, 100},
        {VK_PRIOR, TB_PAGEUP, 75},   {VK_HOME, TB_TOP, 0},     {VK_LEFT, TB_LINEUP, 0},    {VK_END, TB_BOTTOM, 100},
    };
    for (const auto& [key, code, position] : steps) {
        // Leaves just the codes of the next key in the record.
        Clear();
        platform::ui::PressKey(key);
        EXPECT_EQ(Codes(Heard(WM_HSCROLL)), (std::vector<UINT>{code, TB_ENDTRACK})) << int(key);
        EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), position) << int(key);
    }
}

TEST_F(TrackBar, AnOwnersCaptureEndsWithTheButtonAndDoublePressesStayPresses)
{
    HWND bar = MakeControl(TRACKBAR_CLASS, TBS_HORZ, RECT{20, 20, 220, 60});
    // A knob takes the capture at its own press and only passes the
    // release on: the release still frees it.
    SetCapture(bar);
    // A release without a press before it. The bar has not begun a drag of its own and must still
    // let go of the capture.
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), nullptr);

    // Without CS_DBLCLKS the system delivers a quick second press as a plain WM_LBUTTONDOWN, so
    // fast clicking pages each time.
    EXPECT_EQ(GetClassLongA(bar, GCL_STYLE) & CS_DBLCLKS, 0u);
    // Near the right end, so the thumb is still left of it after the first page and the second
    // click pages too. From 0, two pages of 20 give 40.
    const POINT beside{180, 30};
    ClickAt(bar, beside);
    ClickAt(bar, beside);
    // Two pages, not a page and a double click.
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 40);
}

TEST_F(TrackBar, SelectionOutlivesStyleChangesAndTheStyleIsReadEachTime)
{
    HWND bar = MakeControl(TRACKBAR_CLASS, TBS_VERT | TBS_ENABLESELRANGE, RECT{20, 20, 60, 220});
    SendMessageA(bar, TBM_SETSEL, TRUE, MAKELONG(10, 60));
    const RECT withSelection = ChannelOf(bar);
    const LONG style = GetWindowLongA(bar, GWL_STYLE);
    // No message follows the style change on purpose: the next question has to be answered by the
    // style as it is then.
    SetWindowLongA(bar, GWL_STYLE, style & ~TBS_ENABLESELRANGE);
    const RECT without = ChannelOf(bar);
    // Bottom less top is the channel's thickness, as its rectangle is not turned for a vertical
    // bar. Room for a selection makes it thicker.
    EXPECT_LT(without.bottom - without.top, withSelection.bottom - withSelection.top);
    SetWindowLongA(bar, GWL_STYLE, style);
    EXPECT_EQ(SendMessageA(bar, TBM_GETSELSTART, 0, 0), 10);
    EXPECT_EQ(SendMessageA(bar, TBM_GETSELEND, 0, 0), 60);
    // Moves the end alone. Clearing afterwards sets both start and end to 0, not to the range's
    // ends.
    SendMessageA(bar, TBM_SETSELEND, TRUE, 80);
    EXPECT_EQ(SendMessageA(bar, TBM_GETSELEND, 0, 0), 80);
    SendMessageA(bar, TBM_CLEARSEL, TRUE, 0);
    EXPECT_EQ(SendMessageA(bar, TBM_GETSELSTART, 0, 0), 0);
    EXPECT_EQ(SendMessageA(bar, TBM_GETSELEND, 0, 0), 0);
}

TEST_F(TrackBar, RangeKeepsThePositionInsideAndAnEmptyRangeDoesNotFault)
{
    HWND bar = MakeControl(TRACKBAR_CLASS, TBS_HORZ | TBS_AUTOTICKS, RECT{20, 20, 220, 60});
    SendMessageA(bar, TBM_SETPOS, TRUE, 80);
    // The position 80 no longer fits below a maximum of 30 and is pulled down to it.
    SendMessageA(bar, TBM_SETRANGEMAX, TRUE, 30);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 30);
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(5, 5));
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 5);
    // Both ends are counted even though they share the value 5.
    EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 2);
    const RECT thumb = ThumbOf(bar);
    // With no distance to travel the thumb rests at the start of the channel.
    EXPECT_EQ(thumb.left, ChannelOf(bar).left);
    UpdateWindow(bar);   // paints with nothing to divide by
    // A click beside the thumb asks for a page, but there is no value other than 5 to go to.
    ClickAt(bar, POINT{150, 30});
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 5);
}

} // namespace
