// CDialog: a modal dialog from a template in memory, bound and filled by
// OnInitDialog, run by the framework's modal loop, ended by its keys.
#include "FrameworkTest.h"

#include <platform/clock.h>

using namespace mfc_test;

namespace {

// Must equal kTemplateEditId, the id the template gives its edit field. Otherwise the exchange
// would look for an item the dialog does not have.
const int ID_NAME = 100;

class CColouredEdit : public CEdit {
public:
    int m_nColours = 0;

protected:
    afx_msg HBRUSH CtlColor(CDC*, UINT)
    {
        // Counts each request for colours. The stock brush belongs to the system, so nobody has to
        // delete it.
        ++m_nColours;
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CNameDialog : public CDialog {
public:
    // Members are constructed before this body runs, so the template bytes are complete when Get()
    // is called. The dialog keeps only a pointer to them until DoModal, which is why the template
    // is a member and not a local.
    explicit CNameDialog(CWnd* pParent) : CDialog() { InitModalIndirect(m_template.Get(), pParent); }

    CColouredEdit m_edit;
    CString m_strName = "hello";
    std::vector<UINT> m_keysSeen;
    BOOL m_bInitialised = FALSE;

    // The base version runs the exchange that binds m_edit and shows m_strName, so its call must
    // stay.
    BOOL OnInitDialog() override
    {
        m_bInitialised = TRUE;
        return CDialog::OnInitDialog();
    }
    // Sees the keys before they are dispatched. The base call must follow, because it turns Return
    // and Escape into the dialog's OK and Cancel.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            m_keysSeen.push_back(static_cast<UINT>(pMsg->wParam));
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    // One item takes part twice: first its window is bound to m_edit, then its text is exchanged
    // with m_strName.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, ID_NAME, m_edit);
        DDX_Text(pDX, ID_NAME, m_strName);
    }

private:
    COneEditTemplate m_template;
};

struct Dialogs : FrameworkTest {
    void SetUp() override
    {
        FrameworkTest::SetUp();
        platform::clock::UseVirtual(10'000'000);
        ASSERT_TRUE(owner.CreateTopLevel());
    }
    CLogWnd owner;
};

TEST_F(Dialogs, DoModalBindsTheItemsAndOkReadsThemBack)
{
    CNameDialog dialog(&owner);
    bool bOwnerDisabled = false;
    CString strShown;
    // Queued ahead of DoModal, which blocks until Return is pressed. The shown text is copied
    // before typing starts, so it proves what the dialog displayed at first.
    platform::ui::WhenIdle([&] {
        bOwnerDisabled = !owner.IsWindowEnabled();
        dialog.m_edit.GetWindowText(strShown);
        platform::ui::ClickWindow(dialog.m_edit.m_hWnd);
        // Moves the caret behind the existing text, so typing appends: "hello" becomes "hello
        // world".
        platform::ui::PressKey(VK_END);
        platform::ui::Type(" world");
        platform::ui::PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_bInitialised);
    EXPECT_TRUE(bOwnerDisabled) << "the owner waits while the dialog runs";
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_STREQ(strShown, "hello") << "OnInitDialog filled the item";
    EXPECT_STREQ(dialog.m_strName, "hello world") << "OnOK read it back";
    EXPECT_GT(dialog.m_edit.m_nColours, 0) << "the bound edit answered its reflected WM_CTLCOLOREDIT";
    EXPECT_NE(std::find(dialog.m_keysSeen.begin(), dialog.m_keysSeen.end(), VK_RETURN), dialog.m_keysSeen.end())
        << "the modal loop let the dialog pre-translate its keys";
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "DoModal destroys the window";
    EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr) << "and its bound items with it";
}

TEST_F(Dialogs, EscapeCancelsWithoutReadingTheItems)
{
    CNameDialog dialog(&owner);
    // Types into the item so that its text differs from m_strName. Cancel ends the dialog without
    // UpdateData(TRUE), so the string is still "hello" afterwards.
    platform::ui::WhenIdle([&] {
        platform::ui::ClickWindow(dialog.m_edit.m_hWnd);
        platform::ui::Type("x");
        platform::ui::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(dialog.m_strName, "hello");
    // Default-constructed, with no InitModalIndirect call, so DoModal has nothing to build a
    // window from.
    CDialog noTemplate;
    EXPECT_EQ(noTemplate.DoModal(), -1) << "no template: no dialog";
}

} // namespace
