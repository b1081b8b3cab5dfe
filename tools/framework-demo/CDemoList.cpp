/*
 * Remembers the index of the item that last became selected.
 */
#include "CDemoList.h"

BEGIN_MESSAGE_MAP(CDemoList, CListCtrl)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

BOOL CDemoList::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLISTVIEW* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Other state changes, such as an item losing its selection, leave the index alone.
    if ((pChange->uChanged & LVIF_STATE) && (pChange->uNewState & LVIS_SELECTED))
        m_nSelected = pChange->iItem;
    *pResult = 0;
    return FALSE;   // the page shows the choice too
}
