/*
 * Counts tab changes and returns FALSE so that the parent handles them too.
 */
#include "CDemoTabs.h"

BEGIN_MESSAGE_MAP(CDemoTabs, CTabCtrl)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

BOOL CDemoTabs::OnSelChange(NMHDR*, LRESULT* pResult)
{
    ++m_nChanges;
    *pResult = 0;
    return FALSE;
}
