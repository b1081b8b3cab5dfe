/*
 * Checks where windows sit and how they react to being moved, by making real windows and comparing
 * what the window calls report with sums done by hand. The fixture's helpers build the windows,
 * and Recorder() holds the messages they received. Recordings pile up, so a test clears them just
 * before the step whose messages it counts. Later tests work the frame itself, with hit tests and
 * simulated drags on the caption.
 */
#include "TestWindows.h"

using namespace user_test;

namespace {

using Geometry = WindowTest;

TEST_F(Geometry, ClientAreaMatchesAdjustWindowRectForEveryFrame)
{
    const std::pair<DWORD, DWORD> styles[] = {
        {WS_OVERLAPPEDWINDOW, 0},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
        {WS_POPUP | WS_BORDER, 0},
        {WS_POPUP, WS_EX_CLIENTEDGE},
        {WS_POPUP, WS_EX_STATICEDGE},
    };
    for (auto [style, exStyle] : styles) {
        HWND window = MakeTopLevel(RECT{50, 60, 350, 260}, style | WS_VISIBLE, exStyle);
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // GetClientRect starts at (0, 0), so right and bottom are the client's width and height.
        // Adding them to the screen origin gives the client area on screen, which
        // AdjustWindowRectEx then grows in place by the frame. The result must be the window's
        // real outer rectangle.
        RECT outer{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        RECT actual{};
        GetWindowRect(window, &actual);
        EXPECT_TRUE(EqualRect(&outer, &actual)) << std::hex << style << " " << exStyle;
        DestroyWindow(window);
    }
}

TEST_F(Geometry, CoordinatesMapBetweenWindows)
{
    // A bare popup has no frame, so its client origin is its corner at (100, 100) and the sums
    // below need no border widths.
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300}, WS_POPUP | WS_VISIBLE);
    HWND child = MakeChild(top, 1, RECT{10, 20, 110, 70});
    HWND grandchild = MakeChild(child, 2, RECT{5, 5, 20, 20});
    POINT point{1, 2};
    EXPECT_TRUE(ClientToScreen(grandchild, &point));
    EXPECT_EQ(point.x, 100 + 10 + 5 + 1);
    EXPECT_EQ(point.y, 100 + 20 + 5 + 2);
    POINT points[2] = {{0, 0}, {3, 4}};
    // The return value packs the shift applied to each point, x in the low word and y in the high
    // word: 10 + 5 = 15 and 20 + 5 = 25. So {3, 4} becomes {18, 29}.
    const int shift = MapWindowPoints(grandchild, top, points, 2);
    EXPECT_EQ(points[1].x, 18);
    EXPECT_EQ(points[1].y, 29);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(shift)), 15);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(shift)), 25);
    // The grandchild starts at (115, 125) on screen, so this point is one pixel inside it.
    // WindowFromPoint finds the deepest window, while ChildWindowFromPoint looks at direct
    // children only and takes client coordinates of the parent.
    EXPECT_EQ(WindowFromPoint(POINT{116, 126}), grandchild);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{12, 22}), child);
}

TEST_F(Geometry, SetWindowPosMovesSizesAndTellsTheWindow)
{
    HWND top = MakeTopLevel(RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    HWND child = MakeChild(top, 1, RECT{0, 0, 50, 50});
    Recorder().Clear();
    ASSERT_TRUE(MoveWindow(child, 20, 30, 80, 40, TRUE));
    // WM_MOVE and WM_SIZE come last because the default procedure sends them while handling
    // WM_WINDOWPOSCHANGED.
    EXPECT_EQ(Recorder().MessagesOf(child, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    EXPECT_EQ(Recorder().Last(child, WM_SIZE)->m_lParam, MAKELPARAM(80, 40));
    RECT rect{};
    // The parent is frameless at (0, 0), so screen and parent coordinates agree: bottom is 30 + 40
    // = 70.
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.bottom, 70);
    Recorder().Clear();
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Recorder().Count(child, WM_SIZE), 0);
    EXPECT_EQ(Recorder().Count(child, WM_MOVE), 0);
    // A WM_WINDOWPOSCHANGING handler may change the place.
    On(child, WM_WINDOWPOSCHANGING, [](HWND, UINT, WPARAM, LPARAM lParam) {
        // lParam points to the very values about to be applied, so the requested width of 99 ends
        // up as 10.
        reinterpret_cast<WINDOWPOS*>(lParam)->cx = 10;
        return 0;
    });
    SetWindowPos(child, nullptr, 0, 0, 99, 99, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(child, &rect);
    EXPECT_EQ(rect.right, 10);
    // ... or refuse a move by setting SWP_NOMOVE in its flags.
    On(child, WM_WINDOWPOSCHANGING, [](HWND, UINT, WPARAM, LPARAM lParam) {
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE;
        return 0;
    });
    Recorder().Clear();
    // Only the place is refused: left stays at 20 from the first move, not 5.
    MoveWindow(child, 5, 5, 10, 40, TRUE);
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(Recorder().Count(child, WM_MOVE), 0);
}

TEST_F(Geometry, ZOrderDecidesWhichSiblingIsHit)
{
    HWND top = MakeTopLevel(RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE);
    HWND lower = MakeChild(top, 1, RECT{0, 0, 100, 100});
    // The siblings overlap from (50, 50) to (100, 100), so (75, 75) lies in both and only the
    // z-order decides.
    HWND upper = MakeChild(top, 2, RECT{50, 50, 150, 150});
    // The first child is on top until the other is raised.
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), lower);
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{75, 75}), upper);
    EXPECT_EQ(GetWindow(top, GW_CHILD), upper);
    // A topmost top-level window stays above a normal one brought to the top.
    HWND topmost = MakeTopLevel(RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    BringWindowToTop(top);
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), topmost);
}

TEST_F(Geometry, MinimiseToTheTaskBarAndRestore)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    // Gives the activation somewhere to go when the first window is minimised.
    HWND other = MakeTopLevel(RECT{500, 100, 700, 300});
    SetActiveWindow(top);
    RECT before{};
    GetWindowRect(top, &before);
    Recorder().Clear();
    SendMessageA(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(top));
    // A minimised window keeps its visible style, so only the hit tests below show that it has
    // left its old place.
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(Recorder().Last(top, WM_SIZE)->m_wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_NE(WindowFromPoint(platform::ui::CenterOf(other)), top);
    EXPECT_NE(WindowFromPoint(POINT{(before.left + before.right) / 2, (before.top + before.bottom) / 2}), top);

    ShowWindow(top, SW_RESTORE);
    RECT after{};
    GetWindowRect(top, &after);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(Geometry, CaptionBoxesAnswerHitTestsAndAct)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    RECT frame{};
    GetWindowRect(top, &frame);
    // Close box: 2 px in from the right frame, vertically centred in the caption.
    const POINT close{frame.right - 4 - 2 - 8, frame.top + 4 + 9};
    // WM_NCHITTEST takes screen coordinates, not client ones.
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(close.x - 18, close.y)), HTMAXBUTTON);
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(close.x - 34, close.y)), HTMINBUTTON);
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(frame.left + 10, close.y)), HTSYSMENU);
    EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(frame.left + 1, frame.top + 100)), HTLEFT);
    // Pressing the close box and letting go elsewhere does nothing.
    platform::ui::Drag(close, POINT{close.x - 100, close.y + 100});
    EXPECT_TRUE(IsWindow(top));
    platform::clock::Advance(1'000'000);   // not a double click
    platform::ui::Click(close);
    // Stops the test here if nothing was recorded, since the next line dereferences the result.
    ASSERT_NE(Recorder().Last(top, WM_SYSCOMMAND), nullptr);
    EXPECT_EQ(Recorder().Last(top, WM_SYSCOMMAND)->m_wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(Geometry, DraggingTheCaptionMovesTheWindow)
{
    HWND top = MakeTopLevel(RECT{100, 100, 400, 300});
    RECT before{};
    GetWindowRect(top, &before);
    // Grabs the caption 60 px in, clear of the system menu box at its left end. The pointer
    // travels (100, 50), and the window must travel exactly as far.
    platform::ui::Drag(POINT{before.left + 60, before.top + 10}, POINT{before.left + 160, before.top + 60});
    RECT after{};
    GetWindowRect(top, &after);
    EXPECT_EQ(after.left - before.left, 100);
    EXPECT_EQ(after.top - before.top, 50);
    // The move loop holds the capture while dragging and must give it back at the end.
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
