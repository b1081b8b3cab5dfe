/*
 * Builds a window with tabs, two pages and a message line, then reacts to messages. CreateFrame
 * returns FALSE at the first window it cannot make. Both pages exist from then on, and a tab
 * change only shows one and hides the other. Hover text arrives as WM_SETMESSAGESTRING and goes to
 * the message line.
 */
#include "CDemoFrame.h"

#include <afxpriv.h>
#include <platform/presenter.h>

#include <cstdio>

BEGIN_MESSAGE_MAP(CDemoFrame, CWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_NOTIFY(TCN_SELCHANGE, ID_TABS, OnTabChanged)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CDemoFrame::CreateFrame()
{
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    // The size meant here is the client area, which the call below enlarges by the borders and
    // caption. The child positions further down count on 480 by 340.
    CRect rcFrame(0, 0, 480, 340);
    ::AdjustWindowRectEx(&rcFrame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    if (!CreateEx(0, lpszClass, "Framework demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 120, 80, rcFrame.Width(),
                  rcFrame.Height(), NULL, NULL))
        return FALSE;
    CRect rcTabs(8, 8, 472, 304);
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rcTabs, this, ID_TABS))
        return FALSE;
    m_tabs.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    m_tabs.InsertItem(0, "Mixer");
    m_tabs.InsertItem(1, "Colour sets");
    CRect rcPage = rcTabs;
    // FALSE turns the control's window rectangle into its display area, so the pages leave the tab
    // labels free.
    m_tabs.AdjustRect(FALSE, &rcPage);
    if (!m_mixer.CreatePage(this, rcPage, ID_MIXER) || !m_list.CreatePage(this, rcPage, ID_LIST))
        return FALSE;
    // The pages lie over the tab control.
    ::SetWindowPos(m_tabs.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!m_status.CreateLine(this, CRect(0, 314, 480, 340)))
        return FALSE;
    ShowPage(0);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

void CDemoFrame::ShowPage(int nPage)
{
    m_mixer.ShowWindow(nPage == 0 ? SW_SHOW : SW_HIDE);
    m_list.ShowWindow(nPage == 1 ? SW_SHOW : SW_HIDE);
}

LRESULT CDemoFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    m_nFlags &= ~WF_NOPOPMSG;
    // The cast is unchecked: AFX_IDW_STATUS_BAR must belong to a CStatusLine. TRUE limits the
    // search to windows with a permanent C++ object.
    CStatusLine* pBar = static_cast<CStatusLine*>(GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
    if (!pBar)
        return 0;
    // Text wins over the id; with no text, wParam 7 shows "Control 7", and two zeros empty the
    // line.
    if (lParam) {
        pBar->SetText(reinterpret_cast<LPCSTR>(lParam));
    } else if (wParam) {
        CString strText;
        strText.Format("Control %u", static_cast<UINT>(wParam));
        pBar->SetText(strText);
    } else {
        pBar->SetText("");
    }
    return 0;
}

void CDemoFrame::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    ShowPage(m_tabs.GetCurSel());
    *pResult = 0;
}

void CDemoFrame::OnClose()
{
    DestroyWindow();
}

void CDemoFrame::SaveScreen()
{
    CString strPath;
    // The number goes up even when the write fails, so the first file is number 1 and a failure
    // leaves a gap.
    strPath.Format("framework-demo-%d.png", ++m_nScreenshots);
    if (platform::display::SaveScreenshot(static_cast<LPCSTR>(strPath)))
        std::printf("%s\n", static_cast<LPCSTR>(strPath));
    else
        std::fprintf(stderr, "framework-demo: cannot write %s\n", static_cast<LPCSTR>(strPath));
    std::fflush(stdout);
}
