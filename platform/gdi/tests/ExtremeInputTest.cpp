/*
 * Sends INT_MIN and INT_MAX through blits, shapes, text and regions on one small canvas. The calls
 * share the DC, so its state carries over: the origins are reset after the first blit, and the
 * clip is narrowed last.
 */
#include "GdiFixture.h"

#include <climits>

using gdi_test::CBitmapCanvas;

// Coordinates and sizes at the ends of the int range: every call clips to
// the bitmap and returns, without overflow (the sanitizer build checks) and
// without work or memory in proportion to the sizes asked for.
TEST(GdiExtremes, HugeCoordinatesAndSizesClipWithoutHarm)
{
    CBitmapCanvas canvas(8, 8);
    CBitmapCanvas source(4, 4, 32, RGB(1, 2, 3));
    HDC hdc = canvas.DC();
    // With these origins a logical x of INT_MAX maps to INT_MAX - INT_MIN + INT_MAX = 6442450942,
    // far outside 32 bits.
    SetViewportOrgEx(hdc, INT_MAX, INT_MIN, nullptr);
    SetWindowOrgEx(hdc, INT_MIN, INT_MAX, nullptr);
    EXPECT_TRUE(BitBlt(hdc, INT_MAX, INT_MAX, INT_MAX, INT_MAX, source.DC(), INT_MIN, INT_MIN, SRCCOPY));
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    SetWindowOrgEx(hdc, 0, 0, nullptr);

    EXPECT_TRUE(StretchBlt(hdc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, source.DC(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(StretchBlt(hdc, 0, 0, 8, 8, source.DC(), INT_MAX, INT_MIN, INT_MIN, INT_MAX, SRCCOPY));
    EXPECT_TRUE(PatBlt(hdc, INT_MAX, INT_MAX, INT_MAX, INT_MAX, PATINVERT));

    HPEN hPen = CreatePen(PS_SOLID, INT_MAX, RGB(9, 9, 9));
    HGDIOBJ hOldPen = SelectObject(hdc, hPen);
    MoveToEx(hdc, INT_MIN, INT_MIN, nullptr);
    EXPECT_TRUE(LineTo(hdc, INT_MAX, INT_MAX));
    EXPECT_TRUE(Ellipse(hdc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(Rectangle(hdc, INT_MIN, 0, INT_MAX, 4));
    EXPECT_TRUE(Arc(hdc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, INT_MIN, 0));
    // The pen has to leave the DC first, because a selected pen cannot be deleted.
    SelectObject(hdc, hOldPen);
    DeleteObject(hPen);

    RECT rcHuge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_GT(DrawTextA(hdc, "Mute Solo", -1, &rcHuge, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    RECT rcWrap{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_GT(DrawTextA(hdc, "Mute Solo", -1, &rcWrap, DT_WORDBREAK | DT_RIGHT), 0);
    // The running sum peaks at 4294967294 although the total, 2147483646, fits in an int.
    const INT aAdvances[3] = {INT_MAX, INT_MAX, INT_MIN};
    EXPECT_TRUE(ExtTextOutA(hdc, INT_MAX, INT_MAX, 0, nullptr, "abc", 3, aAdvances));
    // TA_UPDATECP makes TextOutA start from the current position set below and ignore the 0, 0 it
    // is given.
    SetTextAlign(hdc, TA_RIGHT | TA_BASELINE | TA_UPDATECP);
    MoveToEx(hdc, INT_MIN, INT_MIN, nullptr);
    EXPECT_TRUE(TextOutA(hdc, 0, 0, "abc", 3));

    HRGN hRegion = CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // The left edge moves to -1 and the right one would pass INT_MAX, yet a single rectangle must
    // remain.
    EXPECT_EQ(OffsetRgn(hRegion, INT_MAX, INT_MAX), SIMPLEREGION);
    DeleteObject(hRegion);
    EXPECT_EQ(IntersectClipRect(hdc, INT_MIN, INT_MIN, INT_MAX, INT_MAX), SIMPLEREGION);
}
