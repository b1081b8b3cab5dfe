// The demo's main window: a property sheet over the two pages, with the
// sheet's own tab control bound to the demo's tab class and a message bar
// below the buttons. WM_SETMESSAGESTRING from a control (its hover text)
// shows in the bar, found as the descendant with the status-bar id among
// the framework's own windows.
#pragma once

#include "CDemoPage.h"
#include "CDemoTabs.h"
#include "CStatusLine.h"

#include <afxdlgs.h>

class CDemoSheet : public CPropertySheet {
public:
    CDemoSheet();
    BOOL OnInitDialog() override;
    // Writes the screen to framework-demo-N.png in the current folder.
    void SaveScreen();

    CMixerPage m_mixer;
    CListPage m_list;
    CDemoTabs m_tabs;
    CStatusLine m_status;

protected:
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_nScreenshots = 0;
};
