/*
 * Tests the image-list functions by reading back pixels. The tests share a small two-image strip
 * whose black column serves as the mask, so a sample from that column tells masked from opaque
 * drawing. Drawing goes into a 4 x 4 memory bitmap prefilled with a known colour, while the drag
 * test reads the harness's screen. Expected colours therefore depend on the strip's layout, and a
 * change to MakeStrip affects every test here.
 */
#include "ComctlTest.h"

#include <platform/gdi_files.h>

#include <filesystem>
#include <vector>

using namespace comctl_test;

namespace {

using ImageList = ControlTest;

constexpr COLORREF INK = RGB(0, 128, 255);
constexpr COLORREF UNDER = RGB(10, 200, 30);

// A strip of two 4 x 4 images: each a solid INK square with a black
// left column (the mask colour) and, in the second image, a white top row.
HBITMAP MakeStrip()
{
    std::vector<DWORD> pixels(8 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            COLORREF colour = INK;
            // Black is tested first, so it wins where the column meets the white row: in the
            // second image the top-left pixel is black and x = 5 to 7 are white.
            if (x % 4 == 0)
                colour = RGB(0, 0, 0);
            else if (x >= 4 && y == 0)
                colour = RGB(255, 255, 255);
            // A 32-bit pixel keeps red in the high colour byte while COLORREF keeps it in the low
            // one, so the channels are repacked. INK becomes 0x0080FF here, although its COLORREF
            // value is 0xFF8000.
            pixels[static_cast<size_t>(y * 8 + x)] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        }
    }
    return CreateBitmap(8, 4, 1, 32, pixels.data());
}

// A memory DC over a 4 x 4 bitmap filled with UNDER.
struct CTarget {
    CTarget()
    {
        m_hBitmap = CreateBitmap(4, 4, 1, 32, nullptr);
        m_hDC = CreateCompatibleDC(nullptr);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        // A bitmap created without bits has undefined contents, so it is filled before the first
        // use.
        Reset();
    }
    ~CTarget()
    {
        // The bitmap has to be out of the DC before it is deleted, because GDI does not delete a
        // selected bitmap.
        SelectObject(m_hDC, m_hOld);
        DeleteDC(m_hDC);
        DeleteObject(m_hBitmap);
    }
    void Reset()
    {
        HBRUSH brush = CreateSolidBrush(UNDER);
        RECT all{0, 0, 4, 4};
        FillRect(m_hDC, &all, brush);
        DeleteObject(brush);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_hDC, x, y); }
    HBITMAP m_hBitmap;
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

TEST_F(ImageList, DrawingModesUseTheMaskTheBackgroundAndTheHighlight)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK | ILC_COLOR32, 2, 0);
    HBITMAP strip = MakeStrip();
    // One call adds both images of the 8-pixel strip and returns the index of the first, so the
    // result is 0 while the count becomes 2.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(0, 0, 0)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(ImageList_GetBkColor(list), CLR_NONE);

    CTarget target;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Expected 50 percent blend, worked out per channel with integer division: 255 and 10 give
    // 132.
    auto half = [](COLORREF a, COLORREF b) {
        return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
    };
    // The rows vary one thing at a time: a list background fills the masked column,
    // ILD_TRANSPARENT overrides that background, the blend changes just opaque pixels, and
    // ILD_MASK draws the mask itself, white where masked and black where opaque.
    struct {
        COLORREF background;
        UINT style;
        COLORREF masked;   // what the black (mask) column shows
        COLORREF opaque;   // what an image pixel shows
    } const cases[] = {
        {CLR_NONE, ILD_NORMAL, UNDER, INK},
        {RGB(255, 0, 0), ILD_NORMAL, RGB(255, 0, 0), INK},
        {RGB(255, 0, 0), ILD_TRANSPARENT, UNDER, INK},
        {CLR_NONE, ILD_BLEND50, UNDER, half(INK, highlight)},
        {CLR_NONE, ILD_MASK, RGB(255, 255, 255), RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        // Names the failing row, since the checks below are the same for all of them.
        SCOPED_TRACE(testing::Message() << "style " << c.style << " background " << std::hex << c.background);
        ImageList_SetBkColor(list, c.background);
        target.Reset();
        EXPECT_TRUE(ImageList_Draw(list, 0, target.m_hDC, 0, 0, c.style));
        // (0, 1) lies in the mask column; (2, 1), read below, lies clear of both that column and
        // the top row.
        EXPECT_EQ(target.At(0, 1), c.masked);
        // Blends round each channel down.
        const COLORREF opaque = target.At(2, 1);
        EXPECT_NEAR(GetRValue(opaque), GetRValue(c.opaque), 1);
        EXPECT_NEAR(GetGValue(opaque), GetGValue(c.opaque), 1);
        EXPECT_NEAR(GetBValue(opaque), GetBValue(c.opaque), 1);
    }
    ImageList_SetBkColor(list, CLR_NONE);
    target.Reset();
    ImageList_Draw(list, 1, target.m_hDC, 0, 0, ILD_NORMAL);
    EXPECT_EQ(target.At(2, 0), RGB(255, 255, 255));   // the second image's own row
    // Two images have the indexes 0 and 1, so 2 must be refused.
    EXPECT_FALSE(ImageList_Draw(list, 2, target.m_hDC, 0, 0, ILD_NORMAL));

    // Without ILC_MASK the mask colour is just a colour.
    HIMAGELIST plain = ImageList_Create(4, 4, ILC_COLOR32, 1, 0);
    EXPECT_EQ(ImageList_AddMasked(plain, strip, RGB(0, 0, 0)), 0);
    target.Reset();
    ImageList_Draw(plain, 0, target.m_hDC, 0, 0, ILD_TRANSPARENT);
    // Even ILD_TRANSPARENT shows the black column here, because this list has no mask to leave it
    // out.
    EXPECT_EQ(target.At(0, 1), RGB(0, 0, 0));

    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed handle must be recognised as stale and give the failure values, FALSE here and a
    // count of 0 below.
    EXPECT_FALSE(ImageList_Destroy(list));   // no longer a list
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    ImageList_Destroy(plain);
    DeleteObject(strip);
}

TEST_F(ImageList, LoadsAStripFromABitmapFile)
{
    HBITMAP strip = MakeStrip();
    const std::string path = (std::filesystem::temp_directory_path() / "comctl-strip.bmp").string();
    ASSERT_TRUE(platform::gdi::SaveBitmapFile(strip, path.c_str()));
    // The image width of 4 cuts the 8-pixel file into two images; the height comes from the file.
    HIMAGELIST list = ImageList_LoadImageA(nullptr, path.c_str(), 4, 0, RGB(0, 0, 0), IMAGE_BITMAP, LR_LOADFROMFILE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    CTarget target;
    ImageList_SetBkColor(list, CLR_NONE);
    ImageList_Draw(list, 0, target.m_hDC, 0, 0, ILD_NORMAL);
    EXPECT_EQ(target.At(0, 0), UNDER);
    EXPECT_EQ(target.At(1, 1), INK);
    // An image width of 16 exceeds the 8-pixel bitmap, so not one whole image fits and no list is
    // made.
    EXPECT_EQ(ImageList_LoadImageA(nullptr, path.c_str(), 16, 0, CLR_NONE, IMAGE_BITMAP, LR_LOADFROMFILE), nullptr);
    ImageList_Destroy(list);
    std::filesystem::remove(path);
    DeleteObject(strip);
}

TEST_F(ImageList, ADragLocksTheWindowAndLeavesItsPixelsAsTheyWere)
{
    HWND field = MakeControl(TextClass(), 0, RECT{50, 50, 250, 200});
    UpdateWindow(field);
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 0);
    HBITMAP strip = MakeStrip();
    ImageList_AddMasked(list, strip, RGB(0, 0, 0));
    RECT window{};
    GetWindowRect(field, &window);
    // Sampled before the drag starts, this is the colour that must return wherever the image has
    // been.
    const COLORREF background = platform::ui::PixelAt(POINT{window.left + 20, window.top + 20});

    // With the hot spot at (2, 2), entering at (20, 20) puts the image's top-left corner at (18,
    // 18), measured from the window's corner.
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 2, 2));   // hot spot in the middle
    ASSERT_TRUE(ImageList_DragEnter(field, 20, 20));
    // The drag holds the one update lock.
    EXPECT_FALSE(LockWindowUpdate(Parent()));
    // (20, 20) from the window's corner is the hot spot: image pixel (3, 2) lies at +1, +0.
    EXPECT_EQ(platform::ui::PixelAt(POINT{window.left + 21, window.top + 20}), INK);
    EXPECT_EQ(platform::ui::PixelAt(POINT{window.left + 18, window.top + 20}), background);   // the mask column

    ImageList_DragMove(60, 40);
    // The move must restore the old place as well as draw at the new one; both are checked.
    EXPECT_EQ(platform::ui::PixelAt(POINT{window.left + 21, window.top + 20}), background);
    EXPECT_EQ(platform::ui::PixelAt(POINT{window.left + 61, window.top + 40}), INK);
    // Hiding restores the pixels underneath but keeps the drag alive, so showing it again needs no
    // new position.
    ImageList_DragShowNolock(FALSE);
    EXPECT_EQ(platform::ui::PixelAt(POINT{window.left + 61, window.top + 40}), background);
    ImageList_DragShowNolock(TRUE);
    POINT at{}, hotspot{};
    EXPECT_NE(ImageList_GetDragImage(&at, &hotspot), nullptr);
    // The position comes back in screen coordinates, although DragMove was given 60 relative to
    // the window's corner.
    EXPECT_EQ(at.x, window.left + 60);
    EXPECT_EQ(hotspot.x, 2);

    EXPECT_TRUE(ImageList_DragLeave(field));
    ImageList_EndDrag();
    platform::ui::RunUntilIdle();
    EXPECT_EQ(platform::ui::PixelAt(POINT{window.left + 61, window.top + 40}), background);
    EXPECT_TRUE(LockWindowUpdate(Parent()));   // the lock is free again
    // Gives back the lock that the check above has just taken.
    LockWindowUpdate(nullptr);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    ImageList_Destroy(list);
    DeleteObject(strip);
}

} // namespace
