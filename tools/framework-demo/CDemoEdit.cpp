/*
 * Answers each reflected colour request with one fixed pair of colours and a matching brush, and
 * counts the requests.
 */
#include "CDemoEdit.h"

namespace {

const COLORREF kBack = RGB(255, 248, 220);
const COLORREF kText = RGB(120, 40, 0);

} // namespace

BEGIN_MESSAGE_MAP(CDemoEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CDemoEdit::CDemoEdit() : m_brushBack(kBack)
{
}

HBRUSH CDemoEdit::CtlColor(CDC* pDC, UINT)
{
    ++m_nRequests;
    pDC->SetTextColor(kText);
    pDC->SetBkColor(kBack);
    return m_brushBack;
}
