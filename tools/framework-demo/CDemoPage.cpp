/*
 * Binds the dialog items to the demo's control classes and draws the text around them.
 * DoDataExchange must have bound the controls before painting, because the text positions come
 * from their window rectangles. On the mixer page a scroll message invalidates the labels, and
 * OnPaint then reads the new levels. On the list page a change notice copies the chosen entry into
 * m_strChosen and invalidates the line that shows it.
 */
#include "CDemoPage.h"

namespace {

const char* const kFaderNames[] = {"Line", "CD", "Phono"};
const char* const kEntries[] = {"Default", "Ocean", "Sunset", "Forest"};

} // namespace

// --- CMixerPage ---

BEGIN_MESSAGE_MAP(CMixerPage, CPropertyPage)
    ON_WM_PAINT()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CMixerPage::DoDataExchange(CDataExchange* pDX)
{
    // The faders need consecutive ids in the dialog template: 1680, 1681 and 1682.
    for (int i = 0; i < FADER_COUNT; ++i)
        DDX_Control(pDX, ID_FADER_FIRST + i, m_faders[i]);
    DDX_Control(pDX, ID_NAME, m_name);
    DDX_Text(pDX, ID_NAME, m_strName);
    // Only loading sets the faders up, after they are bound. Positions 30, 50 and 70 give levels
    // 70, 50 and 30, since the top is loudest. A later load puts them back to these values.
    if (!pDX->m_bSaveAndValidate) {
        for (int i = 0; i < FADER_COUNT; ++i) {
            m_faders[i].SetRange(0, 100);
            m_faders[i].SetPageSize(10);
            m_faders[i].SetPos(30 + i * 20);
            m_faders[i].SetHoverText(CString(kFaderNames[i]) + " input level");
        }
    }
}

BOOL CMixerPage::OnKillActive()
{
    CWnd* pCapture = GetCapture();
    // A capture held by a window outside this page is left alone.
    if (pCapture && IsChild(pCapture))
        ::ReleaseCapture();   // the fader's WM_CAPTURECHANGED ends its hover
    return CPropertyPage::OnKillActive();
}

void CMixerPage::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    for (int i = 0; i < FADER_COUNT; ++i) {
        CString strLabel;
        strLabel.Format("%s\n%d %%", kFaderNames[i], m_faders[i].Level());
        CRect rcLabel = LabelRect(i);
        dc.DrawText(strLabel, &rcLabel, DT_CENTER);
    }
    CRect rcName;
    m_name.GetWindowRect(&rcName);
    ScreenToClient(&rcName);
    CRect rcCaption(rcName.left, rcName.top - 18, rcName.right, rcName.top - 2);
    dc.DrawText("Configuration name:", &rcCaption, DT_LEFT | DT_SINGLELINE);
}

CRect CMixerPage::LabelRect(int nFader) const
{
    CRect rcFader;
    m_faders[nFader].GetWindowRect(&rcFader);
    ScreenToClient(&rcFader);
    // The box is 30 pixels wider than the fader and 32 high, for the two lines OnPaint draws.
    return CRect(rcFader.left - 15, rcFader.bottom + 4, rcFader.right + 15, rcFader.bottom + 36);
}

void CMixerPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The fader's own handler runs first (reflection), then the labels follow.
    CPropertyPage::OnVScroll(nSBCode, nPos, pScrollBar);
    // All the labels are redrawn, whichever fader moved.
    for (int i = 0; i < FADER_COUNT; ++i) {
        CRect rcLabel = LabelRect(i);
        InvalidateRect(&rcLabel);
    }
}

// --- CListPage ---

BEGIN_MESSAGE_MAP(CListPage, CPropertyPage)
    ON_WM_PAINT()
    ON_NOTIFY(LVN_ITEMCHANGED, ID_LIST, OnItemChanged)
END_MESSAGE_MAP()

void CListPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, ID_LIST, m_list);
    // The exchange can run more than once, so the entries go in only while the list is empty;
    // otherwise they would be doubled.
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
    CRect rcText = TextRect();
    dc.DrawText(strText, &rcText, DT_LEFT | DT_SINGLELINE);
}

void CListPage::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    // The list's own handler has stored the choice already.
    if (m_list.Selected() >= 0)
        m_strChosen = m_list.GetItemText(m_list.Selected(), 0);
    // Only the text strip needs repainting. Losing a selection keeps the old choice, because the
    // list keeps its index.
    CRect rcText = TextRect();
    InvalidateRect(&rcText);
    *pResult = 0;
}

CRect CListPage::TextRect() const
{
    CRect rcList;
    m_list.GetWindowRect(&rcList);
    ScreenToClient(&rcList);
    return CRect(rcList.right + 16, rcList.top, rcList.right + 216, rcList.top + 20);
}
