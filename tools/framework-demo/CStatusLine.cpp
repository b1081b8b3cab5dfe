/*
 * A one-line child window that keeps a text and repaints when it changes.
 */
#include "CStatusLine.h"

BEGIN_MESSAGE_MAP(CStatusLine, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CStatusLine::CreateLine(CWnd* pParent, const RECT& rect)
{
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    // The parents find the bar by this id.
    return CreateEx(0, lpszClass, "", WS_CHILD | WS_VISIBLE, rect, pParent, AFX_IDW_STATUS_BAR);
}

void CStatusLine::SetText(LPCSTR lpszText)
{
    // Null counts as empty, and an unchanged text causes no repaint.
    if (m_strText == (lpszText ? lpszText : ""))
        return;
    m_strText = lpszText;
    Invalidate();
}

void CStatusLine::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.Draw3dRect(&rcClient, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    rcClient.DeflateRect(6, 1);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    // "Ready" is only drawn; m_strText stays empty.
    dc.DrawText(m_strText.IsEmpty() ? CString("Ready") : m_strText, &rcClient, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
