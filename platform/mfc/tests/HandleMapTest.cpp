// Handle maps, subclassing and the walks over descendants.
#include "FrameworkTest.h"

using namespace mfc_test;

namespace {

// Counts the calls that reach it, so a test can tell whether, and how often, the framework routed
// something through the object.
class CSeenWnd : public CWnd {
public:
    int m_nPreSubclass = 0;
    std::vector<WPARAM> m_displayDepths;
    int m_nCreates = 0;
    BOOL m_bDeleteAtEnd = FALSE;
    static int s_nDeleted;

protected:
    void PreSubclassWindow() override { ++m_nPreSubclass; }
    // The last call a window object gets, after its handle is gone. With m_bDeleteAtEnd set the
    // object must come from new, and nothing may touch a member after delete this, hence the
    // static counter.
    void PostNcDestroy() override
    {
        if (m_bDeleteAtEnd) {
            ++s_nDeleted;
            delete this;
        }
    }
    // Notes the colour depth from wParam, then calls the base, which passes the change on to the
    // descendants of a top-level window.
    afx_msg LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam)
    {
        m_displayDepths.push_back(wParam);
        return CWnd::OnDisplayChange(wParam, lParam);
    }
    // The base result must be returned, since -1 from WM_CREATE would abort the creation.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        ++m_nCreates;
        return CWnd::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};
int CSeenWnd::s_nDeleted = 0;

BEGIN_MESSAGE_MAP(CSeenWnd, CWnd)
    ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
    ON_WM_CREATE()
END_MESSAGE_MAP()

using HandleMaps = FrameworkTest;

// A handler that asks for a temporary object and then lets idle clean-up
// run (as a modal loop it started would): the object must stay valid.
class CHoldingWnd : public CLogWnd {
public:
    HWND m_hOther = NULL;
    BOOL m_bKept = FALSE;

protected:
    afx_msg LRESULT OnHold(WPARAM, LPARAM)
    {
        CWnd* pTemporary = CWnd::FromHandle(m_hOther);
        CWnd::DeleteTempMap();
        // Checks two things: the object can still be read and holds its handle, and the map still
        // gives the same object for that handle. A freed and rebuilt wrapper would break the
        // second.
        m_bKept = pTemporary->m_hWnd == m_hOther && CWnd::FromHandle(m_hOther) == pTemporary;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHoldingWnd, CLogWnd)
    ON_MESSAGE(WM_APP, OnHold)
END_MESSAGE_MAP()

TEST_F(HandleMaps, ADispatchedMessageHoldsTheTemporaryObjects)
{
    CHoldingWnd top;
    ASSERT_TRUE(top.CreateTopLevel());
    // A plain child without an object, so FromHandle in OnHold has to make a temporary one.
    top.m_hOther = MakePlainChild(top.m_hWnd, 9);
    top.SendMessage(WM_APP);
    EXPECT_TRUE(top.m_bKept);
}

TEST_F(HandleMaps, TemporaryObjectsLastUntilIdleAndPermanentOnesStay)
{
    CLogWnd top;
    ASSERT_TRUE(top.CreateTopLevel());
    HWND hPlain = MakePlainChild(top.m_hWnd, 5);
    EXPECT_EQ(CWnd::FromHandle(top.m_hWnd), &top) << "the permanent object";
    CWnd* pTemporary = CWnd::FromHandle(hPlain);
    ASSERT_NE(pTemporary, nullptr);
    // FromHandlePermanent only looks up. Unlike FromHandle it makes nothing, so a window with just
    // a temporary object gives null.
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hPlain), pTemporary) << "one temporary object per handle until idle";
    EXPECT_EQ(top.GetDlgItem(5), pTemporary);

    // GDI wrappers are temporary too, of their object's kind.
    HBITMAP hBitmap = CreateBitmap(4, 4, 1, 32, NULL);
    // The wrapper's class is chosen from the handle's object type, so even the general CGdiObject
    // call gives a CBitmap here.
    CGdiObject* pBitmap = CGdiObject::FromHandle(hBitmap);
    EXPECT_TRUE(pBitmap->IsKindOf(RUNTIME_CLASS(CBitmap)));
    EXPECT_EQ(CBitmap::FromHandle(hBitmap), pBitmap);

    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(hPlain)) << "freeing a temporary object leaves its window";
    EXPECT_EQ(CWnd::FromHandlePermanent(top.m_hWnd), &top) << "permanent objects stay";
    BITMAP info{};
    EXPECT_NE(GetObjectA(hBitmap, sizeof info, &info), 0) << "and its GDI object";
    // Neither wrapper owned the bitmap, so the test that created it also deletes it.
    DeleteObject(hBitmap);

    // Attaching makes the handle name the new object from then on.
    CWnd* pAgain = CWnd::FromHandle(hPlain);
    // A temporary object for hPlain exists at this point. After Attach the permanent map answers
    // first, so FromHandle gives wndOwn instead of pAgain.
    CWnd wndOwn;
    ASSERT_TRUE(wndOwn.Attach(hPlain));
    EXPECT_EQ(CWnd::FromHandle(hPlain), &wndOwn);
    EXPECT_NE(pAgain, &wndOwn);
    EXPECT_FALSE(CWnd().Attach(hPlain)) << "one permanent object per window";
    // Detached before wndOwn goes out of scope, as its destructor would otherwise destroy the
    // window. The plain child then remains with its parent.
    EXPECT_EQ(wndOwn.Detach(), hPlain);
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
}

TEST_F(HandleMaps, SubclassingRoutesMessagesAndDestroyingDetaches)
{
    CLogWnd top;
    ASSERT_TRUE(top.CreateTopLevel());
    MakePlainChild(top.m_hWnd, 7);
    // On the heap because PostNcDestroy deletes it. The pointer is dead once top is destroyed, so
    // the later check reads the static counter.
    CSeenWnd* pChild = new CSeenWnd;
    pChild->m_bDeleteAtEnd = TRUE;
    ASSERT_TRUE(pChild->SubclassDlgItem(7, &top));
    EXPECT_EQ(pChild->m_nPreSubclass, 1);
    EXPECT_FALSE(CWnd().SubclassDlgItem(8, &top)) << "no such item";
    // The original procedure still answers what the object does not map.
    pChild->SetWindowText("kept");
    CString strText;
    pChild->GetWindowText(strText);
    EXPECT_STREQ(strText, "kept");

    CSeenWnd::s_nDeleted = 0;
    // Destroying the parent destroys its child windows too. The child's own final message leads to
    // PostNcDestroy, so no separate call for pChild is needed.
    top.DestroyWindow();
    EXPECT_EQ(CSeenWnd::s_nDeleted, 1) << "PostNcDestroy ran after the window went";

    // A window the object creates itself gets its WM_CREATE through it.
    CSeenWnd created;
    ASSERT_TRUE(created.CreateEx(0, NULL, "made", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    EXPECT_EQ(created.m_nCreates, 1);
    // The hook runs once for a window the object creates, just as it did for the subclassed one.
    EXPECT_EQ(created.m_nPreSubclass, 1);
    HWND hCreated = created.m_hWnd;
    {
        CSeenWnd scoped;
        ASSERT_TRUE(scoped.CreateEx(0, NULL, "scoped", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
        // Takes the handle out of the block, since the object is gone when the check runs.
        hCreated = scoped.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hCreated)) << "destroying the object destroys its window";
}

TEST_F(HandleMaps, DisplayChangeReachesEveryPermanentDescendant)
{
    CSeenWnd top;
    ASSERT_TRUE(top.CreateEx(0, NULL, "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL));
    // The tree: top holds the group (1) and sibling (4), and the group holds a bare child (2) and
    // control (3). Only top, control and sibling have permanent objects.
    HWND hGroup = MakePlainChild(top.m_hWnd, 1, RECT{0, 0, 200, 150});
    MakePlainChild(hGroup, 2);   // no object: nothing to reach
    CSeenWnd control;
    ASSERT_TRUE(control.SubclassWindow(MakePlainChild(hGroup, 3)));
    CSeenWnd sibling;
    ASSERT_TRUE(sibling.SubclassWindow(MakePlainChild(top.m_hWnd, 4)));

    ::SendMessageA(top.m_hWnd, WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768));
    EXPECT_EQ(top.m_displayDepths, std::vector<WPARAM>{16});
    EXPECT_EQ(control.m_displayDepths, std::vector<WPARAM>{16}) << "a grandchild, through a window without object";
    EXPECT_EQ(sibling.m_displayDepths, std::vector<WPARAM>{16}) << "and only once: children do not pass it on";

    // The same walk finds descendants by id, permanent ones only if asked.
    EXPECT_EQ(top.GetDescendantWindow(3, TRUE), &control);
    // Window 2 exists but has no object, so the permanent-only search gives null. With FALSE the
    // same search makes a temporary wrapper for it.
    EXPECT_EQ(top.GetDescendantWindow(2, TRUE), nullptr);
    ASSERT_NE(top.GetDescendantWindow(2, FALSE), nullptr);
    EXPECT_EQ(top.GetDescendantWindow(2, FALSE)->GetParent()->m_hWnd, hGroup);
    control.DestroyWindow();
    sibling.DestroyWindow();
    top.DestroyWindow();
}

TEST_F(HandleMaps, PaintDcWithoutAWindowThrowsTheResourceException)
{
    CWnd gone;
    // A made-up handle with no window behind it, so BeginPaint fails inside the CPaintDC
    // constructor.
    gone.m_hWnd = reinterpret_cast<HWND>(0x7777);
    bool thrown = false;
    try {
        CPaintDC dc(&gone);
    } catch (CResourceException* pException) {
        thrown = true;
        // Framework exceptions are caught by pointer and released through Delete, which knows
        // whether the object was allocated.
        pException->Delete();
    }
    // The handle was never a window of this object, so it is cleared before the CWnd destructor
    // could try to destroy it.
    gone.m_hWnd = NULL;
    EXPECT_TRUE(thrown);
}

} // namespace
