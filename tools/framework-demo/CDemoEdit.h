// An edit field bound to a page's edit control that gives itself its own
// colours through the reflected WM_CTLCOLOREDIT.
#pragma once

#include <afxwin.h>

class CDemoEdit : public CEdit {
public:
    CDemoEdit();
    int ColourRequests() const { return m_nRequests; }

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brushBack;
    int m_nRequests = 0;
};
