#include "ControlTestSupport.h"

using namespace user_test;

namespace {

using Static = ControlTest;

HBITMAP SolidBitmap(int width, int height, COLORREF color)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

TEST_F(Static, MousePassesThroughUnlessItNotifies)
{
    // A button below a plain static (later children lie lower), and a
    // notifying static beside it.
    HWND cover = MakeControl("Static", SS_LEFT, RECT{10, 10, 110, 40}, "cover", 1);
    HWND below = MakeControl("Button", BS_PUSHBUTTON, RECT{10, 10, 110, 40}, "below", 2);
    HWND notifying = MakeControl("Static", SS_LEFT | SS_NOTIFY, RECT{10, 60, 110, 80}, "link", 3);
    EXPECT_EQ(SendMessageA(cover, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    platform::ui::ClickWindow(cover);
    EXPECT_EQ(Notifications(2), std::vector<int>{BN_CLICKED});
    platform::ui::DoubleClick(platform::ui::CenterOf(notifying));
    EXPECT_EQ(Notifications(3), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
    // Over the parent only: the parent gets the click.
    Recorder().Clear();
    HWND label = MakeControl("Static", SS_LEFT, RECT{200, 10, 300, 40}, "label", 4);
    platform::ui::ClickWindow(label);
    EXPECT_EQ(Recorder().Count(Parent(), WM_LBUTTONDOWN), 1);
    (void)below;
}

// The image static keeps the caller's bitmap, hands back the one before,
// and sizes itself to the image unless it centres it.
TEST_F(Static, ImagesAreKeptAsGivenAndSizeTheControl)
{
    HBITMAP red = SolidBitmap(12, 9, RGB(255, 0, 0));
    HBITMAP blue = SolidBitmap(6, 5, RGB(0, 0, 255));
    HWND sized = MakeControl("Static", SS_BITMAP, RECT{10, 10, 100, 100}, "", 10);
    EXPECT_EQ(SendMessageA(sized, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red)), 0);
    EXPECT_EQ(SendMessageA(sized, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(red));
    EXPECT_EQ(SendMessageA(sized, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue)),
              reinterpret_cast<LRESULT>(red));
    EXPECT_EQ(SendMessageA(sized, STM_SETIMAGE, IMAGE_ICON, 0), 0);   // not its kind
    RECT rect{};
    GetWindowRect(sized, &rect);
    EXPECT_EQ(rect.right - rect.left, 6);
    EXPECT_EQ(rect.bottom - rect.top, 5);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(sized, 0, 0), RGB(0, 0, 255));

    HWND centred = MakeControl("Static", SS_BITMAP | SS_CENTERIMAGE, RECT{10, 110, 50, 130}, "", 11);
    SendMessageA(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red));
    GetWindowRect(centred, &rect);
    EXPECT_EQ(rect.right - rect.left, 40);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(centred, 20, 10), RGB(255, 0, 0));
    EXPECT_EQ(ClientPixel(centred, 1, 1), RGB(255, 0, 0));   // the corner colour fills around it
    // A title names a resource image of the creating module.
    HWND named = CreateWindowExA(0, "Static", "#130", WS_CHILD | WS_VISIBLE | SS_BITMAP, 10, 140, 50, 50, Parent(),
                                 reinterpret_cast<HMENU>(12), nullptr, nullptr);
    GetWindowRect(named, &rect);
    EXPECT_EQ(rect.right - rect.left, 4);
    EXPECT_EQ(rect.bottom - rect.top, 2);
    EXPECT_NE(SendMessageA(named, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(named, 0, 0), RGB(10, 20, 30));
    DestroyWindow(named);
    DestroyWindow(sized);
    DestroyWindow(centred);
    BITMAP info{};
    EXPECT_EQ(GetObjectA(red, sizeof(info), &info), static_cast<int>(sizeof(info)));
    DeleteObject(red);
    DeleteObject(blue);
}

// WM_CTLCOLORSTATIC carries the DC the static paints with; the brush the
// parent returns fills the background (the null brush fills nothing) and
// the text colour it sets is the text's. A DC in WM_PAINT's wParam is
// painted into without BeginPaint.
TEST_F(Static, UsesTheColoursItsParentGivesOnItsPaintDc)
{
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH brush = blue;
    HDC seen = nullptr;
    HWND painting = nullptr;
    On(Parent(), WM_CTLCOLORSTATIC, [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        seen = reinterpret_cast<HDC>(wParam);
        painting = WindowFromDC(seen);
        SetTextColor(seen, RGB(255, 0, 0));
        SetBkMode(seen, TRANSPARENT);
        return reinterpret_cast<LRESULT>(brush);
    });
    HWND label = MakeControl("Static", SS_LEFT, RECT{10, 10, 110, 40}, "WWWW", 20);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(painting, label);   // the DC of its own paint
    EXPECT_EQ(ClientPixel(label, 95, 25), RGB(0, 0, 255));
    auto countRed = [](HDC dc, int width, int height) {
        int red = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                red += GetPixel(dc, x, y) == RGB(255, 0, 0);
        return red;
    };
    HDC window = GetDC(label);
    EXPECT_GT(countRed(window, 100, 30), 3);
    ReleaseDC(label, window);

    // Into a memory DC, over green, with the null brush: the green stays.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP layer = CreateCompatibleBitmap(screen, 100, 30);
    HGDIOBJ old = SelectObject(memory, layer);
    RECT all{0, 0, 100, 30};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(memory, &all, green);
    brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    SendMessageA(label, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(seen, memory);
    EXPECT_EQ(GetPixel(memory, 95, 25), RGB(0, 255, 0));
    EXPECT_GT(countRed(memory, 100, 30), 3);
    SelectObject(memory, old);
    DeleteObject(layer);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(green);
    DeleteObject(blue);
}

// An ellipsis style keeps the caption on one line and shortens it there.
TEST_F(Static, EllipsisStylesShortenTheCaptionOnOneLine)
{
    HWND shortened = MakeControl("Static", SS_LEFT | SS_ENDELLIPSIS, RECT{10, 10, 300, 40}, "Analog input level", 40);
    HWND reference = MakeControl("Static", SS_LEFTNOWORDWRAP, RECT{10, 50, 300, 80}, "Analog in...", 41);
    HDC dc = GetDC(shortened);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(shortened, WM_GETFONT, 0, 0)));
    SIZE fitting{};
    GetTextExtentPoint32A(dc, "Analog in...", 12, &fitting);
    SelectObject(dc, old);
    ReleaseDC(shortened, dc);
    SetWindowPos(shortened, nullptr, 0, 0, fitting.cx, 30, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(reference, nullptr, 0, 0, fitting.cx, 30, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::RunUntilIdle();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < fitting.cx; ++x)
            ASSERT_EQ(ClientPixel(shortened, x, y), ClientPixel(reference, x, y)) << x << "," << y;
}

TEST_F(Static, ShapesDrawInTheirSystemColours)
{
    struct tagCASE {
        DWORD style;
        POINT at;
        int colorIndex;
    };
    const std::vector<tagCASE> cases = {
        {SS_BLACKRECT, {10, 10}, COLOR_WINDOWFRAME},
        {SS_GRAYRECT, {10, 10}, COLOR_BACKGROUND},   {SS_BLACKFRAME, {0, 10}, COLOR_WINDOWFRAME},
        {SS_ETCHEDHORZ, {10, 0}, COLOR_BTNSHADOW},   {SS_ETCHEDFRAME, {10, 1}, COLOR_BTNHIGHLIGHT},
    };
    for (const tagCASE& test : cases) {
        HWND shape = MakeControl("Static", test.style, RECT{10, 10, 60, 40}, "", 30);
        platform::ui::RunUntilIdle();
        EXPECT_EQ(ClientPixel(shape, test.at.x, test.at.y), GetSysColor(test.colorIndex)) << test.style;
        DestroyWindow(shape);
    }
}

} // namespace
