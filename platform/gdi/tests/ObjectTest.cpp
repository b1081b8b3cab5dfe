/*
 * Checks the life of GDI objects: creating, selecting, describing and deleting them, the row
 * layout of bitmaps, and saving and restoring a DC. A rule runs through the tests: an object
 * selected into a DC cannot be deleted, so they put the previous object back before they clean up.
 * Expected sizes and pixel values are those of the Windows API.
 */
#include "GdiFixture.h"

#include <cstring>

using gdi_test::CBitmapCanvas;

TEST(GdiObjects, MemoryDcStartsMonochromeSoCompatibleBitmapsAreToo)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    // The new DC holds its default 1 x 1 monochrome bitmap, and a compatible bitmap copies the
    // depth of whatever is selected.
    HBITMAP hMono = CreateCompatibleBitmap(hdc, 10, 10);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(hMono, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2); // rows padded to 16 bits

    HBITMAP hColor = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ hDefault = SelectObject(hdc, hColor);
    ASSERT_NE(hDefault, nullptr);
    BITMAP defaultBm;
    GetObjectA(hDefault, sizeof(defaultBm), &defaultBm);
    EXPECT_EQ(defaultBm.bmWidth, 1);
    EXPECT_EQ(defaultBm.bmBitsPixel, 1);

    // The same call as for hMono now gives 32 bits, because hColor is selected; three pixels of
    // four bytes make the 12-byte row.
    HBITMAP hCompatible = CreateCompatibleBitmap(hdc, 3, 3);
    GetObjectA(hCompatible, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 12);
    // Device capabilities of a memory DC follow the selected bitmap too.
    EXPECT_EQ(GetDeviceCaps(hdc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);

    // Without this, hColor would still be selected and its deletion below would fail.
    SelectObject(hdc, hDefault);
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(hMono), static_cast<HGDIOBJ>(hColor), static_cast<HGDIOBJ>(hCompatible)})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_TRUE(DeleteDC(hdc));
}

TEST(GdiObjects, SelectedObjectsCannotBeDeletedAndBitmapsSitInOneDc)
{
    CBitmapCanvas canvas(4, 4);
    HPEN hPen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    HGDIOBJ hOldPen = SelectObject(canvas.DC(), hPen);
    EXPECT_EQ(hOldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(canvas.DC(), OBJ_PEN), hPen);
    // Refused while selected, and the handle stays valid: the same call succeeds once the old pen
    // is back.
    EXPECT_FALSE(DeleteObject(hPen));
    SelectObject(canvas.DC(), hOldPen);
    EXPECT_TRUE(DeleteObject(hPen));
    EXPECT_FALSE(DeleteObject(hPen)); // stale handle
    EXPECT_EQ(GetObjectType(hPen), 0u);

    HDC hOther = CreateCompatibleDC(nullptr);
    // The canvas's own DC already holds the bitmap, so a second DC is turned down with null.
    EXPECT_EQ(SelectObject(hOther, canvas.Bitmap()), nullptr);
    EXPECT_TRUE(DeleteDC(hOther));
    // Deleting a stock object reports success but leaves it in place, as the next line confirms.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))); // harmless
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(GdiObjects, GetObjectDescribesEachKind)
{
    LOGPEN pen{};
    HPEN hPen = CreatePen(PS_NULL, 2, RGB(9, 8, 7));
    ASSERT_EQ(GetObjectA(hPen, sizeof(pen), &pen), static_cast<int>(sizeof(pen)));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));
    EXPECT_EQ(pen.lopnWidth.x, 2);
    // Width and colour are reported as given, though a PS_NULL pen draws nothing.
    EXPECT_EQ(pen.lopnColor, RGB(9, 8, 7));
    DeleteObject(hPen);

    LOGBRUSH brush{};
    HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_EQ(GetObjectA(hBrush, sizeof(brush), &brush), static_cast<int>(sizeof(brush)));
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));
    DeleteObject(hBrush);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 5;
    // A negative height asks for rows stored top first, and the sign must survive in dsBmih.
    info.bmiHeader.biHeight = -3;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hDib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(hDib, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectA(hDib, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmBits, pBits);
    EXPECT_EQ(section.dsBmih.biHeight, -3);
    // With no buffer the call returns the size it would need.
    EXPECT_EQ(GetObjectA(hDib, 0, nullptr), static_cast<int>(sizeof(DIBSECTION)));
    DeleteObject(hDib);

    // A value that was never a handle yields 0 and is not followed as a pointer.
    EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(0x1234), sizeof(brush), &brush), 0);
}

TEST(GdiObjects, DibSectionRowsFollowTheSignOfTheHeight)
{
    for (LONG lHeight : {2L, -2L}) {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, lHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* pBits = nullptr;
        HBITMAP hDib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
        ASSERT_NE(hDib, nullptr);
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hdc, hDib);
        SetPixel(hdc, 0, 0, RGB(0x11, 0x22, 0x33));
        const DWORD* pPixels = static_cast<const DWORD*>(pBits);
        // The bitmap is one pixel wide, so each DWORD is a row. Pixel (0, 0) is the top one: first
        // in memory for height -2, second for height 2.
        const DWORD dwTopRow = lHeight < 0 ? pPixels[0] : pPixels[1];
        // Memory holds 0x00RRGGBB, the reverse of COLORREF, where RGB(0x11, 0x22, 0x33) is
        // 0x00332211.
        EXPECT_EQ(dwTopRow, 0x00112233u) << "height " << lHeight;
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        DeleteObject(hDib);
    }
}

TEST(GdiObjects, BitmapBitsRoundTripWithPlatformRowPadding)
{
    // Eight pixels fill one byte; the second byte of a row only pads it to 16 bits.
    const BYTE abMono[4] = {0xA5, 0x00, 0x3C, 0x00}; // 8 x 2, rows of 2 bytes
    HBITMAP hMono = CreateBitmap(8, 2, 1, 1, abMono);
    BYTE abOut[4] = {};
    EXPECT_EQ(GetBitmapBits(hMono, sizeof(abOut), abOut), 4);
    EXPECT_EQ(std::memcmp(abOut, abMono, 4), 0);

    BITMAP bm;
    GetObjectA(hMono, sizeof(bm), &bm);
    // Pointing bmBits at the rows just read back builds hCopy from GetBitmapBits' output, so the
    // picture below checks both directions.
    bm.bmBits = abOut;
    HBITMAP hCopy = CreateBitmapIndirect(&bm);
    CBitmapCanvas canvas(8, 2);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hCopy);
    BitBlt(canvas.DC(), 0, 0, 8, 2, hdc, 0, 0, SRCCOPY);
    // 1 bits become the background colour (white), 0 bits the text colour.
    EXPECT_EQ(canvas.Picture(RGB(255, 255, 255)), "#.#..#.#|..####..");
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hCopy);
    DeleteObject(hMono);

    DWORD adwColor[2] = {0x00FF0000, 0x000000FF};
    HBITMAP hColor = CreateBitmap(2, 1, 1, 32, nullptr);
    EXPECT_EQ(SetBitmapBits(hColor, sizeof(adwColor), adwColor), 8);
    DWORD adwBack[2] = {};
    EXPECT_EQ(GetBitmapBits(hColor, sizeof(adwBack), adwBack), 8);
    EXPECT_EQ(adwBack[1], 0x000000FFu);
    // Four bytes are one pixel of the two, and the return value counts the bytes copied.
    EXPECT_EQ(GetBitmapBits(hColor, 4, adwBack), 4); // a short buffer gets what fits
    DeleteObject(hColor);
}

TEST(GdiObjects, SaveAndRestoreBringBackObjectsColoursAndClip)
{
    CBitmapCanvas canvas(4, 4);
    HDC hdc = canvas.DC();
    SetTextColor(hdc, RGB(1, 1, 1));
    // SaveDC returns the depth of the saved state, counted from 1.
    const int nSaved = SaveDC(hdc);
    EXPECT_EQ(nSaved, 1);
    HBRUSH hBrush = CreateSolidBrush(RGB(5, 5, 5));
    SelectObject(hdc, hBrush);
    SetTextColor(hdc, RGB(2, 2, 2));
    IntersectClipRect(hdc, 0, 0, 1, 1);
    SetViewportOrgEx(hdc, 3, 3, nullptr);
    EXPECT_EQ(SaveDC(hdc), 2);
    // A negative number counts back from the present: -2 undoes both saves and returns to the
    // state with text colour 1, 1, 1.
    EXPECT_TRUE(RestoreDC(hdc, -2));
    EXPECT_EQ(GetTextColor(hdc), RGB(1, 1, 1));
    // The first save was made before hBrush was selected, so the default white brush comes back.
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    POINT origin;
    GetViewportOrgEx(hdc, &origin);
    EXPECT_EQ(origin.x, 0);
    RECT box;
    EXPECT_EQ(GetClipBox(hdc, &box), SIMPLEREGION);
    // The full width of 4 shows that the 1 x 1 clip is gone.
    EXPECT_EQ(box.right, 4);
    EXPECT_FALSE(RestoreDC(hdc, 1)); // that state is gone
    // The second save was made with hBrush selected. Deleting it succeeds only because neither the
    // DC nor a discarded state holds it any longer.
    EXPECT_TRUE(DeleteObject(hBrush));
}
