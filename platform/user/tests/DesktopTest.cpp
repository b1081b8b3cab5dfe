// What the desktop tells its presenter, and what the presenter's window
// tells the desktop: leaving, losing the keyboard, a new size.
#include "TestWindows.h"

#include <platform/desktop.h>

#include <atomic>

using namespace user_test;

namespace {

using Desktop = WindowTest;

void CountCall(void* context)
{
    ++*static_cast<std::atomic<int>*>(context);
}

TEST_F(Desktop, ThePresenterHearsOfDamageCursorsAndWarps)
{
    std::atomic<int> calls{0};
    platform::desktop::SetChangeListener(CountCall, &calls);
    HWND top = MakeTopLevel(RECT{100, 100, 300, 200});
    platform::ui::RunUntilIdle();
    EXPECT_GT(calls.load(), 0);   // the new window was painted

    calls = 0;
    platform::ui::RunUntilIdle();
    EXPECT_EQ(calls.load(), 0);   // nothing changed, nothing to tell
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    EXPECT_GT(calls.load(), 0);

    calls = 0;
    POINT warp{};
    EXPECT_FALSE(platform::desktop::TakeCursorWarp(warp));
    SetCursorPos(5000, 20);   // kept on the screen
    EXPECT_GT(calls.load(), 0);
    ASSERT_TRUE(platform::desktop::TakeCursorWarp(warp));
    EXPECT_EQ(warp.x, GetSystemMetrics(SM_CXSCREEN) - 1);
    EXPECT_EQ(warp.y, 20);
    EXPECT_FALSE(platform::desktop::TakeCursorWarp(warp));   // told once

    // Moving the mouse is not a warp: the presenter must not fight the user.
    platform::ui::MoveMouse(POINT{150, 150});
    EXPECT_FALSE(platform::desktop::TakeCursorWarp(warp));
    platform::desktop::SetChangeListener(nullptr, nullptr);
}

TEST_F(Desktop, TheMouseLeavingTheScreenLeavesItsWindow)
{
    HWND top = MakeTopLevel(RECT{100, 100, 300, 200});
    platform::ui::MoveMouse(platform::ui::CenterOf(top));
    TRACKMOUSEEVENT watch{sizeof(watch), TME_LEAVE, top, 0};
    ASSERT_TRUE(TrackMouseEvent(&watch));
    platform::desktop::InjectPointerLeave();
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(top, WM_MOUSELEAVE), 1);

    // A window that holds the capture keeps the mouse that left.
    platform::ui::MoveMouse(platform::ui::CenterOf(top));
    ASSERT_TRUE(TrackMouseEvent(&watch));
    SetCapture(top);
    platform::desktop::InjectPointerLeave();
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(top, WM_MOUSELEAVE), 1);
    ReleaseCapture();
}

TEST_F(Desktop, LosingTheKeyboardClosesMenusAndEndsCaptures)
{
    HWND top = MakeTopLevel(RECT{100, 100, 300, 200});
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "One");
    int openWhenToldOfIt = -1;
    InSteps({[&] {
        openWhenToldOfIt = platform::ui::OpenMenuCount();
        platform::desktop::InjectFocusLost();
    }});
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 120, 120, 0, top, nullptr), 0);
    EXPECT_EQ(openWhenToldOfIt, 1);
    EXPECT_EQ(platform::ui::OpenMenuCount(), 0);
    DestroyMenu(menu);

    SetCapture(top);
    Recorder().Clear();
    platform::desktop::InjectFocusLost();
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(top, WM_CANCELMODE), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Desktop, AResizedScreenChangesTheDisplayMode)
{
    HWND top = MakeTopLevel(RECT{100, 100, 300, 200});
    platform::desktop::InjectScreenResize(SIZE{800, 600});
    platform::ui::RunUntilIdle();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    const CRecorded* change = Recorder().Last(top, WM_DISPLAYCHANGE);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->m_lParam, MAKELPARAM(800, 600));
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.right, 800);
    EXPECT_LT(work.bottom, 600);   // the task bar moved to the new bottom
}

} // namespace
