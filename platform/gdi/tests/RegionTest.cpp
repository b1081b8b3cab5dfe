/*
 * Checks region arithmetic, clipping and surface DCs through the rectangles, points and pixels
 * they produce. RectsOf and Describe turn a region into text, so that both the rectangles and
 * their order can be compared, while IsBanded tests the form of a list without knowing its
 * contents. The clipping tests draw through a DC and read the picture back, which shows where
 * logical and device coordinates apply. Regions handed to a DC are copied, so tests delete their
 * own handles straight after selecting them.
 */
#include "GdiFixture.h"

#include <platform/gdi_surface.h>

#include <algorithm>
#include <vector>

using gdi_test::CBitmapCanvas;

namespace {
const COLORREF INK = RGB(0, 128, 255);

std::vector<RECT> RectsOf(HRGN hRegion)
{
    // The first call only asks for the size, which covers the header and the rectangles; the
    // second fills the buffer.
    const DWORD nBytes = GetRegionData(hRegion, 0, nullptr);
    std::vector<BYTE> buffer(nBytes);
    auto* pData = reinterpret_cast<RGNDATA*>(buffer.data());
    EXPECT_EQ(GetRegionData(hRegion, nBytes, pData), nBytes);
    const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
    // The count comes from the header, so an empty region gives an empty vector.
    return std::vector<RECT>(pRects, pRects + pData->rdh.nCount);
}

std::string Describe(const std::vector<RECT>& rects)
{
    std::string text;
    for (const RECT& rc : rects)
        text += "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
                std::to_string(rc.bottom) + ")";
    return text;
}
} // namespace

TEST(GdiRegions, CombineGivesBandedRectanglesAndTheRightKind)
{
    // A = (0,0)-(4,4), B = (2,2)-(6,6).
    struct {
        int mode;
        int nKind;
        const char* pszRects;
    } const cases[] = {
        {RGN_AND, SIMPLEREGION, "(2,2,4,4)"},
        {RGN_OR, COMPLEXREGION, "(0,0,4,2)(0,2,6,4)(2,4,6,6)"},
        {RGN_XOR, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)(4,2,6,4)(2,4,6,6)"},
        {RGN_DIFF, COMPLEXREGION, "(0,0,4,2)(0,2,2,4)"},
        {RGN_COPY, SIMPLEREGION, "(0,0,4,4)"},
    };
    for (const auto& c : cases) {
        // The y edges 0, 2, 4 and 6 cut the plane into three bands. In the middle one A spans 0 to
        // 4 and B spans 2 to 6: OR joins them to 0 to 6, XOR leaves 0 to 2 and 4 to 6, and DIFF
        // leaves 0 to 2. RGN_COPY uses A alone.
        HRGN hA = CreateRectRgn(0, 0, 4, 4);
        HRGN hB = CreateRectRgn(2, 2, 6, 6);
        // CombineRgn writes into an existing region and does not create one, hence the empty
        // placeholder.
        HRGN hResult = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(hResult, hA, hB, c.mode), c.nKind) << c.mode;
        EXPECT_EQ(Describe(RectsOf(hResult)), c.pszRects) << c.mode;
        for (HRGN h : {hA, hB, hResult})
            DeleteObject(h);
    }
}

TEST(GdiRegions, PointsBoxesOffsetsAndEquality)
{
    HRGN hA = CreateRectRgn(10, 10, 0, 0); // normalised
    HRGN hB = CreateRectRgn(20, 0, 30, 10);
    HRGN hBoth = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(hBoth, hA, hB, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(hBoth, 0, 0));
    EXPECT_FALSE(PtInRegion(hBoth, 10, 5)); // right edge excluded
    // This point lies in the gap between the two rectangles, which cover columns 0 to 9 and 20 to
    // 29.
    EXPECT_FALSE(PtInRegion(hBoth, 15, 5));
    RECT box;
    EXPECT_EQ(GetRgnBox(hBoth, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    // The box spans the gap as well, unlike the region itself.
    EXPECT_EQ(box.right, 30);
    // The probe fits wholly in the gap. A test against the bounding box alone would wrongly report
    // a hit.
    RECT probe{11, 0, 19, 10};
    EXPECT_FALSE(RectInRegion(hBoth, &probe));
    EXPECT_EQ(OffsetRgn(hBoth, 5, -5), COMPLEXREGION);
    // The second rectangle moved from (20,0) to (25,-5), and its top left corner belongs to it.
    EXPECT_TRUE(PtInRegion(hBoth, 25, -5));

    // Adjacent rectangles merge, so equal areas compare equal.
    HRGN hLeft = CreateRectRgn(0, 0, 5, 5);
    HRGN hRight = CreateRectRgn(5, 0, 10, 5);
    HRGN hJoined = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(hJoined, hLeft, hRight, RGN_OR), SIMPLEREGION);
    HRGN hWhole = CreateRectRgn(0, 0, 10, 5);
    EXPECT_TRUE(EqualRgn(hJoined, hWhole));
    // Here the destination is also the first operand. Subtracting an equal area leaves nothing,
    // which is reported as NULLREGION and not as an error.
    EXPECT_EQ(CombineRgn(hJoined, hJoined, hWhole, RGN_DIFF), NULLREGION);
    for (HRGN h : {hA, hB, hBoth, hLeft, hRight, hJoined, hWhole})
        DeleteObject(h);
    EXPECT_EQ(CombineRgn(hA, hA, hA, RGN_AND), ERROR); // deleted handles
}

TEST(GdiClipping, ClipRegionAndClipRectanglesLimitDrawing)
{
    CBitmapCanvas canvas(6, 3);
    HDC hdc = canvas.DC();
    HRGN hClip = CreateRectRgn(1, 0, 5, 3);
    EXPECT_EQ(SelectClipRgn(hdc, hClip), SIMPLEREGION);
    DeleteObject(hClip); // the DC keeps its own copy
    // The hole takes columns 2 and 3 out of row 1, so one rectangle no longer describes the clip.
    EXPECT_EQ(ExcludeClipRect(hdc, 2, 1, 4, 2), COMPLEXREGION);
    // Intersecting keeps the hole and drops row 2. What is left is columns 1 to 4 of row 0 and
    // columns 1 and 4 of row 1.
    EXPECT_EQ(IntersectClipRect(hdc, 0, 0, 6, 2), COMPLEXREGION);
    canvas.Fill(INK);
    EXPECT_EQ(canvas.Picture(INK), ".####.|.#..#.|......");
    RECT box;
    GetClipBox(hdc, &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 2);
    // A null region removes the whole clip, including the exclusion and the intersection, and
    // leaves the full bitmap.
    EXPECT_EQ(SelectClipRgn(hdc, nullptr), SIMPLEREGION);
    canvas.Fill(INK);
    EXPECT_EQ(canvas.Picture(INK), "######|######|######");
}

TEST(GdiClipping, ClipRectanglesAreLogicalAndRegionsDevice)
{
    CBitmapCanvas canvas(4, 1);
    HDC hdc = canvas.DC();
    const RECT rcWide{-2, 0, 2, 1}; // device 0..4 once the viewport moves by 2
    HBRUSH hBrush = CreateSolidBrush(INK);
    SetViewportOrgEx(hdc, 2, 0, nullptr);
    IntersectClipRect(hdc, 0, 0, 1, 1); // logical 0 is device 2
    // The rectangle covers all four device pixels, so the single inked one shows the clip alone.
    FillRect(hdc, &rcWide, hBrush);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    EXPECT_EQ(canvas.Picture(INK), "..#.");

    // The earlier clip is still in force and still covers device pixel 2, although the viewport
    // has moved back. That is the only inked pixel, so this fill is enough to clear it.
    canvas.Fill(RGB(255, 255, 255));
    SetViewportOrgEx(hdc, 2, 0, nullptr);
    HRGN hClip = CreateRectRgn(0, 0, 1, 1); // device pixel 0
    // The viewport is at 2 again, but the region is not shifted by it. Were it taken as logical,
    // the ink would land on pixel 2 instead of pixel 0.
    SelectClipRgn(hdc, hClip);
    DeleteObject(hClip);
    FillRect(hdc, &rcWide, hBrush);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    DeleteObject(hBrush);
    EXPECT_EQ(canvas.Picture(INK), "#...");
}

TEST(GdiSurface, SurfaceDcDrawsAtItsOriginInsideItsClip)
{
    BITMAPINFO info{};
    // The negative height makes the rows run from top to bottom, so row 0 comes first in pBits.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hFrame = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(hFrame, nullptr);
    HRGN hClip = CreateRectRgn(3, 0, 6, 3);
    // Logical (0,0) falls on bitmap pixel (2,1), while the clip region is given in bitmap pixels
    // and is not moved by the origin.
    HDC hdc = platform::gdi::CreateSurfaceDC(hFrame, POINT{2, 1}, hClip);
    DeleteObject(hClip);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetObjectType(hdc), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(SelectObject(hdc, CreateBitmap(1, 1, 1, 32, nullptr)), nullptr); // its bitmap stays

    HBRUSH hBrush = CreateSolidBrush(INK);
    RECT rc{0, 0, 10, 10};
    // The fill covers bitmap pixels from (2,1) on. Together with the clip of columns 3 to 5 and
    // rows 0 to 2 this leaves columns 3 to 5 of rows 1 and 2.
    FillRect(hdc, &rc, hBrush);
    DeleteObject(hBrush);
    RECT box;
    EXPECT_EQ(GetClipBox(hdc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1); // logical: bitmap 3 minus origin 2
    EXPECT_EQ(box.top, -1);
    // Logical (1,0) is bitmap (3,1), inside the clip. Logical (0,0) is bitmap (2,1), one column to
    // the left of it.
    EXPECT_EQ(GetPixel(hdc, 1, 0), INK);
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(DeleteDC(hdc));

    // The bitmap belongs to the caller and outlives the DC, so its memory can still be read here.
    const DWORD* pPixels = static_cast<const DWORD*>(pBits);
    std::string picture;
    // A DIB pixel keeps blue in its lowest byte, the reverse of a COLORREF. RGB(0, 128, 255) is
    // thus stored as 0x000080FF, and the unused top byte has to be zero to match.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            picture += pPixels[y * 8 + x] == 0x000080FFu ? '#' : '.';
    EXPECT_EQ(picture, "........" "...###.." "...###.." "........");
    EXPECT_TRUE(DeleteObject(hFrame));

    // A bitmap made by CreateBitmap is not a DIB section, and CreateSurfaceDC answers it with
    // null.
    HBITMAP hDevice = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_EQ(platform::gdi::CreateSurfaceDC(hDevice, POINT{0, 0}, nullptr), nullptr);
    DeleteObject(hDevice);
}

TEST(GdiRegions, FrameRgnPaintsTheBorderOfAnyShape)
{
    CBitmapCanvas canvas(6, 5);
    HRGN hL = CreateRectRgn(0, 0, 2, 5);
    HRGN hFoot = CreateRectRgn(0, 3, 6, 5);
    HRGN hShape = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(hShape, hL, hFoot, RGN_OR);
    HBRUSH hBrush = CreateSolidBrush(INK);
    EXPECT_TRUE(FrameRgn(canvas.DC(), hShape, hBrush, 1, 1));
    // Only (1,3) stays clear: its four direct neighbours all belong to the shape. The pixel (2,2)
    // outside touches it just at a corner, which does not make it border. The inner corner of the
    // L would come out wrong if each rectangle were framed separately.
    EXPECT_EQ(canvas.Picture(INK), "##....|##....|##....|#.####|######");
    DeleteObject(hBrush);
    for (HRGN h : {hL, hFoot, hShape})
        DeleteObject(h);
}

// Banded form: bands top to bottom that neither overlap nor repeat the band
// above them when they touch it, rectangles in a band left to right with
// gaps between them. The form is unique, so every way of reaching a result
// (the short cuts for rectangles and empty regions, the general sweep)
// must give these same rectangles.
bool IsBanded(const std::vector<RECT>& rects)
{
    std::vector<std::vector<RECT>> bands;
    for (const RECT& rc : rects) {
        // A change of top starts a new band. Rectangles out of vertical order also end up in a new
        // band, and the second loop rejects them.
        if (bands.empty() || bands.back().front().top != rc.top) {
            bands.push_back({rc});
            continue;
        }
        std::vector<RECT>& band = bands.back();
        // Equality is refused too: rectangles that touch, such as 0 to 4 and 4 to 6, should have
        // been merged into one.
        if (rc.bottom != band.front().bottom || band.back().right >= rc.left)
            return false;
        band.push_back(rc);
    }
    // An empty list has no bands, skips this loop and counts as banded, which suits an empty
    // region.
    for (size_t i = 1; i < bands.size(); ++i) {
        const std::vector<RECT>& above = bands[i - 1];
        const std::vector<RECT>& band = bands[i];
        if (band.front().top < above.front().bottom)
            return false;
        const bool bSameSpans = band.size() == above.size() &&
                                std::equal(band.begin(), band.end(), above.begin(), [](const RECT& x, const RECT& y) {
                                    return x.left == y.left && x.right == y.right;
                                });
        // Equal spans are allowed when there is a vertical gap between the bands, since such bands
        // cannot be joined.
        if (band.front().top == above.front().bottom && bSameSpans)
            return false; // two touching bands with the same spans are one band
    }
    return true;
}

TEST(GdiRegions, RectanglePairsCombineToTheirPixelsInBandedForm)
{
    // Equal, nested, overlapping, touching, apart and empty, on an 8 x 8 grid.
    const RECT shapes[] = {{1, 1, 5, 5}, {2, 2, 4, 4}, {3, 0, 7, 3}, {5, 1, 8, 5}, {1, 5, 5, 8},
                           {6, 6, 8, 8}, {0, 0, 8, 8}, {1, 1, 5, 5}, {2, 2, 2, 6}};
    // Each mode comes with its rule for a single pixel, which gives an expected result independent
    // of the region code.
    const struct {
        int mode;
        bool (*keep)(bool, bool);
    } modes[] = {
        {RGN_AND, [](bool a, bool b) { return a && b; }},
        {RGN_OR, [](bool a, bool b) { return a || b; }},
        {RGN_XOR, [](bool a, bool b) { return a != b; }},
        {RGN_DIFF, [](bool a, bool b) { return a && !b; }},
    };
    HRGN hA = CreateRectRgn(0, 0, 0, 0), hB = CreateRectRgn(0, 0, 0, 0), hResult = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& a : shapes) {
        // Both loops run over the full list, so each pair occurs in both orders. This matters for
        // RGN_DIFF, and it brings in an empty operand on either side.
        for (const RECT& b : shapes) {
            SetRectRgn(hA, a.left, a.top, a.right, a.bottom);
            SetRectRgn(hB, b.left, b.top, b.right, b.bottom);
            for (const auto& m : modes) {
                SCOPED_TRACE(testing::Message() << Describe({a}) << " mode " << m.mode << " " << Describe({b}));
                // hResult still holds the previous combination, so this also shows that the old
                // contents are replaced.
                CombineRgn(hResult, hA, hB, m.mode);
                const std::vector<RECT> rects = RectsOf(hResult);
                EXPECT_TRUE(IsBanded(rects)) << Describe(rects);
                // IsBanded judges the form and this loop the area. Since the form is unique, the
                // two together fix the exact list of rectangles.
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        ASSERT_EQ(PtInRegion(hResult, x, y) != FALSE,
                                  m.keep(PtInRegion(hA, x, y) != FALSE, PtInRegion(hB, x, y) != FALSE))
                            << x << "," << y << " in " << Describe(rects);
            }
        }
    }
    for (HRGN h : {hA, hB, hResult})
        DeleteObject(h);
}
