/*
 * Checks screenshots by saving the desktop to PNG files and reading them back with libpng. A
 * window of two solid colours at a known place supplies the expected pixels, for the whole screen
 * and for a part that straddles the colour border. A second test covers saves that must fail
 * without leaving a file.
 */
#include <platform/presenter.h>
#include <platform/ui_harness.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

struct CPngImage {
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<png_byte> m_rgb;

    COLORREF At(int x, int y) const
    {
        // Rows are packed with three bytes a pixel and no padding, as ReadPng asks for.
        // Coordinates are not checked against the size.
        const size_t i = (static_cast<size_t>(y) * m_nWidth + x) * 3;
        return RGB(m_rgb[i], m_rgb[i + 1], m_rgb[i + 2]);
    }
};

bool ReadPng(const std::string& path, CPngImage& image)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    // The format has to be set between the two read calls: PNG_IMAGE_SIZE depends on it, and the
    // second call converts to it.
    reader.format = PNG_FORMAT_RGB;
    image.m_nWidth = static_cast<int>(reader.width);
    image.m_nHeight = static_cast<int>(reader.height);
    image.m_rgb.resize(PNG_IMAGE_SIZE(reader));
    // A row stride of 0 means tightly packed rows, which At relies on.
    return png_image_finish_read(&reader, nullptr, image.m_rgb.data(), 0, nullptr) != 0;
}

LRESULT CALLBACK PaintsTwoColours(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT left{0, 0, 50, 40};
    RECT right{50, 0, 100, 40};
    HBRUSH red = CreateSolidBrush(RGB(200, 10, 20));
    HBRUSH blue = CreateSolidBrush(RGB(10, 20, 200));
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    EndPaint(window, &paint);
    return 0;
}

struct Screenshots : ::testing::Test {
    void SetUp() override { platform::ui::Reset(); }
    void TearDown() override { platform::ui::Reset(); }
};

TEST_F(Screenshots, APngHoldsWhatTheScreenShows)
{
    WNDCLASSA info{};
    info.lpfnWndProc = PaintsTwoColours;
    info.lpszClassName = "TwoColours";
    RegisterClassA(&info);
    // A WS_POPUP window without a border is all client area, so its pixel (0, 0) is screen pixel
    // (300, 200) and the colours meet at screen x = 350.
    HWND window = CreateWindowExA(0, "TwoColours", "", WS_POPUP | WS_VISIBLE, 300, 200, 100, 40, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The window paints on WM_PAINT, so messages have to run before the frame buffer is saved.
    platform::ui::RunUntilIdle();
    const std::string folder = vantor_test::MakeScratchSubfolder("shots");
    const std::string whole = folder + "/desktop.png";
    ASSERT_TRUE(platform::display::SaveScreenshot(whole));
    CPngImage image;
    ASSERT_TRUE(ReadPng(whole, image));
    const SIZE screen = platform::desktop::ScreenSize();
    EXPECT_EQ(image.m_nWidth, screen.cx);
    EXPECT_EQ(image.m_nHeight, screen.cy);
    // These are client points (10, 10) in the left half and (90, 30) in the right; (10, 10) on the
    // screen lies outside the window.
    EXPECT_EQ(image.At(310, 210), RGB(200, 10, 20));
    EXPECT_EQ(image.At(390, 230), RGB(10, 20, 200));
    EXPECT_EQ(image.At(10, 10), GetSysColor(COLOR_DESKTOP));

    const std::string part = folder + "/part.png";
    // Columns 340 to 349 are red and 350 to 359 blue, so the corners differ; image pixel (19, 9)
    // is screen pixel (359, 209).
    ASSERT_TRUE(platform::display::SaveScreenshot(part, RECT{340, 200, 360, 210}));
    ASSERT_TRUE(ReadPng(part, image));
    EXPECT_EQ(image.m_nWidth, 20);
    EXPECT_EQ(image.At(0, 0), RGB(200, 10, 20));
    EXPECT_EQ(image.At(19, 9), RGB(10, 20, 200));
    DestroyWindow(window);
}

TEST_F(Screenshots, AFailedWriteLeavesNothingBehind)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("shots");
    EXPECT_FALSE(platform::display::SaveScreenshot(folder + "/missing/desktop.png"));
    // Left equals right, so the width is 0 and the save is refused before writing.
    EXPECT_FALSE(platform::display::SaveScreenshot(folder + "/empty.png", RECT{10, 10, 10, 50}));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace
