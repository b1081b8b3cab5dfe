/*
 * Tests gradient fills, alpha blending and colour-keyed blits through function pointers fetched
 * from msimg32.dll. The fixture loads the module and binds the three entry points before a test
 * body runs, and frees the module afterwards; the tests then draw on small canvases and compare
 * pixels. The last test stands outside the fixture because it needs the module unloaded while it
 * moves the file away.
 */
#include "GdiFixture.h"

#include <platform/path.h>

#include <filesystem>

using gdi_test::CBitmapCanvas;

namespace {

// Entry points come back as FARPROC; going through void* keeps the cast to
// the real signature explicit.
template <typename T>
T Bind(HMODULE hModule, const char* pszName)
{
    // A name that is not exported gives a null pointer, which SetUp asserts against.
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

// The blending module as callers bind it: by name from the system folder.
class BlendingModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hModule = LoadLibraryA("msimg32.dll");
        // A fatal failure in SetUp keeps the test body from running, so the tests can call the
        // pointers without checking them.
        ASSERT_NE(m_hModule, nullptr);
        m_pGradientFill = Bind<PFN_GRADIENTFILL>(m_hModule, "GradientFill");
        m_pAlphaBlend = Bind<PFN_ALPHABLEND>(m_hModule, "AlphaBlend");
        m_pTransparentBlt = Bind<PFN_TRANSPARENTBLT>(m_hModule, "TransparentBlt");
        ASSERT_TRUE(m_pGradientFill && m_pAlphaBlend && m_pTransparentBlt);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, and the handle is null if the load did.
        if (m_hModule)
            FreeLibrary(m_hModule);
    }

    HMODULE m_hModule = nullptr;
    PFN_GRADIENTFILL m_pGradientFill = nullptr;
    PFN_ALPHABLEND m_pAlphaBlend = nullptr;
    PFN_TRANSPARENTBLT m_pTransparentBlt = nullptr;
};

// The vertex channels have 16 bits, so the 8-bit value goes into the high byte: 255 becomes
// 0xFF00.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF cr)
{
    return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(cr) << 8), static_cast<COLOR16>(GetGValue(cr) << 8),
                     static_cast<COLOR16>(GetBValue(cr) << 8), 0};
}

} // namespace

TEST_F(BlendingModule, RectangleGradientsRunFromTheFirstEdgeTowardsTheExcludedOne)
{
    for (ULONG mode : {ULONG(GRADIENT_FILL_RECT_H), ULONG(GRADIENT_FILL_RECT_V)}) {
        CBitmapCanvas canvas(4, 4);
        TRIVERTEX vertices[2] = {Vertex(0, 0, RGB(0, 0, 0)), Vertex(4, 4, RGB(255, 0, 200))};
        GRADIENT_RECT rect{0, 1};
        ASSERT_TRUE(m_pGradientFill(canvas.DC(), vertices, 2, &rect, 1, mode));
        // The colour at step i is the 16-bit end value times i / 4, cut to its high byte: 65280 /
        // 4 = 16320, and 16320 >> 8 = 63. The end colour belongs to the excluded edge at 4, so 255
        // is not reached.
        const BYTE expected[4] = {0, 63, 127, 191};
        for (int i = 0; i < 4; ++i) {
            // Step along the direction of the gradient, at a fixed position across it.
            const COLORREF cr = mode == GRADIENT_FILL_RECT_H ? canvas.At(i, 2) : canvas.At(2, i);
            EXPECT_EQ(GetRValue(cr), expected[i]) << "mode " << mode << " step " << i;
            EXPECT_EQ(GetBValue(cr), (200 * 256 * i / 4) >> 8) << "mode " << mode << " step " << i;
        }
    }
}

TEST_F(BlendingModule, TriangleGradientHitsVertexColoursAndMidpoints)
{
    CBitmapCanvas canvas(9, 9);
    // The long side runs along x + y = 8, so (7, 7) and (8, 8) lie outside and keep the canvas's
    // white.
    TRIVERTEX vertices[3] = {Vertex(0, 0, RGB(255, 0, 0)), Vertex(8, 0, RGB(0, 255, 0)), Vertex(0, 8, RGB(0, 0, 255))};
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    ASSERT_TRUE(m_pGradientFill(canvas.DC(), vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(4, 0), RGB(127, 127, 0)); // half way from red to green (16-bit 0x7F80)
    EXPECT_EQ(canvas.At(0, 4), RGB(127, 0, 127));
    EXPECT_EQ(canvas.At(8, 8), RGB(255, 255, 255)); // outside: untouched
    EXPECT_EQ(canvas.At(7, 7), RGB(255, 255, 255));

    // With three vertices the highest valid index is 2, so the call has to fail.
    GRADIENT_TRIANGLE bad{0, 1, 3};
    EXPECT_FALSE(m_pGradientFill(canvas.DC(), vertices, 3, &bad, 1, GRADIENT_FILL_TRIANGLE));
}

TEST_F(BlendingModule, AlphaBlendWithConstantAndPerPixelAlpha)
{
    // Constant half: red is 255 * 128 / 255 = 128 and the blue beneath keeps 255 * 127 / 255 =
    // 127. Premultiplied half: red is 128 from the source plus 127 of the white, while green and
    // blue get only the 127. Where format is 0 the source's own alpha byte is ignored, which is
    // why it can be zero there.
    struct {
        const char* pszName;
        DWORD dwSourcePixel; // bytes B, G, R, A
        COLORREF crDest;
        BYTE constantAlpha;
        BYTE format;
        COLORREF crExpected;
    } const cases[] = {
        {"constant half", 0x00FF0000, RGB(0, 0, 255), 128, 0, RGB(128, 0, 127)},
        {"constant opaque", 0x00FF0000, RGB(0, 0, 255), 255, 0, RGB(255, 0, 0)},
        {"constant clear", 0x00FF0000, RGB(0, 0, 255), 0, 0, RGB(0, 0, 255)},
        {"premultiplied half", 0x80800000, RGB(255, 255, 255), 255, AC_SRC_ALPHA, RGB(255, 127, 127)},
        {"premultiplied clear", 0x00000000, RGB(10, 20, 30), 255, AC_SRC_ALPHA, RGB(10, 20, 30)},
        {"premultiplied opaque, half constant", 0xFF00FF00, RGB(0, 0, 0), 128, AC_SRC_ALPHA, RGB(0, 128, 0)},
    };
    for (const auto& c : cases) {
        CBitmapCanvas dest(2, 2, 32, c.crDest);
        CBitmapCanvas source(1, 1);
        // Writes the raw pixel, alpha byte included, which a COLORREF passed to SetPixel could not
        // carry.
        SetBitmapBits(source.Bitmap(), 4, &c.dwSourcePixel);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constantAlpha, c.format};
        // One source pixel is stretched over 2 x 2, and the check reads the far corner.
        ASSERT_TRUE(m_pAlphaBlend(dest.DC(), 0, 0, 2, 2, source.DC(), 0, 0, 1, 1, blend)) << c.pszName;
        EXPECT_EQ(dest.At(1, 1), c.crExpected) << c.pszName;
    }
}

TEST_F(BlendingModule, AlphaBlendRefusesSourcesBeyondTheBitmap)
{
    CBitmapCanvas dest(2, 2);
    CBitmapCanvas source(2, 2);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
    // Columns 1 and 2 are asked for, but the source has only 0 and 1.
    EXPECT_FALSE(m_pAlphaBlend(dest.DC(), 0, 0, 2, 2, source.DC(), 1, 0, 2, 2, blend));
    // A negative destination width is refused, not taken as mirroring.
    EXPECT_FALSE(m_pAlphaBlend(dest.DC(), 0, 0, -2, 2, source.DC(), 0, 0, 2, 2, blend));
    CBitmapCanvas mono(2, 2, 1);
    const BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Per-pixel alpha needs a 32-bit source, and this one has a single bit.
    EXPECT_FALSE(m_pAlphaBlend(dest.DC(), 0, 0, 2, 2, mono.DC(), 0, 0, 2, 2, perPixel));
}

TEST_F(BlendingModule, TransparentBltSkipsTheKeyAndStretches)
{
    const COLORREF KEY = RGB(255, 0, 255);
    CBitmapCanvas source(2, 1, 32, KEY);
    SetPixel(source.DC(), 1, 0, RGB(1, 2, 3));
    CBitmapCanvas dest(4, 2, 32, RGB(9, 9, 9));
    ASSERT_TRUE(m_pTransparentBlt(dest.DC(), 0, 0, 4, 2, source.DC(), 0, 0, 2, 1, KEY));
    // Each source pixel covers 2 x 2: the left one is the key and leaves the destination alone,
    // the right one is copied.
    EXPECT_EQ(dest.Picture(RGB(1, 2, 3)), "..##|..##");
    EXPECT_EQ(dest.At(0, 0), RGB(9, 9, 9));
}

TEST(BlendingModuleAbsence, RemovingTheModuleFromTheSystemFolderMakesItUnloadable)
{
    char szSystem[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(szSystem, sizeof(szSystem)), 0u);
    const std::filesystem::path link = std::filesystem::path(platform::path::ToHost(szSystem)) / "msimg32.dll";
    ASSERT_TRUE(std::filesystem::exists(link));
    HMODULE hLoaded = GetModuleHandleA("msimg32.dll");
    // A module already in memory could satisfy LoadLibraryA without a look at the folder, so the
    // test would prove nothing.
    if (hLoaded)
        GTEST_SKIP() << "module still loaded by another test";
    std::filesystem::rename(link, link.string() + ".away");
    // A non-fatal check on purpose: if it fails, the test still goes on to put the file back,
    // which later loads depend on.
    EXPECT_EQ(LoadLibraryA("msimg32.dll"), nullptr);
    std::filesystem::rename(link.string() + ".away", link);
    HMODULE hModule = LoadLibraryA("msimg32.dll");
    EXPECT_NE(hModule, nullptr);
    FreeLibrary(hModule);
}
