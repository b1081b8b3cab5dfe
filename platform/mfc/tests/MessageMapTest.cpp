// Message maps: window messages, commands with ranges, notifications, and
// reflection to the child first with the _EX pass-on.
#include "FrameworkTest.h"

using namespace mfc_test;

namespace {

const int ID_ACTION = 300;
const int ID_FIRST = 310;
const int ID_LAST = 314;
const int ID_CHILD = 400;
const UINT CODE_CLICK = 0;        // BN_CLICKED
const UINT CODE_DBLCLK = 5;       // BN_DOUBLECLICKED
const UINT NOTIFY_CHANGING = static_cast<UINT>(-552);   // TCN_SELCHANGING
const UINT WM_PRIVATE = WM_USER + 7;

// Holds handlers that CParent does not map. A lookup starts in the derived map and climbs to this
// one, which is how ID_ACTION and WM_TIMER sent to a CParent arrive here.
class CBaseParent : public CLogWnd {
protected:
    afx_msg void OnAction() { Log("base action"); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { Log("timer " + std::to_string(nIDEvent)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseParent, CLogWnd)
    ON_COMMAND(ID_ACTION, OnAction)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CParent : public CBaseParent {
public:
protected:
    // One handler serves the ids 310 to 314, both ends included, and gets the sender's id to tell
    // them apart.
    afx_msg void OnRange(UINT nID) { Log("range " + std::to_string(nID)); }
    afx_msg void OnChildClick() { Log("parent click"); }
    // Adds to the result instead of setting it, so the answer shows whether the child ran before:
    // its 1 becomes 11.
    afx_msg void OnChildChanging(NMHDR* pNMHDR, LRESULT* pResult)
    {
        Log("parent changing " + std::to_string(pNMHDR->idFrom));
        *pResult += 10;
    }
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        Log("private");
        return static_cast<LRESULT>(wParam + lParam);
    }
    // The base call asks the child for a brush, and answers with the default processing when the
    // child gives null. So the child's log entry comes before the parent's.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        HBRUSH hChild = CBaseParent::OnCtlColor(pDC, pWnd, nCtlColor);   // reflects first
        Log("parent ctlcolor " + std::to_string(nCtlColor));
        return hChild;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParent, CBaseParent)
    ON_CONTROL_RANGE(CODE_CLICK, ID_FIRST, ID_LAST, OnRange)
    ON_CONTROL(CODE_CLICK, ID_CHILD, OnChildClick)
    ON_CONTROL(CODE_DBLCLK, ID_CHILD, OnChildClick)
    ON_NOTIFY(NOTIFY_CHANGING, ID_CHILD, OnChildChanging)
    ON_MESSAGE(WM_PRIVATE, OnPrivate)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The control side: click reflected for good, double click reflected with
// pass-on, the notification reflected with a switchable answer.
class CReflectingChild : public CWnd {
public:
    std::vector<std::string>* m_pLog = nullptr;
    BOOL m_bConsumeNotify = FALSE;
    // NULL means the child declines to choose a brush.
    HBRUSH m_hBrush = NULL;

protected:
    afx_msg void OnClicked() { m_pLog->push_back("child click"); }
    afx_msg BOOL OnDoubleClicked()
    {
        m_pLog->push_back("child dblclk");
        return FALSE;
    }
    // Sets the result in both cases; m_bConsumeNotify only decides whether the parent's map runs
    // afterwards.
    afx_msg BOOL OnChanging(NMHDR*, LRESULT* pResult)
    {
        m_pLog->push_back("child changing");
        *pResult = 1;
        return m_bConsumeNotify;
    }
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        m_pLog->push_back("child ctlcolor " + std::to_string(nCtlColor));
        return m_hBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
    ON_CONTROL_REFLECT(CODE_CLICK, OnClicked)
    ON_CONTROL_REFLECT_EX(CODE_DBLCLK, OnDoubleClicked)
    ON_NOTIFY_REFLECT_EX(NOTIFY_CHANGING, OnChanging)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

struct MessageMaps : FrameworkTest {
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ASSERT_TRUE(parent.CreateTopLevel());
        hChild = MakePlainChild(parent.m_hWnd, ID_CHILD);
        ASSERT_TRUE(child.SubclassWindow(hChild));
        // The child's handlers use this pointer unchecked, so it is set before a test sends
        // anything. Sharing the parent's log keeps both sides in one sequence.
        child.m_pLog = &parent.m_log;
    }
    // The windows go while both objects are still whole, the child first, and before the base
    // class resets the desktop.
    void TearDown() override
    {
        child.DestroyWindow();
        parent.DestroyWindow();
        FrameworkTest::TearDown();
    }
    // Packs the id into the low word and the code into the high word of wParam. The window in
    // lParam decides who is offered the reflection; NULL means no control sent it.
    LRESULT Command(int nID, UINT nCode, HWND hFrom)
    {
        return ::SendMessageA(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(nID, nCode), reinterpret_cast<LPARAM>(hFrom));
    }
    // The header may live on the stack because SendMessage returns only after the handlers have
    // finished with it.
    LRESULT Notify(UINT nCode)
    {
        NMHDR header{hChild, ID_CHILD, nCode};
        return ::SendMessageA(parent.m_hWnd, WM_NOTIFY, ID_CHILD, reinterpret_cast<LPARAM>(&header));
    }
    CParent parent;
    CReflectingChild child;
    HWND hChild = NULL;
};

TEST_F(MessageMaps, CommandsRangesAndWindowMessagesReachTheirHandlers)
{
    // Has id 312, inside the range, but no framework object, so there is nobody to reflect to and
    // the parent's map decides alone.
    HWND hOther = MakePlainChild(parent.m_hWnd, ID_FIRST + 2);
    EXPECT_EQ(Command(ID_ACTION, 1, NULL), 1) << "an accelerator's command, from the base class's map";
    Command(ID_FIRST + 2, CODE_CLICK, hOther);
    // The id in the message is 315, one past the end, although the handle is that of window 312:
    // the range test goes by wParam.
    Command(ID_LAST + 1, CODE_CLICK, hOther);   // outside the range: nobody
    Command(ID_LAST, CODE_DBLCLK, hOther);      // another code: nobody
    EXPECT_EQ(::SendMessageA(parent.m_hWnd, WM_PRIVATE, 40, 2), 42);
    ::SendMessageA(parent.m_hWnd, WM_TIMER, 77, 0);
    const std::vector<std::string> expected{"base action", "range 312", "private", "timer 77"};
    EXPECT_EQ(parent.m_log, expected);
}

TEST_F(MessageMaps, ReflectionOffersTheChildFirstAndExHandlersCanPassOn)
{
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> log;
    };
    // The lambdas run in the loop below, not here, and share the fixture's child. The last case
    // switches m_bConsumeNotify on and leaves it on, so a case that needs the pass-on must stand
    // before it.
    const std::vector<Case> cases = {
        {"reflected click stays with the child", [&] { Command(ID_CHILD, CODE_CLICK, hChild); }, {"child click"}},
        {"_EX returning FALSE lets the parent's map run",
         [&] { Command(ID_CHILD, CODE_DBLCLK, hChild); },
         {"child dblclk", "parent click"}},
        {"notification passed on keeps the child's result",
         [&] { EXPECT_EQ(Notify(NOTIFY_CHANGING), 11); },
         {"child changing", "parent changing 400"}},
        {"notification consumed by the child",
         [&] {
             child.m_bConsumeNotify = TRUE;
             // The child writes 1 and returns TRUE, so the parent's += 10 is never reached.
             EXPECT_EQ(Notify(NOTIFY_CHANGING), 1);
         },
         {"child changing"}},
    };
    for (const Case& test : cases) {
        // Each case starts with an empty log, so its expected entries stand alone.
        parent.m_log.clear();
        test.send();
        EXPECT_EQ(parent.m_log, test.log) << test.name;
    }
}

TEST_F(MessageMaps, CtlColorIsReflectedAndANullBrushFallsBackToTheDefault)
{
    HDC hDC = GetDC(hChild);
    // Asks the default procedure directly first, to have an answer to compare the framework's
    // with.
    const LRESULT lDefault = DefWindowProcA(parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                            reinterpret_cast<LPARAM>(hChild));
    const LRESULT lParentAnswer =
        ::SendMessageA(parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hChild));
    EXPECT_EQ(lParentAnswer, lDefault) << "the child declined: the default processing answers";
    // Just a recognisable value: the handle is passed back and compared, not used for painting.
    child.m_hBrush = reinterpret_cast<HBRUSH>(0x5678);
    const LRESULT lChildAnswer =
        ::SendMessageA(parent.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hChild));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(lChildAnswer), child.m_hBrush);
    ReleaseDC(hChild, hDC);
    // The numbers are the message's distance from WM_CTLCOLORMSGBOX (0x132): WM_CTLCOLORSTATIC is
    // 0x138, giving 6, and WM_CTLCOLOREDIT is 0x133, giving 1. The parent logs in both rounds,
    // whether or not the child supplied a brush.
    const std::vector<std::string> expected{"child ctlcolor 6", "parent ctlcolor 6", "child ctlcolor 1",
                                            "parent ctlcolor 1"};
    EXPECT_EQ(parent.m_log, expected);
}

} // namespace
