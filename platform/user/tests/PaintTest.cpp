/*
 * Checks painting from invalidation to the pixels on the screen, through update regions, window
 * order, clipping, erasing and resizing. A typical test creates windows, gives them a WM_PAINT
 * handler, invalidates them and runs the message loop until it is idle, since invalidating only
 * marks an area and draws nothing yet. The handlers fill each window with a colour of its own, so
 * a single pixel tells which window is on top at that point. Other tests stop before the loop runs
 * and look at the update region itself, which painting would empty. The update lock and the
 * display mode are shared by all windows, so the tests that change them set them again before
 * going on.
 */
#include "TestWindows.h"

using namespace user_test;

namespace {

using Paint = WindowTest;

// Paints its whole client area in one colour, counting the WM_PAINTs.
Handler FillWith(COLORREF color, int* paints = nullptr)
{
    // The colour is copied into the handler but the counter is held by its address, so the counter
    // must live as long as the window can still paint.
    return [color, paints](HWND window, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region; without it the window would go on asking
        // for WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(color);
        // The whole client area is filled, but the DC is clipped to the part being updated, so the
        // rest of the screen keeps its pixels.
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        if (paints)
            ++*paints;
        return 0;
    };
}

TEST_F(Paint, AChildPaintsOnlyItsVisiblePart)
{
    // A popup without a frame has its client area start at the window's corner, so client (x, y)
    // is screen (100 + x, 100 + y).
    HWND top = MakeTopLevel(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE);
    // The first child is above the later ones.
    HWND sibling = MakeChild(top, 2, RECT{160, 160, 180, 180});
    // On the screen it would span 250 to 350, of which the parent leaves 250 to 300.
    HWND child = MakeChild(top, 1, RECT{150, 150, 250, 250});   // sticks out of its parent
    HWND cover = MakeTopLevel(RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE);
    // The cover now spans 270 to 320, above the corner of the parent and part of both children.
    SetWindowPos(cover, HWND_TOP, 270, 270, 50, 50, SWP_NOACTIVATE);
    On(top, WM_PAINT, FillWith(RGB(0, 0, 255)));
    On(child, WM_PAINT, FillWith(RGB(255, 0, 0)));
    On(sibling, WM_PAINT, FillWith(RGB(0, 255, 0)));
    On(cover, WM_PAINT, FillWith(RGB(255, 255, 0)));
    // A null window invalidates all windows, so those that were painted before their handlers were
    // set paint again.
    InvalidateRect(nullptr, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    // The child starts at screen (250, 250); its parent ends at (300, 300).
    EXPECT_EQ(platform::ui::PixelAt(POINT{255, 255}), RGB(255, 0, 0));
    // The point is inside the child's own rectangle and above the cover, which begins at y 270, so
    // only clipping to the parent leaves the desktop visible here.
    EXPECT_EQ(platform::ui::PixelAt(POINT{305, 255}), GetSysColor(COLOR_DESKTOP));   // outside the parent
    // The sibling spans 260 to 280 on the screen and the cover begins at 270, so (265, 265) has
    // the sibling on top.
    EXPECT_EQ(platform::ui::PixelAt(POINT{265, 265}), RGB(0, 255, 0));   // the sibling above it
    EXPECT_EQ(platform::ui::PixelAt(POINT{285, 285}), RGB(255, 255, 0));   // the window above both
    EXPECT_EQ(platform::ui::PixelAt(POINT{120, 120}), RGB(0, 0, 255));
}

TEST_F(Paint, UpdateRegionsGrowValidateAndEraseOnce)
{
    HWND window = MakeTopLevel(RECT{0, 0, 200, 200}, WS_POPUP | WS_VISIBLE);
    // Gets the first painting out of the way, so that the update region starts empty.
    platform::ui::RunUntilIdle();
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    RECT a{10, 10, 20, 20};
    RECT b{50, 60, 70, 80};
    InvalidateRect(window, &a, TRUE);
    // The update region now holds two separate rectangles, and GetUpdateRect gives the box around
    // both: (10, 10) to (70, 80).
    InvalidateRect(window, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    // The cast binds the temporary to a reference, which allows its address to be taken; it lives
    // until the statement ends.
    EXPECT_TRUE(EqualRect(&update, &(const RECT&)RECT{10, 10, 70, 80}));
    // Taking the first rectangle out again leaves only the second, so the box begins at x 50.
    ValidateRect(window, &a);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 50);

    Recorder().Clear();
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once, without the message loop. The erase message follows it
    // in the record because BeginPaint sends it from within the handling of WM_PAINT.
    UpdateWindow(window);
    EXPECT_EQ(Recorder().MessagesOf(window, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(platform::ui::PixelAt(POINT{100, 100}), GetSysColor(COLOR_WINDOW));   // the class brush
    // Nothing is left to update, so the loop must not bring a second WM_PAINT.
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(window, WM_PAINT), 1);
}

TEST_F(Paint, AProcedureThatIgnoresPaintDoesNotLoop)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    // The handler returns without BeginPaint or ValidateRect, so the update region is never
    // emptied by the window itself.
    On(window, WM_PAINT, [](HWND, UINT, WPARAM, LPARAM) { return 0; });
    InvalidateRect(window, nullptr, TRUE);
    // What counts is that the run comes to an end after little work; 10 is just a generous limit.
    EXPECT_LT(platform::ui::RunUntilIdle(), 10);
}

TEST_F(Paint, HidingAWindowRepaintsWhatWasBelow)
{
    HWND below = MakeTopLevel(RECT{0, 0, 200, 200}, WS_POPUP | WS_VISIBLE);
    int belowPaints = 0;
    On(below, WM_PAINT, FillWith(RGB(0, 128, 0), &belowPaints));
    HWND above = MakeTopLevel(RECT{50, 50, 150, 150}, WS_POPUP | WS_VISIBLE);
    On(above, WM_PAINT, FillWith(RGB(128, 0, 0)));
    InvalidateRect(nullptr, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(platform::ui::PixelAt(POINT{100, 100}), RGB(128, 0, 0));
    // The count starts again here, so the one paint expected below is the one that hiding the
    // upper window causes.
    belowPaints = 0;
    ShowWindow(above, SW_HIDE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(belowPaints, 1);
    EXPECT_EQ(platform::ui::PixelAt(POINT{100, 100}), RGB(0, 128, 0));
}

TEST_F(Paint, LockedWindowsPaintAfterTheLockIsLifted)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    int paints = 0;
    On(window, WM_PAINT, FillWith(RGB(1, 2, 3), &paints));
    platform::ui::RunUntilIdle();
    // Forgets the paints from before the lock.
    paints = 0;
    ASSERT_TRUE(LockWindowUpdate(window));
    EXPECT_FALSE(LockWindowUpdate(GetDesktopWindow()));   // one lock at a time
    // An invalidation made under the lock is held back, not lost: its paint comes once the lock is
    // gone.
    InvalidateRect(window, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(paints, 0);
    // A null window lifts the lock.
    LockWindowUpdate(nullptr);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(platform::ui::PixelAt(POINT{50, 50}), RGB(1, 2, 3));
}

TEST_F(Paint, FrameAndCaptionArePainted)
{
    HWND window = MakeTopLevel(RECT{100, 100, 400, 300});
    SetActiveWindow(window);
    platform::ui::RunUntilIdle();
    RECT frame{};
    GetWindowRect(window, &frame);
    // Left of the caption: the active caption colour; its far right: the gradient's end.
    EXPECT_EQ(platform::ui::PixelAt(POINT{frame.left + 4, frame.top + 6}), GetSysColor(COLOR_ACTIVECAPTION));
    // 50 pixels down is below the caption, so these are the outermost columns of the frame. The
    // right edge of a RECT is exclusive, hence the 1 taken off.
    EXPECT_EQ(platform::ui::PixelAt(POINT{frame.left, frame.top + 50}), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(platform::ui::PixelAt(POINT{frame.right - 1, frame.top + 50}), GetSysColor(COLOR_3DDKSHADOW));
    HWND other = MakeTopLevel(RECT{500, 100, 700, 300});
    // Activating another window must by itself repaint the first one's caption; the same pixel is
    // read before and after.
    SetActiveWindow(other);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(platform::ui::PixelAt(POINT{frame.left + 4, frame.top + 6}), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(Paint, GetDCDrawsAtTheClientOriginAndReleases)
{
    HWND window = MakeTopLevel(RECT{100, 100, 200, 200}, WS_POPUP | WS_VISIBLE);
    platform::ui::RunUntilIdle();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), window);
    SetPixel(dc, 5, 5, RGB(9, 9, 9));
    // Client x 150 would be screen x 250, beyond the window's right edge at 200.
    SetPixel(dc, 150, 5, RGB(9, 9, 9));   // outside the window: clipped
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // The DC has already been given back, so a second release reports failure.
    EXPECT_EQ(ReleaseDC(window, dc), 0);
    EXPECT_EQ(platform::ui::PixelAt(POINT{105, 105}), RGB(9, 9, 9));
    EXPECT_NE(platform::ui::PixelAt(POINT{250, 105}), RGB(9, 9, 9));
}

TEST_F(Paint, BeginPaintGivesADcToEveryLiveWindowAndErasesOnlyOnRequest)
{
    HWND shown = MakeTopLevel(RECT{10, 10, 110, 110}, WS_POPUP | WS_VISIBLE);
    HWND hidden = MakeTopLevel(RECT{10, 10, 110, 110}, WS_POPUP);
    // Left equals right and top equals bottom, so this window has no area at all.
    HWND empty = MakeTopLevel(RECT{10, 10, 10, 10}, WS_POPUP | WS_VISIBLE);
    platform::ui::RunUntilIdle();
    // With the lock on, none of the three windows has anything it could show: one is locked, one
    // hidden and one empty. BeginPaint must still hand out a DC for each.
    LockWindowUpdate(shown);
    for (HWND window : {shown, hidden, empty}) {
        PAINTSTRUCT paint{};
        EXPECT_NE(BeginPaint(window, &paint), nullptr);
        EndPaint(window, &paint);
    }
    // Unlocked and settled, so the cases below start without an older paint request.
    LockWindowUpdate(nullptr);
    platform::ui::RunUntilIdle();

    // Erase requested: WM_ERASEBKGND, and fErase tells whether it erased.
    struct tagCASE {
        BOOL erase;
        // What the handler returns for WM_ERASEBKGND: nonzero means it erased the background, zero
        // that it did not.
        LRESULT answer;
        int erasures;
        // TRUE tells the painter that the background still has to be erased.
        BOOL fErase;
    };
    // The first case asks for no erasing and gets no message. The second asks and is answered with
    // 1, so nothing remains to be done. The third is answered with 0, and fErase stays TRUE.
    for (const tagCASE& test : {tagCASE{FALSE, 1, 0, FALSE}, tagCASE{TRUE, 1, 1, FALSE}, tagCASE{TRUE, 0, 1, TRUE}}) {
        Recorder().Clear();
        On(shown, WM_ERASEBKGND, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return test.answer; });
        InvalidateRect(shown, nullptr, test.erase);
        PAINTSTRUCT paint{};
        // Called directly instead of from a WM_PAINT, which lets the test see the PAINTSTRUCT.
        BeginPaint(shown, &paint);
        EndPaint(shown, &paint);
        EXPECT_EQ(Recorder().Count(shown, WM_ERASEBKGND), test.erasures) << test.erase << test.answer;
        EXPECT_EQ(paint.fErase, test.fErase) << test.erase << test.answer;
    }
    DestroyWindow(hidden);
    PAINTSTRUCT paint{};
    // Hidden was fine, as the loop above shows; a destroyed window gets no DC.
    EXPECT_EQ(BeginPaint(hidden, &paint), nullptr);
}
// A parent without WS_CLIPCHILDREN passes its invalidation to the children
// it overlaps; the transparent one paints after its parent and siblings,
// so it lies on top of them.
TEST_F(Paint, TransparentChildrenPaintLastOverWhatTheyCover)
{
    // On the screen the glass will span 110 to 210, the child under it 150 to 250 and the one
    // beside them 260 to 290.
    HWND parent = MakeTopLevel(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE);
    // The glass has no class brush: erasing it would cover what is beneath.
    HWND glass = MakeChild(parent, 1, RECT{10, 10, 110, 110}, WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT, PlainClass());
    HWND under = MakeChild(parent, 2, RECT{50, 50, 150, 150});
    HWND beside = MakeChild(parent, 3, RECT{160, 160, 190, 190});
    On(parent, WM_PAINT, FillWith(RGB(0, 0, 255)));
    On(under, WM_PAINT, FillWith(RGB(255, 0, 0)));
    On(beside, WM_PAINT, FillWith(RGB(0, 255, 0)));
    // The glass draws only a frame, leaving its inside to what is beneath.
    On(glass, WM_PAINT, [](HWND window, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
        // The frame is one pixel wide, so any other colour inside it must come from the windows
        // beneath.
        FrameRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    });
    InvalidateRect(parent, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    // The first round painted everything; only the partial one that follows is to be recorded.
    Recorder().Clear();
    // Reaches into the glass and the child under it, but ends before the third child, which starts
    // at 160.
    RECT area{0, 0, 120, 120};
    InvalidateRect(parent, &area, TRUE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(beside, WM_PAINT), 0);   // outside the area
    std::vector<HWND> order;
    // The record holds the messages of all windows in the order they came, so filtering it gives
    // the painting order.
    for (const CRecorded& entry : Recorder().m_messages)
        if (entry.m_nMessage == WM_PAINT)
            order.push_back(entry.m_hWnd);
    // The glass was made first and so is above its sibling, which alone would not put it last;
    // being transparent does.
    EXPECT_EQ(order, (std::vector<HWND>{parent, under, glass}));
    EXPECT_EQ(platform::ui::PixelAt(POINT{110, 110}), RGB(255, 255, 0));   // the glass's frame
    EXPECT_EQ(platform::ui::PixelAt(POINT{180, 180}), RGB(255, 0, 0));     // the child under the glass
    EXPECT_EQ(platform::ui::PixelAt(POINT{130, 130}), RGB(0, 0, 255));     // the parent through it
}
// What a window DC reads is what the screen shows of the window.
TEST_F(Paint, BlittingFromAWindowDcCopiesTheScreen)
{
    HWND window = MakeTopLevel(RECT{100, 100, 200, 200}, WS_POPUP | WS_VISIBLE);
    On(window, WM_PAINT, FillWith(RGB(10, 200, 30)));
    InvalidateRect(window, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    // Taken before the corner is drawn, so a DC that held a snapshot of the window would miss it.
    HDC source = GetDC(window);
    // Drawn through another DC since: the copy must see it too.
    HDC other = GetDC(window);
    RECT corner{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 100));
    FillRect(other, &corner, brush);
    DeleteObject(brush);
    ReleaseDC(window, other);
    HDC memory = CreateCompatibleDC(source);
    // Made to match the window's DC, because a new memory DC holds a monochrome bitmap and a copy
    // made to match that would lose the colours.
    HBITMAP copy = CreateCompatibleBitmap(source, 100, 100);
    HGDIOBJ old = SelectObject(memory, copy);
    EXPECT_TRUE(BitBlt(memory, 0, 0, 100, 100, source, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(200, 0, 100));
    EXPECT_EQ(GetPixel(memory, 50, 50), RGB(10, 200, 30));
    EXPECT_EQ(GetPixel(memory, 50, 50), platform::ui::PixelAt(POINT{150, 150}));
    // The bitmap has to be out of the DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(window, source);
}
} // namespace

namespace {

TEST_F(Paint, DisplayModeChangesReachEveryTopLevelWindow)
{
    HWND window = MakeTopLevel(RECT{100, 100, 300, 300});
    platform::desktop::SetDisplayMode(800, 600, 16);
    platform::ui::RunUntilIdle();
    const CRecorded* change = Recorder().Last(window, WM_DISPLAYCHANGE);
    ASSERT_NE(change, nullptr);
    // wParam is the colour depth in bits; lParam has the width in its low word and the height in
    // its high word.
    EXPECT_EQ(change->m_wParam, 16u);
    EXPECT_EQ(change->m_lParam, MAKELPARAM(800, 600));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    // The work area leaves out the task bar, so its bottom is where the bar begins.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT button{};
    ASSERT_TRUE(platform::ui::TaskButtonRect(window, button));
    EXPECT_GE(button.top, work.bottom);   // the task bar followed to the new bottom
    EXPECT_LT(button.bottom, 600);
    // To the right of the window, which ends at 300, and within the new width of 800.
    EXPECT_EQ(platform::ui::PixelAt(POINT{700, 50}), GetSysColor(COLOR_DESKTOP));   // the new frame buffer is painted
    platform::desktop::SetDisplayMode(1024, 768, 32);
    platform::ui::RunUntilIdle();
}

} // namespace

namespace {

// Gives the name of a recording class with the given redraw style, registering it when it is not
// known yet. There are only two names: CS_HREDRAW gets the first and any other style the second.
const char* RedrawClass(UINT style)
{
    const char* name = style == CS_HREDRAW ? "RecHRedraw" : "RecVRedraw";
    WNDCLASSA info{};
    if (!GetClassInfoA(nullptr, name, &info)) {
        info.style = style;
        info.lpfnWndProc = RecordingProc;
        // A system colour can stand in for a brush as its index plus one; the added one keeps
        // index 0 from looking like no brush.
        info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        info.lpszClassName = name;
        RegisterClassA(&info);
    }
    return name;
}

// Tells whether a client point lies in the update region, without changing it: the FALSE asks for
// no erasing.
bool NeedsPainting(HWND window, POINT client)
{
    // GetUpdateRgn fills a region that already exists, so an empty one is made first.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool inside = GetUpdateRgn(window, region, FALSE) != NULLREGION && PtInRegion(region, client.x, client.y);
    DeleteObject(region);
    return inside;
}

} // namespace

// A window that only grows keeps what it showed and paints the new part,
// unless its class redraws on that change of size.
TEST_F(Paint, ResizingRepaintsOnlyTheNewPartUnlessTheClassAsks)
{
    struct Case {
        const char* name;
        UINT classStyle;
        RECT newRect;            // from (100, 100, 300, 200)
        bool oldPartRepaints;    // client point (10, 10)
        POINT newPoint;          // a client point that must repaint; x < 0: none
    };
    // The client area starts as 200 by 100. Made 350 - 100 = 250 wide, it gains the strip from x
    // 200 on, where (220, 10) lies; made 160 high, it gains the one with (10, 130). The moved
    // window keeps its size, yet is expected to repaint at both points. A redraw style matters
    // only for its own direction: CS_HREDRAW with a new height keeps the old part.
    const Case cases[] = {
        {"wider", 0, {100, 100, 350, 200}, false, {220, 10}},
        {"taller and wider", 0, {100, 100, 350, 260}, false, {10, 130}},
        {"smaller", 0, {100, 100, 250, 150}, false, {-1, -1}},
        {"moved", 0, {110, 100, 310, 200}, true, {190, 10}},
        {"CS_HREDRAW, taller", CS_HREDRAW, {100, 100, 300, 260}, false, {10, 130}},
        {"CS_HREDRAW, wider", CS_HREDRAW, {100, 100, 350, 200}, true, {220, 10}},
        {"CS_VREDRAW, taller", CS_VREDRAW, {100, 100, 300, 260}, true, {10, 130}},
    };
    for (const Case& c : cases) {
        // The loop does not destroy its windows, so each case begins with a reset.
        platform::ui::Reset();
        const char* className = c.classStyle ? RedrawClass(c.classStyle) : RecordingClass();
        HWND window = CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                      nullptr, nullptr);
        platform::ui::RunUntilIdle();
        // Anything still waiting from creation would be mistaken for the effect of the resize.
        ASSERT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << c.name;
        const RECT& r = c.newRect;
        // SetWindowPos takes a width and a height, not the right and bottom edges. No message loop
        // runs after it, as that would paint the region away before it is examined.
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(NeedsPainting(window, POINT{10, 10}), c.oldPartRepaints) << c.name;
        if (c.newPoint.x >= 0) {
            EXPECT_TRUE(NeedsPainting(window, c.newPoint)) << c.name;
        } else {
            EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << c.name;
        }
    }
    // What a shrinking window uncovers repaints below it, and only that.
    platform::ui::Reset();
    HWND below = MakeTopLevel(RECT{0, 0, 500, 500}, WS_POPUP | WS_VISIBLE);
    HWND above = MakeTopLevel(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE);
    ASSERT_FALSE(GetUpdateRect(below, nullptr, FALSE));
    // SWP_NOMOVE makes the two zeros meaningless: the window stays at (100, 100) and now ends at
    // 250 instead of 300.
    SetWindowPos(above, nullptr, 0, 0, 150, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The first two points lie in the uncovered right and bottom strips, the third is still under
    // the upper window. The lower window starts at (0, 0), so its client points are screen points.
    EXPECT_TRUE(NeedsPainting(below, POINT{280, 120}));
    EXPECT_TRUE(NeedsPainting(below, POINT{120, 280}));
    EXPECT_FALSE(NeedsPainting(below, POINT{120, 120}));
    EXPECT_FALSE(GetUpdateRect(above, nullptr, FALSE));
}
