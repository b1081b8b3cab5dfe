#include "TestWindows.h"

using namespace user_test;

namespace {

using Caret = WindowTest;

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

// A white popup at (100, 100) with a 2 x 10 caret at client (20, 5).
struct CaretWindow {
    HWND m_hWnd;
    POINT CaretPixel() const { return platform::ui::ClientToScreenPoint(m_hWnd, POINT{21, 9}); }
};

CaretWindow MakeCaretWindow(Caret& test)
{
    HWND window = test.MakeTopLevel(RECT{100, 100, 300, 200}, WS_POPUP | WS_VISIBLE);
    platform::ui::RunUntilIdle();
    EXPECT_TRUE(CreateCaret(window, nullptr, 2, 10));
    EXPECT_TRUE(SetCaretPos(20, 5));
    return CaretWindow{window};
}

TEST_F(Caret, ShowsHidesAndBlinksOnTheClock)
{
    const CaretWindow w = MakeCaretWindow(*this);
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), WHITE);   // a new caret is hidden
    ASSERT_TRUE(ShowCaret(w.m_hWnd));
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), BLACK);
    platform::ui::AdvanceClock(GetCaretBlinkTime());
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), WHITE);
    platform::ui::AdvanceClock(GetCaretBlinkTime());
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), BLACK);

    // Hides nest: two hides need two shows.
    HideCaret(w.m_hWnd);
    HideCaret(w.m_hWnd);
    ShowCaret(w.m_hWnd);
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), WHITE);
    platform::ui::AdvanceClock(2 * GetCaretBlinkTime());
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), WHITE);
    ShowCaret(w.m_hWnd);
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), BLACK);

    // Moving shows it solid at the new place and leaves nothing behind.
    SetCaretPos(60, 5);
    EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), WHITE);
    EXPECT_EQ(platform::ui::PixelAt(platform::ui::ClientToScreenPoint(w.m_hWnd, POINT{61, 9})), BLACK);
    POINT pos{};
    ASSERT_TRUE(GetCaretPos(&pos));
    EXPECT_EQ(pos.x, 60);
    EXPECT_FALSE(ShowCaret(MakeTopLevel(RECT{0, 0, 10, 10}, WS_POPUP)));   // not the caret's window
}

TEST_F(Caret, ComesBackOnTopAfterEachPaint)
{
    const CaretWindow w = MakeCaretWindow(*this);
    ShowCaret(w.m_hWnd);
    // The window repaints itself from a picture of its own, as a skinned edit does.
    int paints = 0;
    On(w.m_hWnd, WM_PAINT, [&paints](HWND window, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        EXPECT_EQ(GetPixel(dc, 21, 9), WHITE);   // the caret is off the screen while it paints
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &paint);
        ++paints;
        return 0;
    });
    for (int i = 0; i < 2; ++i) {   // in both phases of the blink
        InvalidateRect(w.m_hWnd, nullptr, TRUE);
        platform::ui::RunUntilIdle();
        EXPECT_EQ(platform::ui::PixelAt(w.CaretPixel()), BLACK);
        platform::ui::AdvanceClock(GetCaretBlinkTime());
    }
    EXPECT_EQ(paints, 2);
}

TEST_F(Caret, GoesWithItsWindowAndBlinkTimeIsKept)
{
    const CaretWindow w = MakeCaretWindow(*this);
    DestroyWindow(w.m_hWnd);
    POINT pos{};
    EXPECT_FALSE(GetCaretPos(&pos));
    EXPECT_FALSE(DestroyCaret());

    const UINT saved = GetCaretBlinkTime();
    EXPECT_TRUE(SetCaretBlinkTime(250));
    EXPECT_EQ(GetCaretBlinkTime(), 250u);
    EXPECT_FALSE(SetCaretBlinkTime(0));
    SetCaretBlinkTime(saved);
}

} // namespace
