/*
 * Pixel-exact checks of fills, raster operations, blits, stretches, hatch brushes and single-pixel
 * access. The tests share one pattern: build small bitmaps in their own DCs, set colours, brush or
 * clip on those DCs, make one or more GDI calls, then compare pixels with a picture string or with
 * a colour worked out independently. CBitmapCanvas serves as the colour surface and CMonoBitmap as
 * the 1-bit one, since conversion between the two depends on DC colours. Objects selected into a
 * DC are swapped out before they are deleted. The system colour source is set without a DC, so the
 * test that installs one removes it again.
 */
#include "GdiFixture.h"

#include <platform/gdi_surface.h>

#include <vector>

using gdi_test::CBitmapCanvas;

namespace {
const COLORREF INK = RGB(200, 10, 20);

// A monochrome bitmap in its own DC, from rows of '#' (1) and '.' (0).
struct CMonoBitmap {
    // The first row fixes the width, so there must be at least one row and the others must be no
    // shorter. Indexing does not check this.
    explicit CMonoBitmap(const std::vector<std::string>& rows)
    {
        const int nWidth = static_cast<int>(rows[0].size());
        // With no reference DC this is a memory DC, which can only draw once the bitmap below is
        // selected into it.
        hdc = CreateCompatibleDC(nullptr);
        hBitmap = CreateBitmap(nWidth, static_cast<int>(rows.size()), 1, 1, nullptr);
        hOld = SelectObject(hdc, hBitmap);
        // White and black have exact equivalents in a 1-bit bitmap, so no nearest-colour choice is
        // involved: '#' is stored as 1 and '.' as 0.
        for (size_t y = 0; y < rows.size(); ++y)
            for (int x = 0; x < nWidth; ++x)
                SetPixel(hdc, x, static_cast<int>(y), rows[y][x] == '#' ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
    ~CMonoBitmap()
    {
        // The order matters: a bitmap cannot be deleted while a DC has it selected, so the old one
        // goes back in first and the DC goes last.
        SelectObject(hdc, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hdc);
    }
    HDC hdc;
    HBITMAP hBitmap;
    HGDIOBJ hOld;
};
} // namespace

TEST(GdiRaster, FillRectCoversLeftAndTopButNotRightAndBottomEdges)
{
    // Pictures list rows from top to bottom with '|' between them. For {1,1,3,3} columns 1 and 2
    // of rows 1 and 2 are inked, because the right and bottom edges at 3 are excluded.
    struct {
        RECT rc;
        const char* pszPicture;
    } const cases[] = {
        {{1, 1, 3, 3}, "....|.##.|.##.|...."},
        {{0, 0, 1, 4}, "#...|#...|#...|#..."},
        {{2, 2, 2, 4}, "....|....|....|...."}, // zero width
        {{3, 3, 1, 1}, "....|....|....|...."}, // inverted: FillRect does not normalise
        {{-100, 3, 100, 50}, "....|....|....|####"}, // far outside: clipped
    };
    for (const auto& c : cases) {
        CBitmapCanvas canvas(4, 4);
        HBRUSH hBrush = CreateSolidBrush(INK);
        FillRect(canvas.DC(), &c.rc, hBrush);
        // FillRect takes the brush as an argument and leaves nothing selected, so the brush can go
        // before the pixels are read.
        DeleteObject(hBrush);
        EXPECT_EQ(canvas.Picture(INK), c.pszPicture)
            << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom;
    }
}

TEST(GdiRaster, FrameRectDrawsOnePixelInsideTheRectangle)
{
    CBitmapCanvas canvas(5, 5);
    HBRUSH hBrush = CreateSolidBrush(INK);
    // Right 4 and bottom 5 are exclusive, so the frame runs along columns 0 and 3 and rows 1 and
    // 4. Row 0 and column 4 must stay clear.
    RECT rc{0, 1, 4, 5};
    FrameRect(canvas.DC(), &rc, hBrush);
    DeleteObject(hBrush);
    EXPECT_EQ(canvas.Picture(INK), ".....|####.|#..#.|#..#.|####.");
}

TEST(GdiRaster, EveryTernaryOperationFollowsItsTruthTable)
{
    // Eight pixels, one per combination of pattern, source and destination
    // bit: pixel k has P = bit 2, S = bit 1, D = bit 0 of k. So pixel k of the
    // result is bit k of the operation's index, in monochrome and in colour.
    CMonoBitmap pattern({"....####", "....####", "....####", "....####",
                         "....####", "....####", "....####", "....####"});
    CMonoBitmap source({"..##..##"});
    for (int index = 0; index < 256; ++index) {
        // The operation's index sits in bits 16 to 23 of the code. The low word stays zero, so the
        // index alone has to select the operation. Index 0xCC, for example, has bits 2, 3, 6 and 7
        // set, which are just the pixels where S is 1: a plain source copy.
        const DWORD rop = static_cast<DWORD>(index) << 16;
        // The blit overwrites its destination, so each index needs a fresh one with the D bits
        // intact.
        CMonoBitmap dest({".#.#.#.#"});
        HBRUSH hBrush = CreatePatternBrush(pattern.hBitmap);
        HGDIOBJ hOldBrush = SelectObject(dest.hdc, hBrush);
        ASSERT_TRUE(BitBlt(dest.hdc, 0, 0, 8, 1, source.hdc, 0, 0, rop));

        // The same on colour bitmaps, pixel values all ones or all zeros.
        CBitmapCanvas colourDest(8, 1);
        CBitmapCanvas colourSource(8, 1);
        for (int k = 0; k < 8; ++k) {
            SetPixel(colourDest.DC(), k, 0, (k & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
            SetPixel(colourSource.DC(), k, 0, (k & 2) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
        // The same brush is now selected into two DCs, and both must let go of it before it is
        // deleted.
        HGDIOBJ hOldColourBrush = SelectObject(colourDest.DC(), hBrush);
        // A monochrome pattern paints 1 bits in the background colour.
        SetBkColor(colourDest.DC(), RGB(255, 255, 255));
        // The 0 bits of the pattern take the text colour. With black here and white above, the
        // coloured pattern holds the same all-zero and all-one values as the source and
        // destination, so one truth table fits both formats.
        SetTextColor(colourDest.DC(), RGB(0, 0, 0));
        ASSERT_TRUE(BitBlt(colourDest.DC(), 0, 0, 8, 1, colourSource.DC(), 0, 0, rop));

        for (int k = 0; k < 8; ++k) {
            // Bit k of the index is the answer for pixel k. Pixel 5 has P = 1, S = 0, D = 1, so it
            // turns white for index 0xA0 (P AND D), whose bits 5 and 7 are set.
            const COLORREF crExpected = ((index >> k) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
            EXPECT_EQ(GetPixel(dest.hdc, k, 0), crExpected) << "mono rop " << index << " pixel " << k;
            EXPECT_EQ(colourDest.At(k, 0), crExpected) << "colour rop " << index << " pixel " << k;
        }
        SelectObject(colourDest.DC(), hOldColourBrush);
        SelectObject(dest.hdc, hOldBrush);
        DeleteObject(hBrush);
    }
}

TEST(GdiRaster, NamedOperationsCombineColourChannelsBitwise)
{
    // The channels differ in every colour, so swapped channels would show. In blue, 0x55 and 0xAA
    // are complements: AND gives 0x00 and OR gives 0xFF.
    const COLORREF crDest = RGB(0xF0, 0x0F, 0x55);
    const COLORREF crSource = RGB(0xCC, 0x33, 0xAA);
    const COLORREF crBrush = RGB(0x81, 0x7E, 0x18);
    // Each result can be worked out per channel. For red, SRCERASE is S AND NOT D: 0xCC AND 0x0F =
    // 0x0C. PATPAINT is P OR NOT S OR D: 0x81 OR 0x33 OR 0xF0 = 0xF3.
    struct {
        DWORD rop;
        COLORREF crExpected;
    } const cases[] = {
        {SRCCOPY, crSource},
        {SRCAND, RGB(0xC0, 0x03, 0x00)},
        {SRCPAINT, RGB(0xFC, 0x3F, 0xFF)},
        {SRCINVERT, RGB(0x3C, 0x3C, 0xFF)},
        {SRCERASE, RGB(0x0C, 0x30, 0xAA)},
        {NOTSRCCOPY, RGB(0x33, 0xCC, 0x55)},
        {NOTSRCERASE, RGB(0x03, 0xC0, 0x00)},
        {MERGECOPY, RGB(0x80, 0x32, 0x08)},
        {MERGEPAINT, RGB(0xF3, 0xCF, 0x55)},
        {PATCOPY, crBrush},
        {PATINVERT, RGB(0x71, 0x71, 0x4D)},
        {DSTINVERT, RGB(0x0F, 0xF0, 0xAA)},
        {BLACKNESS, RGB(0, 0, 0)},
        {WHITENESS, RGB(0xFF, 0xFF, 0xFF)},
        {PATPAINT, RGB(0xF3, 0xFF, 0x5D)},
    };
    for (const auto& c : cases) {
        CBitmapCanvas dest(2, 1, 32, crDest);
        CBitmapCanvas source(2, 1, 32, crSource);
        HBRUSH hBrush = CreateSolidBrush(crBrush);
        // BitBlt has no brush parameter. Operations that involve a pattern take it from the
        // destination DC.
        HGDIOBJ hOld = SelectObject(dest.DC(), hBrush);
        BitBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, c.rop);
        EXPECT_EQ(dest.At(1, 0), c.crExpected) << std::hex << c.rop;
        SelectObject(dest.DC(), hOld);
        DeleteObject(hBrush);
    }
}

TEST(GdiRaster, ColourToMonochromeMarksTheSourceBackgroundColour)
{
    CBitmapCanvas source(4, 1);
    // The third colour misses the background by one step of blue, and the last is white. Both must
    // become 0, so neither a near match nor brightness decides.
    const COLORREF acr[4] = {RGB(255, 0, 255), RGB(0, 0, 0), RGB(255, 0, 254), RGB(255, 255, 255)};
    for (int x = 0; x < 4; ++x)
        SetPixel(source.DC(), x, 0, acr[x]);
    CMonoBitmap mask({"...."});
    // The comparison colour is read from the source DC, not from the DC of the mask.
    SetBkColor(source.DC(), RGB(255, 0, 255));
    BitBlt(mask.hdc, 0, 0, 4, 1, source.DC(), 0, 0, SRCCOPY);
    std::string bits;
    for (int x = 0; x < 4; ++x)
        bits += GetPixel(mask.hdc, x, 0) == RGB(255, 255, 255) ? '1' : '0';
    EXPECT_EQ(bits, "1000"); // only the exact background colour becomes 1
}

TEST(GdiRaster, MonochromeToColourUsesTheDestinationTextAndBackground)
{
    CMonoBitmap source({"#..#"});
    CBitmapCanvas dest(4, 1);
    // Here the destination DC supplies the colours: 0 bits become the text colour and 1 bits the
    // background colour. The source \"#..#\" therefore gives background, text, text, background.
    SetTextColor(dest.DC(), RGB(10, 20, 30));
    SetBkColor(dest.DC(), RGB(40, 50, 60));
    BitBlt(dest.DC(), 0, 0, 4, 1, source.hdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), RGB(40, 50, 60));
    EXPECT_EQ(dest.At(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(dest.At(3, 0), RGB(40, 50, 60));
}

TEST(GdiRaster, MaskMethodLeavesOutTheTransparentColour)
{
    // The classic transparent copy: mask from the key colour, then
    // image AND NOT mask, backdrop AND mask, OR together.
    const COLORREF KEY = RGB(255, 0, 255);
    CBitmapCanvas image(3, 1);
    SetPixel(image.DC(), 0, 0, KEY);
    SetPixel(image.DC(), 1, 0, RGB(1, 2, 3));
    SetPixel(image.DC(), 2, 0, KEY);
    CBitmapCanvas backdrop(3, 1, 32, RGB(9, 9, 9));
    CMonoBitmap mask({"..."});
    SetBkColor(image.DC(), KEY);
    // The mask becomes 1, 0, 1. It has to be made first, while the image still holds its key
    // pixels and its DC still has the key as background colour.
    BitBlt(mask.hdc, 0, 0, 3, 1, image.DC(), 0, 0, SRCCOPY);
    SetBkColor(backdrop.DC(), RGB(255, 255, 255));
    SetTextColor(backdrop.DC(), RGB(0, 0, 0));
    // The 1 bits expand to white and keep the backdrop, the 0 bits expand to black and clear it.
    // This leaves 9, 0, 9 in each channel, a hole where the image will go.
    BitBlt(backdrop.DC(), 0, 0, 3, 1, mask.hdc, 0, 0, SRCAND);
    // These colours are the reverse of those on the backdrop: now 1 bits become black and erase,
    // while 0 bits become white and keep.
    SetBkColor(image.DC(), RGB(0, 0, 0));
    SetTextColor(image.DC(), RGB(255, 255, 255));
    BitBlt(image.DC(), 0, 0, 3, 1, mask.hdc, 0, 0, SRCAND); // key pixels to black
    // At each pixel one side is black by now, so OR simply picks the other: backdrop at 0 and 2,
    // image at 1.
    BitBlt(backdrop.DC(), 0, 0, 3, 1, image.DC(), 0, 0, SRCPAINT);
    EXPECT_EQ(backdrop.At(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(backdrop.At(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(backdrop.At(2, 0), RGB(9, 9, 9));
}

TEST(GdiRaster, BitBltWithinOneBitmapMovesPixelsInEitherDirection)
{
    // Source and destination rows overlap. Moving down, a copy from the top would overwrite row 2
    // before reading it; moving up, a copy from the bottom would overwrite row 1. Running both
    // directions catches a fixed copy order.
    for (int dy : {-1, 1}) {
        CBitmapCanvas canvas(3, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                SetPixel(canvas.DC(), x, y, RGB(x, y, 0));
        // Scroll rows 1..2 by dy and columns by 1 to the right.
        BitBlt(canvas.DC(), 1, 1 + dy, 2, 2, canvas.DC(), 0, 1, SRCCOPY);
        // Each pixel was painted with its own coordinates, so the colour found at (x, y + dy)
        // names the pixel it came from, which must be (x - 1, y).
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 3; ++x)
                EXPECT_EQ(canvas.At(x, y + dy), RGB(x - 1, y, 0)) << "dy " << dy << " at " << x << "," << y;
    }
}

TEST(GdiRaster, BlitsFarOutsideBothBitmapsClipWithoutHarm)
{
    CBitmapCanvas dest(4, 4);
    CBitmapCanvas source(4, 4, 32, INK);
    // Clipping everything away still counts as success. The destination here lies entirely outside
    // its bitmap.
    EXPECT_TRUE(BitBlt(dest.DC(), -2000000000, 5, 4, 4, source.DC(), 0, 0, SRCCOPY));
    // Destination pixels whose source lies outside the source bitmap are left as they were, not
    // inked or cleared.
    EXPECT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 4, source.DC(), 1000000, -1000000, SRCCOPY));
    // The target rows are -5 to -3, all above the bitmap, so even this very wide stretch draws
    // nothing.
    EXPECT_TRUE(StretchBlt(dest.DC(), -5, -5, 100000, 3, source.DC(), 0, 0, 4, 4, SRCCOPY));
    // Of the ten by ten pixels only (3,3) is inside the destination, and it maps to source (0,0).
    // It is the one inked pixel in the picture.
    EXPECT_TRUE(BitBlt(dest.DC(), 3, 3, 10, 10, source.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Picture(INK), "....|....|....|...#");
}

TEST(GdiRaster, StretchBltSamplesNearestAndMirrors)
{
    CBitmapCanvas source(2, 1);
    SetPixel(source.DC(), 0, 0, INK);
    CBitmapCanvas dest(4, 2);
    StretchBlt(dest.DC(), 0, 0, 4, 2, source.DC(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dest.Picture(INK), "##..|##..");
    // A negative source width reads leftwards from the right edge at 2, so column 1 comes first
    // and column 0 second. Only row 0 is redrawn.
    StretchBlt(dest.DC(), 0, 0, 4, 1, source.DC(), 2, 0, -2, 1, SRCCOPY); // mirrored
    EXPECT_EQ(dest.Picture(INK, 0, 0, 4, 1), "..##");
    CBitmapCanvas shrunk(1, 1);
    // Row 0 of dest is \"..##\" after the mirrored stretch, so taking column 0 or 1 instead would
    // miss the ink.
    StretchBlt(shrunk.DC(), 0, 0, 1, 1, dest.DC(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(shrunk.At(0, 0), INK); // the centre sample is column 2
}

TEST(GdiRaster, HatchBrushesRespectTheBackgroundMode)
{
    CBitmapCanvas canvas(8, 8, 32, RGB(0, 0, 255));
    HBRUSH hBrush = CreateHatchBrush(HS_CROSS, INK);
    SelectObject(canvas.DC(), hBrush);
    SetBkMode(canvas.DC(), TRANSPARENT);
    PatBlt(canvas.DC(), 0, 0, 8, 8, PATCOPY);
    // Rows 3 and 4 show both lines of the cross: the vertical one at column 4 and the horizontal
    // one filling row 4.
    EXPECT_EQ(canvas.Picture(INK, 0, 3, 8, 5), "....#...|########");
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    // In opaque mode the gaps between the hatch lines are painted in the background colour, so the
    // blue at (0,0) disappears.
    SetBkMode(canvas.DC(), OPAQUE);
    SetBkColor(canvas.DC(), RGB(1, 1, 1));
    PatBlt(canvas.DC(), 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(canvas.At(0, 0), RGB(1, 1, 1));
    // The previous brush was not kept, so a stock brush takes its place to free the hatch brush
    // for deletion.
    SelectObject(canvas.DC(), GetStockObject(WHITE_BRUSH));
    DeleteObject(hBrush);
}

TEST(GdiRaster, PixelsOutsideTheClipAreInvalid)
{
    CBitmapCanvas canvas(4, 4);
    // SetPixel returns the colour that was really stored, which on this canvas is the one asked
    // for.
    EXPECT_EQ(SetPixel(canvas.DC(), 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.DC(), 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.DC(), 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.DC(), -1, 0, RGB(1, 2, 3)), CLR_INVALID);
    CMonoBitmap mono({"."});
    EXPECT_EQ(SetPixel(mono.hdc, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255)); // nearest of black and white
}

TEST(GdiRaster, FillRectTakesSystemColourIndicesThroughTheInstalledSource)
{
    CBitmapCanvas canvas(2, 1);
    const RECT rc{0, 0, 2, 1};
    // A system colour is passed to FillRect as its index plus one in place of a brush handle,
    // which keeps index 0 distinct from a null handle. Such a value is not an object and is not
    // deleted.
    HBRUSH hSystem = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1)); // system colour 5
    // This needs a process in which no earlier test has left a colour source installed.
    EXPECT_FALSE(FillRect(canvas.DC(), &rc, hSystem)); // nobody supplies system colours yet
    platform::gdi::SetSystemColorSource([](int nIndex) { return RGB(nIndex * 10, 1, 2); });
    EXPECT_TRUE(FillRect(canvas.DC(), &rc, hSystem));
    // Removing the source restores the state that the check above depends on.
    platform::gdi::SetSystemColorSource(nullptr);
    EXPECT_EQ(canvas.At(1, 0), RGB(50, 1, 2));
}

namespace {
// Every pixel of a canvas a different colour, so that a misplaced pixel shows.
COLORREF Distinct(int x, int y) { return RGB(x * 9 + 3, y * 7 + 1, (x * 5 + y * 3) & 0xFF); }

// Red depends only on the column and green only on the row, so a wrong colour tells where it came
// from. Pixel (2,1), for example, becomes RGB(21, 8, 13).
void PaintDistinct(CBitmapCanvas& canvas)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            SetPixel(canvas.DC(), x, y, Distinct(x, y));
}

// The result of an operation without source on one colour, bit by bit.
COLORREF ApplyWithoutSource(BYTE index, COLORREF p, COLORREF d)
{
    COLORREF result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        // The table position is P, S, D as bits 2, 1, 0, with S taken as 0. That is enough only
        // for operations that ignore the source. PATINVERT has index 0x5A: P = 1, D = 0 reads bit
        // 4, which is 1, and P = 1, D = 1 reads bit 5, which is 0.
        const int table = ((p >> bit) & 1) << 2 | ((d >> bit) & 1);
        result |= static_cast<COLORREF>((index >> table) & 1) << bit;
    }
    return result;
}
} // namespace

TEST(GdiRaster, SolidPatternsAndWholeRowCopiesKeepToTheClip)
{
    // Clips that leave whole rows (a band missing), and one that cuts every
    // row (a hole), over rectangles that span the bitmap or part of it.
    const RECT clipBands[][2] = {{{0, 0, 12, 3}, {0, 5, 12, 9}}, {{0, 0, 4, 9}, {7, 0, 12, 9}}};
    const RECT areas[] = {{0, 0, 12, 9}, {0, 2, 12, 7}, {3, 1, 10, 8}};
    const DWORD patternRops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x00A000C9 /* PATAND */,
                                 0x00AF0229 /* PATPAINT-like DPno */};
    const COLORREF brushColour = RGB(0x5A, 0xC3, 0x0F);
    for (const auto& clip : clipBands) {
        for (const RECT& area : areas) {
            HRGN hClip = CreateRectRgnIndirect(&clip[0]);
            HRGN hSecond = CreateRectRgnIndirect(&clip[1]);
            // The result may replace one of the inputs, so hClip now holds both parts.
            CombineRgn(hClip, hClip, hSecond, RGN_OR);
            // The expected extent is the region intersected with the area, calculated without
            // looking at the canvas. The lambda refers to hClip, which must therefore live until
            // both checks are done.
            auto visible = [&](int x, int y) {
                return PtInRegion(hClip, x, y) && x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            };
            for (DWORD rop : patternRops) {
                SCOPED_TRACE(testing::Message() << std::hex << "rop " << rop << std::dec << ", area " << area.left
                                                << "," << area.top << "," << area.right << "," << area.bottom);
                CBitmapCanvas canvas(12, 9);
                PaintDistinct(canvas);
                // The DC takes a copy of the region, so hClip can be used again for the next
                // operation and for the blit.
                SelectClipRgn(canvas.DC(), hClip);
                HBRUSH hBrush = CreateSolidBrush(brushColour);
                HGDIOBJ hOld = SelectObject(canvas.DC(), hBrush);
                PatBlt(canvas.DC(), area.left, area.top, area.right - area.left, area.bottom - area.top, rop);
                SelectObject(canvas.DC(), hOld);
                DeleteObject(hBrush);
                SelectClipRgn(canvas.DC(), nullptr); // pixels outside a clip read as invalid
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 12; ++x) {
                        // Hidden pixels must keep their first colour exactly; visible ones combine
                        // the brush with that colour.
                        const COLORREF expected = visible(x, y)
                                                      ? ApplyWithoutSource(static_cast<BYTE>(rop >> 16), brushColour,
                                                                           Distinct(x, y))
                                                      : Distinct(x, y);
                        ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
                    }
            }
            // The same areas copied from two rows further down the source.
            CBitmapCanvas source(12, 12);
            PaintDistinct(source);
            CBitmapCanvas dest(12, 9, 32, RGB(1, 2, 3));
            SelectClipRgn(dest.DC(), hClip);
            BitBlt(dest.DC(), area.left, area.top, area.right - area.left, area.bottom - area.top, source.DC(),
                   area.left, area.top + 2, SRCCOPY);
            SelectClipRgn(dest.DC(), nullptr);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(dest.At(x, y), visible(x, y) ? Distinct(x, y + 2) : RGB(1, 2, 3)) << x << "," << y;
            DeleteObject(hSecond);
            DeleteObject(hClip);
        }
    }
}
