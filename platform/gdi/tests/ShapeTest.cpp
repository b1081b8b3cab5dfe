/*
 * Checks the pixels of lines, rectangles, ellipses, arcs and polygons drawn with various pens and
 * brushes. Draw supplies a canvas with a pen and a brush selected, runs a callback on its DC and
 * returns the outcome as text through Drawing, so that a case is just a callback and a picture.
 * Where exact pictures would be too many or too large, the tests check properties instead:
 * symmetry, staying in the box, and the thickness of a ring. Pen and brush have different colours,
 * so outline and inside can be told apart.
 */
#include "GdiFixture.h"

#include <algorithm>
#include <functional>

using gdi_test::CBitmapCanvas;

namespace {
const COLORREF PEN = RGB(255, 0, 0);
const COLORREF BRUSH = RGB(0, 0, 255);

// '#' pen, 'o' brush, '.' untouched.
std::string Drawing(const CBitmapCanvas& canvas)
{
    std::string picture;
    for (int y = 0; y < canvas.Height(); ++y) {
        // The separator stands between rows only, so the pixel at x, y is found at index y *
        // (width + 1) + x.
        if (y)
            picture += '|';
        for (int x = 0; x < canvas.Width(); ++x) {
            const COLORREF cr = canvas.At(x, y);
            picture += cr == PEN ? '#' : cr == BRUSH ? 'o' : '.';
        }
    }
    return picture;
}

// Every call has its own canvas, so whatever the callback changes in the DC, such as the
// background mode, cannot affect the next case.
std::string Draw(int nWidth, int nHeight, int nPenStyle, int nPenWidth, const std::function<void(HDC)>& draw)
{
    CBitmapCanvas canvas(nWidth, nHeight);
    HPEN hPen = CreatePen(nPenStyle, nPenWidth, PEN);
    HBRUSH hBrush = CreateSolidBrush(BRUSH);
    HGDIOBJ hOldPen = SelectObject(canvas.DC(), hPen);
    HGDIOBJ hOldBrush = SelectObject(canvas.DC(), hBrush);
    draw(canvas.DC());
    // Pen and brush have to leave the DC before they can be deleted.
    SelectObject(canvas.DC(), hOldPen);
    SelectObject(canvas.DC(), hOldBrush);
    DeleteObject(hPen);
    DeleteObject(hBrush);
    return Drawing(canvas);
}
} // namespace

TEST(GdiShapes, SmallShapesHaveExactPixels)
{
    // Right and bottom edges are exclusive, so a rectangle to (4,4) ends at pixel 3, and a null
    // pen takes off one more row and column. The 2-pixel inside frame eats two pixels from each
    // side of five and leaves one in the middle.
    struct {
        const char* pszName;
        int nWidth, nHeight, nPenStyle, nPenWidth;
        // LineTo leaves out its end point. The shallow line rises one row in three columns: at x =
        // 1 it is at 0.33 and stays on row 0, at x = 2 it is at 0.67 and moves to row 1, and at x
        // = 5 it is at 1.67, which falls on row 2, outside the canvas.
        std::function<void(HDC)> draw;
        // The arc runs counter-clockwise from the direction of the top right corner to that of the
        // top left, so only the top quarter appears. The triangle's slope is x + y = 4; counted
        // from pixel centres this keeps pixels with x + y below 3, giving rows of 3, 2 and 1.
        const char* pszPicture;
    } const cases[] = {
        {"rectangle", 5, 4, PS_SOLID, 1, [](HDC h) { Rectangle(h, 0, 0, 4, 4); }, "####.|#oo#.|#oo#.|####."},
        {"rectangle normalises", 5, 4, PS_SOLID, 1, [](HDC h) { Rectangle(h, 4, 4, 0, 0); }, "####.|#oo#.|#oo#.|####."},
        {"rectangle, null pen", 5, 4, PS_NULL, 1, [](HDC h) { Rectangle(h, 0, 0, 4, 4); }, "ooo..|ooo..|ooo..|....."},
        {"rectangle, 2-pixel inside frame", 5, 5, PS_INSIDEFRAME, 2, [](HDC h) { Rectangle(h, 0, 0, 5, 5); },
         "#####|#####|##o##|#####|#####"},
        {"horizontal line leaves out its end", 5, 1, PS_SOLID, 1,
         [](HDC h) { MoveToEx(h, 0, 0, nullptr); LineTo(h, 4, 0); }, "####."},
        {"diagonal line", 4, 4, PS_SOLID, 1, [](HDC h) { MoveToEx(h, 0, 0, nullptr); LineTo(h, 4, 4); },
         "#...|.#..|..#.|...#"},
        {"shallow line", 6, 2, PS_SOLID, 1, [](HDC h) { MoveToEx(h, 0, 0, nullptr); LineTo(h, 6, 2); },
         "##....|..###."},
        {"wide line has round ends", 7, 3, PS_SOLID, 3, [](HDC h) { MoveToEx(h, 2, 1, nullptr); LineTo(h, 4, 1); },
         ".#####.|.#####.|.#####."},
        {"3x3 ellipse", 3, 3, PS_SOLID, 1, [](HDC h) { Ellipse(h, 0, 0, 3, 3); }, ".#.|#o#|.#."},
        {"7x5 ellipse", 7, 5, PS_SOLID, 1, [](HDC h) { Ellipse(h, 0, 0, 7, 5); },
         "..###..|.#ooo#.|#ooooo#|.#ooo#.|..###.."},
        {"ellipse, null pen is a pixel smaller", 4, 4, PS_NULL, 1, [](HDC h) { Ellipse(h, 0, 0, 4, 4); },
         ".o..|ooo.|.o..|...."},
        {"quarter arc", 7, 7, PS_SOLID, 1, [](HDC h) { Arc(h, 0, 0, 7, 7, 7, 0, 0, 0); },
         "..###..|.#...#.|.......|.......|.......|.......|......."},
        {"triangle", 5, 4, PS_NULL, 1, [](HDC h) { POINT p[3] = {{0, 0}, {4, 0}, {0, 4}}; Polygon(h, p, 3); },
         "ooo..|oo...|o....|....."}, // pixel centres inside
        {"dotted pen", 8, 1, PS_DOT, 1, [](HDC h) {
             // Gaps stay untouched in this mode. Dashes and gaps are three pixels each, so eight
             // pixels end two into the second dash.
             SetBkMode(h, TRANSPARENT);
             MoveToEx(h, 0, 0, nullptr);
             LineTo(h, 8, 0);
         }, "###...##"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Draw(c.nWidth, c.nHeight, c.nPenStyle, c.nPenWidth, c.draw), c.pszPicture) << c.pszName;
    // A null pen draws nothing whatever its width: a 2-pixel one fills as the 1-pixel one.
    auto ellipse = [](HDC h) { Ellipse(h, 0, 0, 6, 6); };
    EXPECT_EQ(Draw(6, 6, PS_NULL, 2, ellipse), Draw(6, 6, PS_NULL, 1, ellipse));
    EXPECT_EQ(Draw(6, 6, PS_NULL, 2, ellipse).find('#'), std::string::npos);
    // Row 2, column 2: each row of the text takes six pixels and a separator. Without this check
    // two blank pictures would pass the comparisons above.
    EXPECT_EQ(Draw(6, 6, PS_NULL, 2, ellipse)[2 * 7 + 2], 'o');
}

TEST(GdiShapes, EllipsesStaySymmetricAndInsideTheirBox)
{
    for (int nSize = 1; nSize <= 24; ++nSize) {
        // A margin of one pixel on every side makes ink outside the box visible.
        CBitmapCanvas canvas(nSize + 2, nSize + 2);
        SelectObject(canvas.DC(), GetStockObject(BLACK_PEN));
        Ellipse(canvas.DC(), 1, 1, nSize + 1, nSize + 1);
        int nInk = 0;
        for (int y = 0; y < nSize + 2; ++y) {
            for (int x = 0; x < nSize + 2; ++x) {
                const bool bInk = canvas.At(x, y) == RGB(0, 0, 0);
                nInk += bInk;
                const bool bInsideBox = x >= 1 && x <= nSize && y >= 1 && y <= nSize;
                EXPECT_TRUE(!bInk || bInsideBox) << nSize << " at " << x << "," << y;
                // The mirror swaps column 1 with column nSize, and the margins 0 and nSize + 1
                // with each other.
                EXPECT_EQ(bInk, canvas.At(nSize + 1 - x, y) == RGB(0, 0, 0)) << nSize << " mirror " << x << "," << y;
                // The box is square, so swapping x and y must change nothing. Together with the
                // left-right mirror this also implies symmetry between top and bottom.
                EXPECT_EQ(bInk, canvas.At(y, x) == RGB(0, 0, 0)) << nSize << " transpose " << x << "," << y;
            }
        }
        // A blank canvas would satisfy all the symmetry checks, so some ink is required.
        EXPECT_GT(nInk, 0) << nSize;
        // The outline touches all four sides of the box.
        EXPECT_NE(canvas.Picture(RGB(0, 0, 0), 1, 1, nSize + 1, 2).find('#'), std::string::npos) << nSize;
        // Only the top row and the left column are read. The bottom and right sides follow from
        // the symmetry established above.
        EXPECT_NE(canvas.Picture(RGB(0, 0, 0), 1, 1, 2, nSize + 1).find('#'), std::string::npos) << nSize;
    }
}

TEST(GdiShapes, ShapesFarOutsideTheBitmapClip)
{
    const char* pszPicture = Draw(4, 4, PS_SOLID, 5, [](HDC h) {
        MoveToEx(h, -2000000000, -2000000000, nullptr);
        // The two ends are 4000000000 apart, more than a 32-bit int can hold (2147483647), so
        // differences of coordinates need wider arithmetic.
        LineTo(h, 2000000000, 2000000000);
        Ellipse(h, -2000000000, -2000000000, 2000000000, 2000000000);
        Arc(h, -1000000000, 0, 1000000000, 10, 0, 0, 0, 0);
        POINT p[3] = {{-2000000000, 0}, {2000000000, 0}, {0, 2000000000}};
        Polygon(h, p, 3);
        // This covers whatever the earlier shapes left behind. Those calls are therefore tested
        // for coping with the coordinates, not for their pixels.
        Rectangle(h, -2000000000, -2000000000, 2000000000, 2000000000);
    }) == std::string("oooo|oooo|oooo|oooo") ? "inside" : "other";
    EXPECT_STREQ(pszPicture, "inside"); // the huge rectangle's inside covers everything last
}

TEST(GdiShapes, BinaryRasterOperationsApplyToPenAndBrush)
{
    CBitmapCanvas canvas(3, 1, 32, RGB(0x0F, 0xF0, 0xFF));
    SelectObject(canvas.DC(), GetStockObject(WHITE_PEN));
    SetROP2(canvas.DC(), R2_XORPEN);
    MoveToEx(canvas.DC(), 0, 0, nullptr);
    // White is all ones, so XOR inverts each channel: 0x0F becomes 0xF0. Pixels 0 and 1 change,
    // and pixel 2 is the excluded end.
    LineTo(canvas.DC(), 2, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(0xF0, 0x0F, 0x00));
    EXPECT_EQ(canvas.At(2, 0), RGB(0x0F, 0xF0, 0xFF));
    SetROP2(canvas.DC(), R2_NOP);
    // The pen position is still (2,0), so this line passes over pixel 1, which must keep its
    // inverted value.
    LineTo(canvas.DC(), 0, 0);
    EXPECT_EQ(canvas.At(1, 0), RGB(0xF0, 0x0F, 0x00));
}

TEST(GdiShapes, WidePenEllipsesAreRingsOfThePensWidth)
{
    for (int nWidth : {2, 4, 7}) {
        CBitmapCanvas canvas(48, 48);
        HPEN hPen = CreatePen(PS_SOLID, nWidth, PEN);
        HGDIOBJ hOld = SelectObject(canvas.DC(), hPen);
        // With no filling, the inside keeps a colour other than the pen's and reads as '.', which
        // is what ends a run of ink.
        SelectObject(canvas.DC(), GetStockObject(NULL_BRUSH));
        // The box from 8 to 40 has its centre at 24, and that is the row and the column sampled
        // below.
        Ellipse(canvas.DC(), 8, 8, 40, 40);
        SelectObject(canvas.DC(), hOld);
        DeleteObject(hPen);
        // Through the centre, each side of the ring is as thick as the pen,
        // horizontally and vertically alike.
        const std::string row = canvas.Picture(PEN, 0, 24, 48, 25);
        std::string column = canvas.Picture(PEN, 24, 0, 25, 48);
        // A picture one pixel wide has a separator after each row but the last. These are removed
        // so that the column reads like the row.
        column.erase(std::remove(column.begin(), column.end(), '|'), column.end());
        // Measures the first run of ink only, and gives 0 when there is none, so a missing outline
        // fails as a wrong width.
        const auto thickness = [](const std::string& line) {
            const size_t first = line.find('#');
            return first == std::string::npos ? 0 : static_cast<int>(line.find('.', first) - first);
        };
        EXPECT_EQ(thickness(row), nWidth) << nWidth;
        EXPECT_EQ(thickness(column), nWidth) << nWidth;
        // Counting the whole row brings in the far side: a total of twice the width means that it
        // is as thick as the near one and that there is no stray ink between them.
        EXPECT_EQ(std::count(row.begin(), row.end(), '#'), 2 * nWidth) << nWidth;
    }
}
