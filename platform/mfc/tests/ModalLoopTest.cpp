// The framework's modal loop: PreTranslateMessage of the windows on the
// way up, idle messages, and the end by EndModalLoop or WM_QUIT.
#include "FrameworkTest.h"

using namespace mfc_test;

namespace {

// Logs each WM_APP that passes through PreTranslateMessage and counts the idle calls of the modal
// loop. The log shows the order of steps, m_nKicks how long the idling went on.
class CModalWnd : public CLogWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_APP)
            Log("pretranslate " + std::to_string(::GetDlgCtrlID(pMsg->hwnd)) + (pMsg->wParam ? " eaten" : ""));
        // TRUE ends the message's way here, so wParam 1 never reaches the child's window
        // procedure, while wParam 0 is logged and dispatched.
        return pMsg->message == WM_APP && pMsg->wParam == 1;
    }

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lParam)
    {
        // lParam counts idle calls from 0, so lParam + 1 is the number made: 0, 1, 2 give 3. The
        // maximum survives a count that starts again.
        m_nKicks = std::max<LRESULT>(m_nKicks, lParam + 1);
        return lParam < 2;   // three idle calls, then wait
    }
    DECLARE_MESSAGE_MAP()

public:
    LRESULT m_nKicks = 0;
};

BEGIN_MESSAGE_MAP(CModalWnd, CLogWnd)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

// A control that logs what reaches its window procedure.
class CLoggingChild : public CWnd {
public:
    // Borrowed, not owned. It must be set before the first WM_APP is dispatched, as OnApp uses it
    // unchecked.
    std::vector<std::string>* m_pLog = nullptr;

protected:
    afx_msg LRESULT OnApp(WPARAM wParam, LPARAM)
    {
        m_pLog->push_back("dispatched " + std::to_string(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingChild, CWnd)
    ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

using ModalLoop = FrameworkTest;

TEST_F(ModalLoop, PreTranslatesInputIdlesAndEndsWithItsResult)
{
    CModalWnd modal;
    ASSERT_TRUE(modal.CreateTopLevel());
    CLoggingChild child;
    ASSERT_TRUE(child.SubclassWindow(MakePlainChild(modal.m_hWnd, 33)));
    child.m_pLog = &modal.m_log;
    child.PostMessage(WM_APP, 1);   // eaten by the modal window's PreTranslateMessage
    child.PostMessage(WM_APP, 0);
    // Queued beforehand because RunModalLoop blocks; the 7 comes back as its result.
    platform::ui::WhenIdle([&] { modal.EndModalLoop(7); });

    EXPECT_EQ(modal.RunModalLoop(), 7);
    const std::vector<std::string> expected{"pretranslate 33 eaten", "pretranslate 33", "dispatched 0"};
    EXPECT_EQ(modal.m_log, expected);
    EXPECT_EQ(modal.m_nKicks, 3) << "WM_KICKIDLE until the window says it has had enough";
    EXPECT_FALSE(modal.ContinueModal());
    child.DestroyWindow();
}

TEST_F(ModalLoop, QuitEndsTheLoopAndStaysForTheOuterOne)
{
    CModalWnd modal;
    ASSERT_TRUE(modal.CreateTopLevel());
    platform::ui::WhenIdle([] { PostQuitMessage(5); });
    EXPECT_EQ(modal.RunModalLoop(), -1);
    // Taking WM_QUIT out proves the loop put it back, and leaves none for later loops.
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u) << "the exit code travels on";
}

} // namespace
