// The application object through the program's entry: InitInstance, the
// message loop with idle processing and pre-translation, ExitInstance.
#include "FrameworkTest.h"

using namespace mfc_test;

namespace {

class CPreTranslatingWnd : public CLogWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Other messages pass unlogged, so paint or activation traffic cannot disturb the expected
        // log.
        if (pMsg->message != WM_APP)
            return FALSE;
        // Logs 0 for a message to this window itself and otherwise the target child's id, so a
        // message to child 21 gives "pretranslate 21".
        Log("pretranslate " + std::to_string(pMsg->hwnd == m_hWnd ? 0 : ::GetDlgCtrlID(pMsg->hwnd)));
        return pMsg->wParam == 1;   // 1: consumed
    }
};

class CTestApp : public CWinApp {
public:
    // The modes choose how InitInstance ends: TRUE without a window, FALSE, or TRUE with a main
    // window whose loop has to run.
    enum class EMode { NoMainWindow, Fail, Window };
    explicit CTestApp(EMode mode) : CWinApp(NULL), m_mode(mode) {}

    BOOL InitInstance() override
    {
        m_strSeenCmdLine = m_lpCmdLine;
        if (m_mode == EMode::Fail)
            return FALSE;
        if (m_mode == EMode::NoMainWindow)
            return TRUE;
        EXPECT_TRUE(m_wndMain.CreateTopLevel());
        m_pMainWnd = &m_wndMain;
        HWND hChild = MakePlainChild(m_wndMain.m_hWnd, 21);
        // Posted to the child: the main window's PreTranslateMessage sees
        // both, on the way up from the child.
        ::PostMessageA(hChild, WM_APP, 1, 0);
        ::PostMessageA(hChild, WM_APP, 0, 0);
        platform::ui::WhenIdle([this] {
            // The count is saved before the window is destroyed, so idle calls made during
            // shutdown cannot help the test pass.
            m_nIdleCallsBeforeClose = m_nIdleCalls;
            m_wndMain.DestroyWindow();
        });
        return TRUE;
    }
    BOOL OnIdle(LONG lCount) override
    {
        ++m_nIdleCalls;
        return CWinApp::OnIdle(lCount);
    }
    int ExitInstance() override
    {
        ++m_nExits;
        // The 3 shows that the exit code comes from ExitInstance, even though InitInstance failed.
        return m_mode == EMode::Fail ? 3 : CWinApp::ExitInstance();
    }

    EMode m_mode;
    CPreTranslatingWnd m_wndMain;
    CString m_strSeenCmdLine;
    int m_nIdleCalls = 0;
    // Starts at -1, so the check for at least 2 also fails if the closing callback never ran.
    int m_nIdleCallsBeforeClose = -1;
    int m_nExits = 0;
};

using Application = FrameworkTest;

TEST_F(Application, EntryRunsTheOneApplicationObject)
{
    char szCmdLine[] = "-min /x";
    {
        // The inner scope destroys the object before the next one is made; AfxGetApp must be null
        // in between.
        CTestApp app(CTestApp::EMode::NoMainWindow);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxWinMain(GetModuleHandleA(NULL), NULL, szCmdLine, SW_SHOWNORMAL), 0)
            << "TRUE without a main window ends at once";
        EXPECT_STREQ(app.m_strSeenCmdLine, "-min /x");
        EXPECT_EQ(app.m_nExits, 1);
        EXPECT_STREQ(app.m_pszExeName, "platform_mfc_tests");
        EXPECT_STREQ(app.m_pszAppName, "platform_mfc_tests") << "no title string: the file name";
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CTestApp app(CTestApp::EMode::Fail);
        EXPECT_EQ(AfxWinMain(GetModuleHandleA(NULL), NULL, szCmdLine, SW_SHOWNORMAL), 3);
        EXPECT_EQ(app.m_nExits, 1) << "ExitInstance ends a failed start too";
        EXPECT_EQ(app.m_nIdleCalls, 0) << "and no loop ran";
    }
}

TEST_F(Application, TheLoopPreTranslatesIdlesAndEndsWithTheMainWindow)
{
    CTestApp app(CTestApp::EMode::Window);
    char szCmdLine[] = "";
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(NULL), NULL, szCmdLine, SW_SHOWNORMAL), 0);
    // The entries look alike because wParam is not logged. The first message is consumed, the
    // second only observed, and both pass through the parent on their way from child 21.
    const std::vector<std::string> expected{"pretranslate 21", "pretranslate 21"};
    EXPECT_EQ(app.m_wndMain.m_log, expected);
    EXPECT_GE(app.m_nIdleCallsBeforeClose, 2) << "idle processing ran before the queue waited";
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the destroyed main window is forgotten";
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

} // namespace
