// DDX_Control binds dialog items to control objects through UpdateData.
#include "FrameworkTest.h"

using namespace mfc_test;

namespace {

const int ID_BOUND = 10;
const int ID_TEXT = 11;
const int ID_MISSING = 12;

class CBoundControl : public CWnd {
public:
    int m_nClicks = 0;

protected:
    afx_msg void OnClicked() { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};

// The plain reflect macro, without _EX, consumes the notification: the form's own map is not
// consulted after OnClicked.
BEGIN_MESSAGE_MAP(CBoundControl, CWnd)
    ON_CONTROL_REFLECT(0, OnClicked)
END_MESSAGE_MAP()

class CFormWnd : public CLogWnd {
public:
    CBoundControl m_bound;
    CString m_strText;
    BOOL m_bAskMissing = FALSE;
    int m_nParentClicks = 0;

protected:
    // Runs for both directions: UpdateData(FALSE) copies m_strText to the item, UpdateData(TRUE)
    // copies the item's text back. ID_TEXT has no control object of its own, as DDX_Text finds the
    // window by its id. That child must exist before the call, since GetDlgItem's answer is
    // dereferenced.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, ID_BOUND, m_bound);
        DDX_Text(pDX, ID_TEXT, m_strText);
        // A notification while the exchange runs is not routed.
        ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(ID_TEXT, 0), reinterpret_cast<LPARAM>(GetDlgItem(ID_TEXT)->m_hWnd));
        // Placed last, so the two existing items have been exchanged by the time this one fails.
        if (m_bAskMissing)
            DDX_Control(pDX, ID_MISSING, m_other);
    }
    afx_msg void OnTextClicked() { ++m_nParentClicks; }
    DECLARE_MESSAGE_MAP()

private:
    CWnd m_other;
};

BEGIN_MESSAGE_MAP(CFormWnd, CLogWnd)
    ON_CONTROL(0, ID_TEXT, OnTextClicked)
END_MESSAGE_MAP()

using DataExchange = FrameworkTest;

TEST_F(DataExchange, ControlsAreBoundOnceAndTextGoesBothWays)
{
    CFormWnd form;
    ASSERT_TRUE(form.CreateTopLevel());
    // Both children are made before the first UpdateData, which looks them up by id.
    HWND hBound = MakePlainChild(form.m_hWnd, ID_BOUND);
    HWND hText = MakePlainChild(form.m_hWnd, ID_TEXT);
    form.m_strText = "first";

    ASSERT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(form.m_bound.m_hWnd, hBound);
    EXPECT_EQ(CWnd::FromHandlePermanent(hBound), &form.m_bound);
    char szText[16] = {};
    GetWindowTextA(hText, szText, sizeof szText);
    EXPECT_STREQ(szText, "first");
    EXPECT_EQ(form.m_nParentClicks, 0) << "the exchange's own notification was not routed";

    // The bound object now answers the item's reflected notifications.
    ::SendMessageA(form.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_BOUND, 0), reinterpret_cast<LPARAM>(hBound));
    // The message was sent to the form, yet the count rises in m_bound: the form finds the object
    // through the control's handle in lParam and reflects to it.
    EXPECT_EQ(form.m_bound.m_nClicks, 1);
    ::SendMessageA(form.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_TEXT, 0), reinterpret_cast<LPARAM>(hText));
    EXPECT_EQ(form.m_nParentClicks, 1) << "outside the exchange notifications are routed again";

    // Changes the window behind the form's back: m_strText still holds "first" until
    // UpdateData(TRUE) reads "typed".
    SetWindowTextA(hText, "typed");
    ASSERT_TRUE(form.UpdateData(TRUE)) << "a second pass leaves the binding as it is";
    EXPECT_STREQ(form.m_strText, "typed");

    // The same form with the same good items now fails solely because ID 12 was never created.
    form.m_bAskMissing = TRUE;
    EXPECT_FALSE(form.UpdateData(TRUE)) << "an item that does not exist fails the exchange";
    form.m_bound.DestroyWindow();
    form.DestroyWindow();
}

} // namespace
