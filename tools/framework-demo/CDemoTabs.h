// The frame's tab control: it counts the page changes it hears of first
// (reflected TCN_SELCHANGE) and leaves the switching to the frame.
#pragma once

#include <afxcmn.h>

class CDemoTabs : public CTabCtrl {
public:
    int Changes() const { return m_nChanges; }

protected:
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int m_nChanges = 0;
};
