#include "CDemoPage.h"

namespace {

const char* const kFaderNames[] = {"Line", "CD", "Phono"};
const char* const kEntries[] = {"Default", "Ocean", "Sunset", "Forest"};

} // namespace

// --- CDemoPage ---

BOOL CDemoPage::CreatePage(CWnd* pParent, const RECT& rect, UINT nID)
{
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    if (!CreateEx(0, lpszClass, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParent, nID))
        return FALSE;
    CreateItems();
    // Bind the items to their classes, as a dialog's OnInitDialog does.
    return UpdateData(FALSE);
}

HWND CDemoPage::MakeItem(LPCSTR lpszClass, DWORD dwStyle, const RECT& rect, int nID, LPCSTR lpszText)
{
    HWND hItem = ::CreateWindowExA(0, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | dwStyle, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), AfxGetInstanceHandle(), NULL);
    return hItem;
}

// --- CMixerPage ---

BEGIN_MESSAGE_MAP(CMixerPage, CDemoPage)
    ON_WM_PAINT()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CMixerPage::CreateItems()
{
    for (int i = 0; i < FADER_COUNT; ++i)
        MakeItem(TRACKBAR_CLASSA, TBS_VERT | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, CRect(20 + i * 70, 16, 60 + i * 70, 206),
                 ID_FADER_FIRST + i);
    // A platform build without the standard EDIT class has no name field.
    MakeItem("EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(250, 40, 440, 64), ID_NAME, "Studio A");
}

void CMixerPage::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < FADER_COUNT; ++i)
        DDX_Control(pDX, ID_FADER_FIRST + i, m_faders[i]);
    if (GetDlgItem(ID_NAME))
        DDX_Control(pDX, ID_NAME, m_name);
    if (!pDX->m_bSaveAndValidate) {
        for (int i = 0; i < FADER_COUNT; ++i) {
            m_faders[i].SetRange(0, 100);
            m_faders[i].SetPageSize(10);
            m_faders[i].SetPos(30 + i * 20);
            m_faders[i].SetHoverText(CString(kFaderNames[i]) + " input level");
        }
    }
}

void CMixerPage::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    for (int i = 0; i < FADER_COUNT; ++i) {
        CString strLabel;
        strLabel.Format("%s\n%d %%", kFaderNames[i], m_faders[i].Level());
        CRect rcLabel(10 + i * 70, 210, 70 + i * 70, 246);
        dc.DrawText(strLabel, &rcLabel, DT_CENTER);
    }
    if (m_name.m_hWnd) {
        CRect rcCaption(250, 20, 440, 38);
        dc.DrawText("Configuration name:", &rcCaption, DT_LEFT | DT_SINGLELINE);
    }
}

void CMixerPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The fader's own handler runs first (reflection), then the labels follow.
    CDemoPage::OnVScroll(nSBCode, nPos, pScrollBar);
    CRect rcLabels(0, 210, 230, 246);
    InvalidateRect(&rcLabels);
}

// --- CListPage ---

BEGIN_MESSAGE_MAP(CListPage, CDemoPage)
    ON_WM_PAINT()
    ON_NOTIFY(LVN_ITEMCHANGED, ID_LIST, OnItemChanged)
END_MESSAGE_MAP()

void CListPage::CreateItems()
{
    MakeItem(WC_LISTVIEWA, LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
             CRect(20, 16, 240, 206), ID_LIST);
}

void CListPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, ID_LIST, m_list);
    if (!pDX->m_bSaveAndValidate && m_list.GetItemCount() == 0) {
        for (int i = 0; i < 4; ++i)
            m_list.InsertItem(i, kEntries[i]);
    }
}

void CListPage::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    CString strText = "Colour set: " + (m_strChosen.IsEmpty() ? CString("(none)") : m_strChosen);
    CRect rcText(260, 20, 450, 40);
    dc.DrawText(strText, &rcText, DT_LEFT | DT_SINGLELINE);
}

void CListPage::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    // The list's own handler has stored the choice already.
    if (m_list.Selected() >= 0)
        m_strChosen = m_list.GetItemText(m_list.Selected(), 0);
    CRect rcText(260, 20, 450, 40);
    InvalidateRect(&rcText);
    *pResult = 0;
}
