/*
 * Checks that bitmap files load, save and are refused as they should be. MakeFile builds the bytes
 * of a tiny image in memory, WriteScratch puts them on disk for LoadImageA, and PixelsOf reads the
 * loaded bitmap back for comparison. The malformed cases skip the disk and hand spoiled bytes to
 * LoadBitmapFromMemory. The expected colours repeat the image table in MakeFile, so the two have
 * to change together.
 */
#include "GdiFixture.h"

#include <platform/gdi_files.h>
#include <vantor_test/ScratchEnvironment.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using gdi_test::CBitmapCanvas;

namespace {

// Writes low byte first, as the file format stores its numbers. The vector must already reach past
// at + 1.
void Put16(std::vector<BYTE>& v, size_t at, unsigned value)
{
    v[at] = BYTE(value);
    v[at + 1] = BYTE(value >> 8);
}
// Negative values arrive converted to unsigned: -2 is stored as FE FF FF FF.
void Put32(std::vector<BYTE>& v, size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = BYTE(value >> (8 * i));
}

// A bitmap file of a 3 x 2 image: row 0 is red, green, blue; row 1 white,
// black, red. Paletted depths index a palette of those colours.
std::vector<BYTE> MakeFile(int nBits, bool bTopDown)
{
    // Written low byte first, these values come out as blue, green, red, the order of both palette
    // entries and pixels in the file.
    const unsigned aColors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}; // 0x00RRGGBB
    const int aImage[2][3] = {{0, 1, 2}, {3, 4, 0}};                      // 4 = black
    const bool bPaletted = nBits <= 8;
    // One four-byte entry for each possible index: 8 bytes at 1 bit, 64 at 4 bits, 1024 at 8 bits.
    const size_t nPalette = bPaletted ? (size_t(1) << nBits) * 4 : 0;
    // Rows are padded to whole 32-bit units. Three pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, so 12 bytes; the paletted depths need 4.
    const size_t nStride = ((3 * size_t(nBits) + 31) / 32) * 4;
    // The file header takes 14 bytes and the info header 40, so a palette starts at 54; without
    // one the pixels do.
    const size_t nOffset = 14 + 40 + nPalette;
    std::vector<BYTE> file(nOffset + 2 * nStride, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, unsigned(file.size()));
    Put32(file, 10, unsigned(nOffset));
    Put32(file, 14, 40);
    Put32(file, 18, 3);
    // A negative height marks the rows as stored top first.
    Put32(file, 22, bTopDown ? unsigned(-2) : 2u);
    Put16(file, 26, 1);
    Put16(file, 28, unsigned(nBits));
    // Palette: black at 0 and, where there is room, the four colours at 1..4.
    auto indexOf = [&](int nColor) { return nColor == 4 ? 0 : (nBits == 1 ? 1 : nColor + 1); };
    // Entry 0 keeps its zero bytes and so is black. At 1 bit only entry 1 is left, which gets red;
    // indexOf therefore maps all colours but black to 1.
    if (bPaletted)
        for (int c = 0; c < 4 && (c + 1) < (1 << nBits); ++c)
            Put32(file, 54 + 4 * size_t(c + 1), aColors[c]);
    for (int y = 0; y < 2; ++y) {
        // Bottom-up files begin with the last image row, so row 0 goes to file row 1.
        const int nFileRow = bTopDown ? y : 1 - y;
        BYTE* pRow = file.data() + nOffset + size_t(nFileRow) * nStride;
        for (int x = 0; x < 3; ++x) {
            const int nColor = aImage[y][x];
            const unsigned rgb = nColor == 4 ? 0 : aColors[nColor];
            switch (nBits) {
            // The leftmost pixel sits in the highest bit.
            case 1: if (indexOf(nColor)) pRow[0] |= BYTE(0x80 >> x); break;
            // The left pixel of a pair takes the high four bits: indices 1, 2, 3 become the bytes
            // 0x12 0x30.
            case 4: pRow[x / 2] |= BYTE(indexOf(nColor) << ((x & 1) ? 0 : 4)); break;
            case 8: pRow[x] = BYTE(indexOf(nColor)); break;
            // Copies the low three bytes, which are blue, green, red on a little-endian machine.
            case 24: std::memcpy(pRow + 3 * x, &rgb, 3); break;
            default: std::memcpy(pRow + 4 * x, &rgb, 4); break;
            }
        }
    }
    return file;
}

std::string WriteScratch(const std::vector<BYTE>& bytes, const char* pszName)
{
    const std::string strPath = vantor_test::MakeScratchSubfolder("bmp") + "/" + pszName;
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before anyone opens the path.
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return strPath;
}

// The pixels of a loaded bitmap, read back through a DC.
std::vector<COLORREF> PixelsOf(HBITMAP hBitmap, int nWidth, int nHeight)
{
    // The bitmap must not be selected into another DC, since it can sit in only one. Pixels come
    // back row by row from the top.
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            pixels.push_back(GetPixel(hdc, x, y));
    // Deselecting it lets the caller delete the bitmap.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return pixels;
}

} // namespace

TEST(GdiBitmapFiles, LoadsEveryDepthInBothRowOrders)
{
    const std::vector<COLORREF> expected = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                            RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0)};
    for (int nBits : {4, 8, 24, 32}) {
        for (bool bTopDown : {false, true}) {
            const std::string strPath = WriteScratch(MakeFile(nBits, bTopDown), "image.bmp");
            // Zero for width and height, without LR_DEFAULTSIZE, asks for the file's own size.
            HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageA(nullptr, strPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
            ASSERT_NE(hBitmap, nullptr) << nBits << (bTopDown ? " top-down" : " bottom-up");
            BITMAP bm;
            GetObjectA(hBitmap, sizeof(bm), &bm);
            EXPECT_EQ(bm.bmWidth, 3);
            EXPECT_EQ(bm.bmHeight, 2);
            // Both row orders are held to the same list, so a loader that ignored the sign of the
            // height would fail here.
            EXPECT_EQ(PixelsOf(hBitmap, 3, 2), expected) << nBits << (bTopDown ? " top-down" : " bottom-up");
            DeleteObject(hBitmap);
        }
    }
    // One bit: index 1 is the palette's second colour (red here), 0 black.
    const std::string strPath = WriteScratch(MakeFile(1, false), "mono.bmp");
    HBITMAP hMono = static_cast<HBITMAP>(LoadImageA(nullptr, strPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(hMono, nullptr);
    // Red, green and blue all have index 1 at this depth, so the whole top row is red.
    EXPECT_EQ(PixelsOf(hMono, 3, 1), (std::vector<COLORREF>{RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)}));
    DeleteObject(hMono);
}

TEST(GdiBitmapFiles, DibSectionKeepsTheFileRowOrderAndSizesStretch)
{
    const std::string strPath = WriteScratch(MakeFile(24, false), "image.bmp");
    HBITMAP hDib = static_cast<HBITMAP>(
        LoadImageA(nullptr, strPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(hDib, nullptr);
    DIBSECTION section{};
    // The full DIBSECTION size comes back only for a DIB section; a plain bitmap would fill just a
    // BITMAP.
    ASSERT_EQ(GetObjectA(hDib, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBmih.biHeight, 2); // bottom-up like the file
    // The image's second row is white, black, red: three FF bytes followed by a zero.
    EXPECT_EQ(static_cast<const DWORD*>(section.dsBm.bmBits)[0], 0x00FFFFFFu); // last row first in memory
    DeleteObject(hDib);

    HBITMAP hSized = static_cast<HBITMAP>(LoadImageA(nullptr, strPath.c_str(), IMAGE_BITMAP, 6, 4, LR_LOADFROMFILE));
    ASSERT_NE(hSized, nullptr);
    BITMAP bm;
    GetObjectA(hSized, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 6);
    // Doubling 3 x 2 to 6 x 4 spreads source column 1, green, over columns 2 and 3.
    EXPECT_EQ(PixelsOf(hSized, 6, 4)[2], RGB(0, 255, 0));
    DeleteObject(hSized);
}

TEST(GdiBitmapFiles, MalformedFilesAreRefused)
{
    // This file is 78 bytes long: 54 of headers and two rows of 12. Cutting it to 30 ends it
    // inside the info header, and a pixel offset of 20 points there as well.
    const std::vector<BYTE> good = MakeFile(24, false);
    struct {
        const char* pszName;
        void (*spoil)(std::vector<BYTE>&);
    } const cases[] = {
        {"truncated pixels", [](std::vector<BYTE>& f) { f.resize(f.size() - 1); }},
        {"truncated header", [](std::vector<BYTE>& f) { f.resize(30); }},
        {"not a bitmap", [](std::vector<BYTE>& f) { f[0] = 'P'; }},
        {"offset past the end", [](std::vector<BYTE>& f) { Put32(f, 10, 0x7FFFFFF0); }},
        {"offset inside the header", [](std::vector<BYTE>& f) { Put32(f, 10, 20); }},
        {"absurd width", [](std::vector<BYTE>& f) { Put32(f, 18, 0x40000000); }},
        {"overflowing size", [](std::vector<BYTE>& f) { Put32(f, 18, 0x7FFFFFFF); Put32(f, 22, 0x7FFFFFFF); }},
        {"zero width", [](std::vector<BYTE>& f) { Put32(f, 18, 0); }},
        {"most negative height", [](std::vector<BYTE>& f) { Put32(f, 22, 0x80000000u); }},
        {"unknown depth", [](std::vector<BYTE>& f) { Put16(f, 28, 7); }},
        {"compressed", [](std::vector<BYTE>& f) { Put32(f, 30, BI_RLE8); }},
        {"huge header", [](std::vector<BYTE>& f) { Put32(f, 14, 0x10000000); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the damage from adding up, so a refusal belongs to the
        // named fault alone.
        std::vector<BYTE> file = good;
        c.spoil(file);
        EXPECT_EQ(platform::gdi::LoadBitmapFromMemory(file.data(), file.size(), 0), nullptr) << c.pszName;
    }
    EXPECT_EQ(LoadImageA(nullptr, "/no/such/file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    // Read straight after the failing load, before another call can replace the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // A palette shorter than the depth allows: indices past it are black.
    std::vector<BYTE> shortPalette = MakeFile(8, false);
    // Offset 46 holds the number of palette entries in use. With two, only black and red count, so
    // the green pixel's index 2 lies past the end.
    Put32(shortPalette, 46, 2);
    HBITMAP hBitmap = platform::gdi::LoadBitmapFromMemory(shortPalette.data(), shortPalette.size(), 0);
    ASSERT_NE(hBitmap, nullptr);
    EXPECT_EQ(PixelsOf(hBitmap, 3, 1)[1], RGB(0, 0, 0));
    DeleteObject(hBitmap);
}

TEST(GdiBitmapFiles, WrittenFilesReadBackTheSame)
{
    // Five pixels of 24 bits take 15 bytes, so the rows need padding. The two marked pixels have
    // unequal channels and sit in opposite corners of a white image, which exposes swapped colours
    // or flipped rows.
    CBitmapCanvas canvas(5, 3);
    SetPixel(canvas.DC(), 0, 0, RGB(1, 2, 3));
    SetPixel(canvas.DC(), 4, 2, RGB(250, 128, 7));
    const std::string strFolder = vantor_test::MakeScratchSubfolder("write");
    for (int nBits : {24, 32}) {
        const std::string strPath = strFolder + "/out" + std::to_string(nBits) + ".bmp";
        ASSERT_TRUE(platform::gdi::SaveBitmapFile(canvas.Bitmap(), strPath.c_str(), nBits));
        HBITMAP hBack = static_cast<HBITMAP>(LoadImageA(nullptr, strPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(hBack, nullptr);
        std::vector<COLORREF> original;
        // Read through the canvas, because its bitmap is still selected there and PixelsOf could
        // not select it into a second DC.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                original.push_back(canvas.At(x, y));
        EXPECT_EQ(PixelsOf(hBack, 5, 3), original) << nBits;
        DeleteObject(hBack);
    }
    const std::string strPng = strFolder + "/shot.png";
    ASSERT_TRUE(platform::gdi::SavePngFile(canvas.Bitmap(), strPng.c_str()));
    std::ifstream png(strPng, std::ios::binary);
    std::vector<char> head(8);
    png.read(head.data(), 8);
    // Compares just the eight signature bytes that open a PNG file; the image data is not decoded.
    EXPECT_EQ(std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_FALSE(platform::gdi::SavePngFile(canvas.Bitmap(), "/no/such/folder/shot.png"));
}
