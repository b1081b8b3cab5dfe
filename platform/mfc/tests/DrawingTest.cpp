// CDC drawing helpers and GDI wrappers on a memory DC.
#include "FrameworkTest.h"

using namespace mfc_test;

namespace {

struct Drawing : FrameworkTest {
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
        ASSERT_TRUE(bitmap.CreateBitmap(20, 20, 1, 32, NULL));
        // The handle, not the wrapper: the wrapper is temporary.
        hOld = dc.SelectObject(&bitmap)->m_hObject;
        dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
    }
    void TearDown() override
    {
        ::SelectObject(dc.m_hDC, hOld);
        FrameworkTest::TearDown();
    }
    CDC dc;
    CBitmap bitmap;
    HGDIOBJ hOld = NULL;
};

TEST_F(Drawing, Draw3dRectPutsTheCornersOnTheBottomRightEdges)
{
    const COLORREF light = RGB(255, 255, 255);
    const COLORREF dark = RGB(128, 0, 0);
    dc.Draw3dRect(CRect(2, 2, 12, 8), light, dark);
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {2, 2, light},  {10, 2, light}, {2, 6, light},  // top and left edges
        {11, 2, dark},  {2, 7, dark},   {11, 7, dark},  // the far corners belong to the dark edges
        {5, 5, RGB(0, 0, 0)},                           // inside stays
        {12, 5, RGB(0, 0, 0)}, {5, 8, RGB(0, 0, 0)},   // right and bottom are outside
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(dc.GetPixel(probe.x, probe.y), probe.expected) << probe.x << "," << probe.y;
    // FillSolidRect normalises an inverted rectangle.
    dc.FillSolidRect(CRect(18, 18, 15, 15), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(16, 16), RGB(0, 255, 0));
}

TEST_F(Drawing, SelectObjectAnswersTheOldObjectAsATemporaryWrapper)
{
    CBrush brush(RGB(10, 20, 30));
    CBrush* pOldBrush = dc.SelectObject(&brush);
    ASSERT_NE(pOldBrush, nullptr);
    EXPECT_TRUE(pOldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(dc.GetCurrentBrush(), &brush) << "the program's own wrapper for its brush";
    HGDIOBJ hStock = pOldBrush->m_hObject;
    dc.SelectObject(pOldBrush);
    CWnd::DeleteTempMap();
    LOGBRUSH logBrush{};
    EXPECT_NE(GetObjectA(hStock, sizeof logBrush, &logBrush), 0) << "the temporary wrapper did not delete it";

    HBRUSH hBrush = static_cast<HBRUSH>(brush.Detach());
    EXPECT_EQ(brush.m_hObject, nullptr);
    EXPECT_TRUE(::DeleteObject(hBrush)) << "detached: the wrapper left it to us";
}

} // namespace
