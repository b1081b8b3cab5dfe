// The common-control wrappers over the real controls, with the parent
// offering their scroll messages and notifications to them first.
#include "FrameworkTest.h"

#include <afxcmn.h>
#include <platform/clock.h>

using namespace mfc_test;

namespace {

const int ID_SLIDER = 501;
const int ID_TABS = 502;

// Records the scroll codes reflected to it. A trackbar sends WM_HSCROLL to its parent, so m_codes
// fills when the parent hands the message back.
class CCountingSlider : public CSliderCtrl {
public:
    std::vector<UINT> m_codes;

protected:
    afx_msg void HScroll(UINT nSBCode, UINT) { m_codes.push_back(nSBCode); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingSlider, CSliderCtrl)
    ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

class CVetoTabs : public CTabCtrl {
public:
    std::vector<std::string>* m_pLog = nullptr;

protected:
    // Logs the tab that is still current, since this notification comes before the change. The
    // zero in *pResult allows the change, and returning FALSE lets the parent's map run and
    // overwrite that answer.
    afx_msg BOOL OnSelChanging(NMHDR*, LRESULT* pResult)
    {
        m_pLog->push_back("tabs changing from " + std::to_string(GetCurSel()));
        *pResult = 0;
        return FALSE;   // the page owner decides too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CVetoTabs, CTabCtrl)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
END_MESSAGE_MAP()

class CControlParent : public CLogWnd {
public:
    BOOL m_bRefuse = FALSE;

protected:
    // The base call is what offers the message to the slider. Without it the parent would still
    // log, but CCountingSlider::m_codes would stay empty.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        Log("parent hscroll");
        CLogWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    }
    // Runs after the child's handler and replaces its result: FALSE lets the selection move, TRUE
    // keeps the current tab.
    afx_msg void OnTabChanging(NMHDR*, LRESULT* pResult)
    {
        Log("parent changing");
        *pResult = m_bRefuse;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlParent, CLogWnd)
    ON_WM_HSCROLL()
    ON_NOTIFY(TCN_SELCHANGING, ID_TABS, OnTabChanging)
END_MESSAGE_MAP()

struct Controls : FrameworkTest {
    void SetUp() override
    {
        FrameworkTest::SetUp();
        platform::clock::UseVirtual(10'000'000);
        // The slider and tab window classes must be registered before a test creates the controls.
        InitCommonControls();
        ASSERT_TRUE(parent.CreateTopLevel());
    }
    CControlParent parent;
};

TEST_F(Controls, SliderWrapperAndReflectedScrolling)
{
    CCountingSlider slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(10, 10, 210, 40), &parent, ID_SLIDER));
    EXPECT_EQ(CWnd::FromHandlePermanent(slider.m_hWnd), &slider);
    slider.SetRange(0, 450);
    slider.SetPageSize(30);
    slider.SetLineSize(5);
    slider.SetPos(200);
    int nMin = -1;
    int nMax = -1;
    slider.GetRange(nMin, nMax);
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 450);
    EXPECT_EQ(slider.GetPageSize(), 30);

    slider.SetFocus();
    // One Right key moves by the line size: 200 + 5 = 205, within the range 0 to 450. The trackbar
    // reports it as TB_LINEDOWN.
    platform::ui::PressKey(VK_RIGHT);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(slider.GetPos(), 205);
    ASSERT_FALSE(slider.m_codes.empty()) << "the parent offered the scroll message to the slider";
    EXPECT_EQ(slider.m_codes.front(), static_cast<UINT>(TB_LINEDOWN));
    EXPECT_FALSE(parent.m_log.empty());
    slider.DestroyWindow();
}

TEST_F(Controls, TabNotificationsGoToTheControlThenItsParent)
{
    CVetoTabs tabs;
    // Child and parent write into one log, so the order of their entries shows who was asked
    // first. It has to be set before the first selection change, because the handler uses the
    // pointer unchecked.
    tabs.m_pLog = &parent.m_log;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 60, 310, 200), &parent, ID_TABS));
    EXPECT_EQ(tabs.InsertItem(0, "Mixer"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "Surround"), 1);
    char szText[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = sizeof szText;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ(szText, "Surround");

    CRect rcTab;
    ASSERT_TRUE(tabs.GetItemRect(1, &rcTab));
    // GetItemRect answers in the tab control's client coordinates, while the click needs a screen
    // point.
    platform::ui::Click(platform::ui::ClientToScreenPoint(tabs.m_hWnd, rcTab.CenterPoint()));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    const std::vector<std::string> expected{"tabs changing from 0", "parent changing"};
    EXPECT_EQ(parent.m_log, expected);

    parent.m_log.clear();
    // Tab 1 is current now, so clicking tab 0 asks to leave it. The child writes 0 and passes on,
    // the parent then writes TRUE, and the selection stays at 1.
    parent.m_bRefuse = TRUE;
    ASSERT_TRUE(tabs.GetItemRect(0, &rcTab));
    platform::ui::Click(platform::ui::ClientToScreenPoint(tabs.m_hWnd, rcTab.CenterPoint()));
    EXPECT_EQ(tabs.GetCurSel(), 1) << "the parent's answer (TRUE: stay) came through";
    tabs.DestroyWindow();
}

} // namespace
