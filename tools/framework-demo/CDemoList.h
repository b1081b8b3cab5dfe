// A list bound to a page's list view: it keeps the selected item from the
// reflected LVN_ITEMCHANGED and lets the page hear of it too.
#pragma once

#include <afxcmn.h>

class CDemoList : public CListCtrl {
public:
    int Selected() const { return m_nSelected; }

protected:
    afx_msg BOOL OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int m_nSelected = -1;
};
