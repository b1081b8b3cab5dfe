/*
 * Sets up a property sheet in two stages: the constructor adds the pages and trims the buttons,
 * and OnInitDialog, once the windows exist, attaches the tab class and adds the message bar.
 * Afterwards the sheet passes hover text from the controls to that bar.
 */
#include "CDemoSheet.h"

#include <afxpriv.h>
#include <platform/presenter.h>

#include <cstdio>

namespace {

const int kBarHeight = 24;

} // namespace

BEGIN_MESSAGE_MAP(CDemoSheet, CPropertySheet)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CDemoSheet::CDemoSheet() : CPropertySheet("Framework demo")
{
    // The order sets the page numbers: the mixer is 0 and the colour sets are 1, as SetActivePage
    // expects.
    AddPage(&m_mixer);
    AddPage(&m_list);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_mixer.m_psp.dwFlags &= ~PSP_HASHELP;
    m_list.m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CDemoSheet::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    // The sheet's own tab control gets the demo's class.
    if (CTabCtrl* pTabs = GetTabControl())
        m_tabs.SubclassWindow(pTabs->m_hWnd);
    // Room for the message bar under the buttons.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    SetWindowPos(NULL, 0, 0, rcWindow.Width(), rcWindow.Height() + kBarHeight, SWP_NOMOVE | SWP_NOZORDER);
    // Read again after the resize: a client height of 300 is now 324, and the bar takes 300 to
    // 324.
    CRect rcClient;
    GetClientRect(&rcClient);
    m_status.CreateLine(this, CRect(0, rcClient.bottom - kBarHeight, rcClient.right, rcClient.bottom));
    return bResult;
}

LRESULT CDemoSheet::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    m_nFlags &= ~WF_NOPOPMSG;
    // The cast relies on CreateLine having given the status-bar id to a CStatusLine.
    CStatusLine* pBar = static_cast<CStatusLine*>(GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE));
    if (!pBar)
        return 0;
    // A text pointer takes precedence over an id in wParam; with neither, the bar is emptied.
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

void CDemoSheet::SaveScreen()
{
    CString strPath;
    strPath.Format("framework-demo-%d.png", ++m_nScreenshots);
    if (platform::display::SaveScreenshot(static_cast<LPCSTR>(strPath)))
        std::printf("%s\n", static_cast<LPCSTR>(strPath));
    else
        std::fprintf(stderr, "framework-demo: cannot write %s\n", static_cast<LPCSTR>(strPath));
    std::fflush(stdout);
}
