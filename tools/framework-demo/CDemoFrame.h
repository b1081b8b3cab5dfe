// The demo's main window: a tab control over two pages and a message bar.
// WM_SETMESSAGESTRING from a control (its hover text) shows in the bar,
// found as the descendant with the status-bar id among the framework's
// own windows.
#pragma once

#include "CDemoPage.h"
#include "CDemoTabs.h"
#include "CStatusLine.h"

class CDemoFrame : public CWnd {
public:
    enum { ID_TABS = 1000, ID_MIXER = 1001, ID_LIST = 1002 };
    BOOL CreateFrame();
    void ShowPage(int nPage);
    // Writes the screen to framework-demo-N.png in the current folder.
    void SaveScreen();

    CDemoTabs m_tabs;
    CMixerPage m_mixer;
    CListPage m_list;
    CStatusLine m_status;

protected:
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    int m_nScreenshots = 0;
};
