// CPropertySheet and CPropertyPage over the common controls' sheet: the
// framework's modal loop, page activation and the sheet's own keys.
#include "FrameworkTest.h"

#include <afxdlgs.h>
#include <platform/clock.h>

using namespace mfc_test;

namespace {

// A page that logs activation, deactivation and apply before passing them to the base class, so
// the log gives their order across pages.
class CLoggedPage : public CPropertyPage {
public:
    CLoggedPage(const char* pszName, std::vector<std::string>* pLog) : m_strName(pszName), m_pLog(pLog)
    {
        // The flags make the sheet take the dialog from the template in memory and the tab text
        // from pszTitle instead of from resources.
        m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
        m_psp.pResource = m_template.Get();
        // Points into m_strName, which therefore must stay unchanged while the page is in use.
        m_psp.pszTitle = m_strName;
    }
    BOOL OnSetActive() override
    {
        m_pLog->push_back(std::string(m_strName) + " set active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_pLog->push_back(std::string(m_strName) + " kill active");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        m_pLog->push_back(std::string(m_strName) + " apply");
        return CPropertyPage::OnApply();
    }

private:
    CString m_strName;
    std::vector<std::string>* m_pLog;
    // Initialized before the constructor body takes its address through Get, and kept as a member
    // so that it lives as long as the page.
    COneEditTemplate m_template{WS_CHILD | DS_CONTROL};
};

struct Sheets : FrameworkTest {
    void SetUp() override
    {
        FrameworkTest::SetUp();
        platform::clock::UseVirtual(10'000'000);
        InitCommonControls();
    }
    std::vector<std::string> log;
};

TEST_F(Sheets, DoModalRunsThePagesAndEndsWhenTheSheetCloses)
{
    CPropertySheet sheet("Sheet");
    CLoggedPage first("first", &log);
    CLoggedPage second("second", &log);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    sheet.EnableStackedTabs(FALSE);
    bool bFirstActive = false;
    bool bSecondActive = false;
    bool bSingleLine = false;
    // Queued before DoModal, which blocks until the sheet closes. The state is captured in flags
    // because the windows are gone by the time DoModal returns.
    platform::ui::WhenIdle([&] {
        bFirstActive = sheet.GetActivePage() == &first && first.m_hWnd;
        bSingleLine = sheet.GetTabControl() && !(sheet.GetTabControl()->GetStyle() & TCS_MULTILINE);
        // Ctrl+Tab is the sheet's key: PSM_ISDIALOGMESSAGE in PreTranslateMessage.
        platform::ui::KeyDown(VK_CONTROL);
        platform::ui::PressKey(VK_TAB);
        platform::ui::KeyUp(VK_CONTROL);
        // A second idle step lets the key presses be processed first; the index read at once could
        // still be the old one.
        platform::ui::WhenIdle([&] {
            bSecondActive = sheet.GetActiveIndex() == 1;
            platform::ui::PressKey(VK_RETURN);   // OK
        });
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(bFirstActive);
    EXPECT_TRUE(bSingleLine) << "EnableStackedTabs(FALSE)";
    EXPECT_TRUE(bSecondActive) << "Ctrl+Tab went to the next page";
    // Changing pages kills the old page before the new one is activated. OK then kills the active
    // page and applies both in page order.
    const std::vector<std::string> expected{"first set active", "first kill active", "second set active",
                                            "second kill active", "first apply", "second apply"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(first.m_hWnd, nullptr);
}

TEST_F(Sheets, SetActivePageBeforeTheSheetExistsChoosesTheStartPage)
{
    CPropertySheet sheet("Sheet", NULL, 0);
    CLoggedPage first("first", &log);
    CLoggedPage second("second", &log);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Overrides the start index 0 given to the constructor.
    EXPECT_TRUE(sheet.SetActivePage(1));
    // Two pages have indices 0 and 1, so 2 is refused and the earlier choice of 1 stands, as the
    // log's first entry shows.
    EXPECT_FALSE(sheet.SetActivePage(2));
    platform::ui::WhenIdle([&] { platform::ui::PressKey(VK_ESCAPE); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log.front(), "second set active");
}

} // namespace
