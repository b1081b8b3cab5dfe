// Moving and sizing windows with the mouse through the default procedure's
// modal loop.
#include "TestWindows.h"

using namespace user_test;

namespace {

// The tests derive their mouse points and expected rectangles from one start rectangle, so
// changing the size or place in MakeSizable means recomputing those numbers.
struct SizeMove : WindowTest {
    // A thick-framed window at (100, 100), 300 x 200.
    HWND MakeSizable() { return MakeTopLevel(RECT{100, 100, 400, 300}); }

    // Gives screen coordinates, for a child window too, so a result in the parent's coordinates
    // has to be mapped first.
    static RECT RectOf(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
};

// Compares edge by edge without stopping, so one run shows every edge that is off. The label is
// needed because the failures are reported at these lines, not at the caller's.
void ExpectRect(const RECT& actual, const RECT& expected, const char* label)
{
    EXPECT_EQ(actual.left, expected.left) << label;
    EXPECT_EQ(actual.top, expected.top) << label;
    EXPECT_EQ(actual.right, expected.right) << label;
    EXPECT_EQ(actual.bottom, expected.bottom) << label;
}

// Every case drags diagonally, by (+20, +30), so a side border also has to ignore the axis it
// doesn't own: "right" goes from 400 to 420 while its bottom stays at 300.
TEST_F(SizeMove, EachBorderAndCornerMovesItsOwnEdges)
{
    struct Case {
        const char* name;
        POINT grab;           // relative to the window's top-left corner (300 x 200)
        // Used twice: as the expected hit-test answer and to derive the WM_SYSCOMMAND parameter.
        LRESULT hit;
        RECT expected;        // after dragging by (+20, +30)
    };
    const Case cases[] = {
        {"left", {1, 100}, HTLEFT, {120, 100, 400, 300}},
        {"right", {298, 100}, HTRIGHT, {100, 100, 420, 300}},
        {"top", {150, 1}, HTTOP, {100, 130, 400, 300}},
        {"bottom", {150, 198}, HTBOTTOM, {100, 100, 400, 330}},
        {"top left", {1, 1}, HTTOPLEFT, {120, 130, 400, 300}},
        {"top right", {298, 1}, HTTOPRIGHT, {100, 130, 420, 300}},
        {"bottom left", {1, 198}, HTBOTTOMLEFT, {120, 100, 400, 330}},
        {"bottom right", {298, 198}, HTBOTTOMRIGHT, {100, 100, 420, 330}},
    };
    for (const Case& c : cases) {
        platform::ui::Reset();
        // Cleared for each case, before its window exists, so that the Last() lookups below can't
        // match a message from an earlier case.
        Recorder().Clear();
        HWND top = MakeSizable();
        const POINT grab{100 + c.grab.x, 100 + c.grab.y};
        // Stops the test on a wrong hit, since the drag would then exercise another border than
        // the case names.
        ASSERT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y)), c.hit) << c.name;
        platform::ui::Drag(grab, POINT{grab.x + 20, grab.y + 30});
        ExpectRect(RectOf(top), c.expected, c.name);
        const CRecorded* command = Recorder().Last(top, WM_SYSCOMMAND);
        ASSERT_NE(command, nullptr) << c.name;
        // The low bits of SC_SIZE carry the edge. The HT and WMSZ codes list the borders in the
        // same order, so an offset converts them: HTBOTTOMRIGHT is 17, and 17 - 10 + 1 gives 8,
        // WMSZ_BOTTOMRIGHT.
        EXPECT_EQ(command->m_wParam, static_cast<WPARAM>(SC_SIZE + c.hit - HTLEFT + WMSZ_LEFT)) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        // The last WM_SIZE reports the new client size.
        RECT client{};
        GetClientRect(top, &client);
        const CRecorded* size = Recorder().Last(top, WM_SIZE);
        ASSERT_NE(size, nullptr) << c.name;
        // A client rectangle starts at (0, 0), so its right and bottom are the width and height
        // that WM_SIZE packs into lParam.
        EXPECT_EQ(LOWORD(size->m_lParam), client.right) << c.name;
        EXPECT_EQ(HIWORD(size->m_lParam), client.bottom) << c.name;
    }
}

TEST_F(SizeMove, SizingSendsTheLoopMessagesInOrderAndRepaintsLive)
{
    HWND top = MakeSizable();
    std::vector<RECT> proposed;
    On(top, WM_SIZING, [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(wParam, static_cast<WPARAM>(WMSZ_BOTTOMRIGHT));
        // Copies the rectangle, because the pointer is good only while the message is being
        // handled.
        proposed.push_back(*reinterpret_cast<RECT*>(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
    });
    int paintsDuringLoop = 0;
    bool inLoop = false;
    // The comma operator sets the flag and then returns 0. Together with the WM_EXITSIZEMOVE
    // handler it brackets the loop, so paints before or after it aren't counted.
    On(top, WM_ENTERSIZEMOVE, [&](HWND, UINT, WPARAM, LPARAM) { return inLoop = true, 0; });
    On(top, WM_EXITSIZEMOVE, [&](HWND, UINT, WPARAM, LPARAM) { return inLoop = false, 0; });
    On(top, WM_PAINT, [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        paintsDuringLoop += inLoop ? 1 : 0;
        // The default procedure validates the update region; without that, WM_PAINT would keep
        // coming back.
        return DefWindowProcA(window, message, wParam, lParam);
    });
    // Drops the messages from creating the window, which would otherwise stand in front of the
    // expected sequence.
    Recorder().Clear();
    // Two steps of (+20, +10) each, so the corner goes from (400, 300) to (420, 310) and then to
    // (440, 320).
    platform::ui::Drag(POINT{398, 298}, POINT{438, 318}, 2);

    // The size limits are asked for once, ahead of the first proposal, while each mouse step
    // repeats the group of four from WM_SIZING to WM_SIZE.
    const std::vector<UINT> expected = {WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_GETMINMAXINFO,
                                        WM_SIZING, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE,
                                        WM_SIZING, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE,
                                        WM_EXITSIZEMOVE};
    EXPECT_EQ(Recorder().MessagesOf(top, {WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_GETMINMAXINFO, WM_SIZING,
                                          WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_EXITSIZEMOVE}),
              expected);
    ASSERT_EQ(proposed.size(), 2u);
    ExpectRect(proposed[0], RECT{100, 100, 420, 310}, "first step");
    ExpectRect(proposed[1], RECT{100, 100, 440, 320}, "second step");
    EXPECT_GT(paintsDuringLoop, 0);
}

TEST_F(SizeMove, TrackingSizesComeFromMinMaxInfoAndItsDefaults)
{
    HWND top = MakeSizable();
    // Without a handler: the system's minimum tracking size.
    platform::ui::Drag(POINT{101, 101}, POINT{601, 601});
    // Dragging the top-left corner by 500 would turn the window inside out. The right and bottom
    // edges stay at 400 and 300, and the dragged edges stop at the minimum size.
    ExpectRect(RectOf(top), RECT{400 - GetSystemMetrics(SM_CXMINTRACK), 300 - GetSystemMetrics(SM_CYMINTRACK), 400, 300},
               "default minimum");

    // Puts the start rectangle back, since the drag above left the window at its minimum size.
    SetWindowPos(top, nullptr, 100, 100, 300, 200, SWP_NOZORDER);
    On(top, WM_GETMINMAXINFO, [](HWND, UINT, WPARAM, LPARAM lParam) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The structure arrives already filled with the system's defaults, so a handler need only
        // change the fields it cares about.
        EXPECT_EQ(info->ptMinTrackSize.x, GetSystemMetrics(SM_CXMINTRACK));
        EXPECT_EQ(info->ptMaxTrackSize.x, GetSystemMetrics(SM_CXMAXTRACK));
        info->ptMinTrackSize = POINT{200, 150};
        info->ptMaxTrackSize = POINT{350, 260};
        return LRESULT{0};
    });
    platform::ui::Drag(POINT{101, 150}, POINT{301, 150});   // left edge far right
    // The left edge would land at 300, leaving a width of 100. The minimum of 200 is measured back
    // from the fixed right edge: 400 - 200 = 200.
    ExpectRect(RectOf(top), RECT{200, 100, 400, 300}, "minimum keeps the right edge");
    platform::ui::Drag(POINT{398, 298}, POINT{698, 598});    // bottom-right corner far out
    // Growing by 300 each way would give 500 x 500. The limits cut that to 350 x 260, measured
    // from the corner at (200, 100): right 550, bottom 360.
    ExpectRect(RectOf(top), RECT{200, 100, 550, 360}, "maximum keeps the top-left corner");
}

TEST_F(SizeMove, AThickFramedChildSizesInItsParentsCoordinates)
{
    HWND top = MakeTopLevel(RECT{100, 100, 500, 400});
    HWND child = MakeChild(top, 3, RECT{20, 30, 220, 130}, WS_CHILD | WS_VISIBLE | WS_THICKFRAME);
    std::vector<RECT> proposed;
    On(child, WM_SIZING, [&](HWND, UINT, WPARAM, LPARAM lParam) {
        proposed.push_back(*reinterpret_cast<RECT*>(lParam));
        return LRESULT{TRUE};
    });
    RECT before = RectOf(child);
    // Grabs the last pixel column of the right border, half way down its 100 pixels to stay clear
    // of the corners, and moves it by 30 in a single step.
    platform::ui::Drag(POINT{before.right - 1, before.top + 50}, POINT{before.right + 29, before.top + 50}, 1);
    // WM_SIZING speaks screen coordinates, the result lands in the parent's.
    ASSERT_EQ(proposed.size(), 1u);
    ExpectRect(proposed[0], RECT{before.left, before.top, before.right + 30, before.bottom}, "proposed");
    RECT inParent = RectOf(child);
    // A null source window means screen coordinates, and the count of 2 treats the rectangle as
    // its two corner points.
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&inParent), 2);
    ExpectRect(inParent, RECT{20, 30, 250, 130}, "in the parent");
}

TEST_F(SizeMove, TheSizingHandlerHasTheLastWord)
{
    HWND top = MakeSizable();
    // Widths snap down to multiples of 50.
    On(top, WM_SIZING, [](HWND, UINT, WPARAM, LPARAM lParam) {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // Integer division does the snapping: the drag asks for 300 + 70 = 370, and 370 / 50 * 50
        // is 350, so the right edge ends at 450. The change takes effect because it is written
        // through lParam.
        rect->right = rect->left + (rect->right - rect->left) / 50 * 50;
        return LRESULT{TRUE};
    });
    platform::ui::Drag(POINT{398, 200}, POINT{468, 200});
    ExpectRect(RectOf(top), RECT{100, 100, 450, 300}, "snapped");
}

TEST_F(SizeMove, CaptionMoveAsksWmMovingAndKeepsTheSize)
{
    HWND top = MakeSizable();
    // The handler keeps the window below y = 80.
    On(top, WM_MOVING, [](HWND, UINT, WPARAM, LPARAM lParam) {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // The drag by (+50, -100) would put the top at 0. Shifting the whole rectangle down,
        // rather than setting its top alone, keeps the height at 200.
        if (rect->top < 80)
            OffsetRect(rect, 0, 80 - rect->top);
        return LRESULT{TRUE};
    });
    Recorder().Clear();
    platform::ui::Drag(POINT{160, 110}, POINT{210, 10});
    ExpectRect(RectOf(top), RECT{150, 80, 450, 280}, "moved and held");
    // Unlike sizing, a move neither asks for the tracking limits nor reports a new size.
    EXPECT_EQ(Recorder().Count(top, WM_GETMINMAXINFO), 0);
    EXPECT_EQ(Recorder().Count(top, WM_SIZE), 0);
    EXPECT_EQ(Recorder().Count(top, WM_EXITSIZEMOVE), 1);
}

TEST_F(SizeMove, ACaptionDraggedOffTheScreenStaysWithinReach)
{
    HWND top = MakeSizable();
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* name;
        POINT to;
    };
    for (const Case& c : {Case{"right", {5000, 200}}, Case{"below", {200, 5000}}, Case{"left", {-5000, 200}},
                          Case{"above", {200, -5000}}}) {
        // Each direction starts from the same place, so that the press at (160, 110) hits the
        // caption again after the last drag.
        SetWindowPos(top, nullptr, 100, 100, 300, 200, SWP_NOZORDER);
        platform::ui::Drag(POINT{160, 110}, c.to);
        // The point of the caption the mouse held is still on the work area.
        const RECT rect = RectOf(top);
        // The press at (160, 110) lies 60 right of and 10 below the window's corner at (100, 100),
        // and a move keeps that offset.
        const POINT held{rect.left + 60, rect.top + 10};
        EXPECT_TRUE(PtInRect(&work, held)) << c.name << ": held point at " << held.x << "," << held.y;
        // Being on the work area isn't enough: the point must still hit the caption, so the user
        // can drag the window back.
        EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(held.x, held.y)), HTCAPTION) << c.name;
    }
}

// Escape and capture loss end the loop half way: Escape puts the window
// back, capture loss leaves it where the mouse took it.
TEST_F(SizeMove, EscapeRestoresAndCaptureLossKeeps)
{
    struct Case {
        const char* name;
        bool escape;
        RECT expected;
    };
    const Case cases[] = {
        {"escape", true, {100, 100, 400, 300}},
        {"capture lost", false, {100, 100, 440, 340}},
    };
    for (const Case& c : cases) {
        platform::ui::Reset();
        Recorder().Clear();
        HWND top = MakeSizable();
        RECT midway{};
        // Queued before Press, which stays in the modal loop until something ends it. The inner
        // callback waits for the next idle moment, when the mouse move has been handled.
        platform::ui::WhenIdle([&] {
            platform::ui::MoveMouse(POINT{438, 338});
            platform::ui::WhenIdle([&] {
                // Taken inside the loop to show that the window really had been resized; otherwise
                // the escape case would pass without any sizing.
                midway = RectOf(top);
                if (c.escape) {
                    platform::ui::PressKey(VK_ESCAPE);
                } else {
                    HWND other = CreateWindowExA(0, PlainClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                                 nullptr, nullptr);
                    // Taking the capture away ends the loop. Destroying the new owner then frees
                    // the capture, which the GetCapture check below relies on.
                    SetCapture(other);
                    DestroyWindow(other);
                }
            });
        });
        platform::ui::Press(POINT{398, 298});
        // The loop is already over here, so this late release must not size the window again.
        platform::ui::Release(POINT{438, 338});
        ExpectRect(midway, RECT{100, 100, 440, 340}, c.name);
        ExpectRect(RectOf(top), c.expected, c.name);
        EXPECT_EQ(Recorder().Count(top, WM_EXITSIZEMOVE), 1) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

// The system menu's Move and Size: the cursor jumps onto the window, arrow
// keys step it 8 pixels, the first step on an axis picks the edge to size.
TEST_F(SizeMove, MoveAndSizeFromTheKeyboard)
{
    struct Case {
        const char* name;
        WPARAM command;
        std::vector<BYTE> keys;
        POINT mouseStep;       // moved after the keys, then clicked; (0, 0): Enter
        RECT expected;         // from (100, 100, 400, 300)
    };
    // The first arrow both picks an edge and moves it, and later ones keep that edge. In "bottom
    // edge back up" the bottom goes 300, 308, 300, 292, and the top never moves.
    const Case cases[] = {
        {"size right", SC_SIZE, {VK_RIGHT, VK_RIGHT}, {0, 0}, {100, 100, 416, 300}},
        {"size top-left corner", SC_SIZE, {VK_LEFT, VK_UP}, {0, 0}, {92, 92, 400, 300}},
        {"bottom edge back up", SC_SIZE, {VK_DOWN, VK_UP, VK_UP}, {0, 0}, {100, 100, 400, 292}},
        {"size, then the mouse", SC_SIZE, {VK_RIGHT}, {30, 0}, {100, 100, 438, 300}},
        {"move", SC_MOVE, {VK_LEFT, VK_DOWN, VK_DOWN}, {0, 0}, {92, 116, 392, 316}},
        {"move, escape", SC_MOVE, {VK_LEFT, VK_ESCAPE}, {0, 0}, {100, 100, 400, 300}},
    };
    for (const Case& c : cases) {
        platform::ui::Reset();
        Recorder().Clear();
        HWND top = MakeSizable();
        platform::ui::WhenIdle([&] {
            for (BYTE key : c.keys)
                platform::ui::PressKey(key);
            // Escape ends the loop by itself, so no Enter or click may follow it.
            if (c.keys.back() == VK_ESCAPE)
                return;
            platform::ui::WhenIdle([&] {   // once the keys are read
                if (!c.mouseStep.x && !c.mouseStep.y) {
                    platform::ui::PressKey(VK_RETURN);
                    return;
                }
                POINT cursor{};
                // Read only now because the arrow keys move the cursor too. In "size, then the
                // mouse" the key adds 8 and the click 30, so the right edge ends at 438.
                GetCursorPos(&cursor);
                platform::ui::Click(POINT{cursor.x + c.mouseStep.x, cursor.y + c.mouseStep.y});
            });
        });
        // Doesn't return until the loop ends, so the input has to be queued beforehand. No edge is
        // given in the low bits, which is what starts the keyboard mode.
        SendMessageA(top, WM_SYSCOMMAND, c.command, 0);
        ExpectRect(RectOf(top), c.expected, c.name);
        EXPECT_EQ(Recorder().Count(top, WM_EXITSIZEMOVE), 1) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

TEST_F(SizeMove, TheSystemMenusSizeItemStartsKeyboardSizing)
{
    HWND top = MakeSizable();
    bool chosen = false;
    // Two nested waits for two modal loops: the outer runs while the menu is open, the inner once
    // the chosen item has started sizing.
    platform::ui::WhenIdle([&] {
        chosen = platform::ui::ChooseMenuItem(SC_SIZE);
        platform::ui::WhenIdle([&] {
            platform::ui::PressKey(VK_DOWN);
            platform::ui::PressKey(VK_RETURN);
        });
    });
    platform::ui::Click(POINT{110, 110}, platform::ui::MouseButton::Left);   // the window's icon
    EXPECT_TRUE(chosen);
    ExpectRect(RectOf(top), RECT{100, 100, 400, 308}, "taller");
}

// The window may go away at any point of its own loop.
TEST_F(SizeMove, WindowDestroyedInsideItsLoop)
{
    // These follow the loop's course: on entry, while asking for limits, on a proposed size, and
    // after a size was applied.
    const UINT destroyers[] = {WM_ENTERSIZEMOVE, WM_GETMINMAXINFO, WM_SIZING, WM_SIZE};
    for (UINT message : destroyers) {
        platform::ui::Reset();
        Recorder().Clear();
        HWND top = MakeSizable();
        // Installed only after creation, which itself sends some of these messages and would
        // destroy the window too early.
        On(top, message, [](HWND window, UINT, WPARAM, LPARAM) {
            DestroyWindow(window);
            return LRESULT{0};
        });
        // The rest of the drag, its moves and its release, arrives after the window has gone.
        platform::ui::Drag(POINT{398, 298}, POINT{438, 338});
        EXPECT_FALSE(IsWindow(top)) << message;
        EXPECT_EQ(GetCapture(), nullptr) << message;
        EXPECT_EQ(Recorder().Count(top, WM_EXITSIZEMOVE), 0) << message;
        // The loop is over: later input goes where it belongs.
        HWND next = MakeSizable();
        // A loop still running would swallow this click, so the button-up reaching the new window
        // shows that it ended.
        platform::ui::Click(platform::ui::CenterOf(next));
        EXPECT_EQ(Recorder().Count(next, WM_LBUTTONUP), 1) << message;
    }
}

} // namespace
