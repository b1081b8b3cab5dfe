// How the list box draws itself in the classic look: the WM_CTLCOLORLISTBOX
// background (asked of the combo box for a combo's list), items in the DC's
// text colour, the selected item in the highlight colours, and the dotted
// focus rectangle on the focused item while the keyboard cues show it. Owner-drawn items are drawn by the
// owner through WM_DRAWITEM. WM_PAINT with a DC in wParam paints the whole
// client into that DC, without grey levels in its text (see ControlSupport.h).
#include "controls/ListBoxControl.h"

namespace platform::controls {

void CListBoxControl::Paint(HDC dc, bool bIntoCallersLayer)
{
    const int saved = SaveDC(dc);
    bool bDefaultColors = false;
    HBRUSH background = ControlColorBrush(m_hCombo ? m_hCombo : GetParent(m_hWnd), m_hWnd, dc, WM_CTLCOLORLISTBOX,
                                          &bDefaultColors);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    FillBackground(dc, client, background);
    if (!IsWindowEnabled(m_hWnd) && bDefaultColors)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SelectObject(dc, m_font.ForDrawing(bIntoCallersLayer));
    SetBkMode(dc, TRANSPARENT);
    for (int index = m_model.Top(); index < m_model.Count(); ++index) {
        const RECT rect = ItemRect(index);
        if (rect.top >= client.bottom)
            break;
        PaintItem(dc, index, rect, bIntoCallersLayer);
    }
    RestoreDC(dc, saved);
}

void CListBoxControl::PaintItem(HDC dc, int index, const RECT& rect, bool bIntoCallersLayer)
{
    const bool bSelected = index == m_model.Selected();
    const bool bFocusShown = m_bFocused && !m_hCombo && index == m_model.Focused() && FocusCueShown(m_hWnd);
    if (IsOwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = m_hCombo ? ODT_COMBOBOX : ODT_LISTBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hCombo ? m_hCombo : m_hWnd));
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (bSelected ? ODS_SELECTED : 0) | (bFocusShown ? ODS_FOCUS : 0)
                         | (IsWindowEnabled(m_hWnd) ? 0 : ODS_DISABLED);
        draw.hwndItem = m_hCombo ? m_hCombo : m_hWnd;
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = m_model.Item(index).m_nData;
        const int saved = SaveDC(dc);
        SendMessageA(m_hCombo ? GetParent(m_hCombo) : GetParent(m_hWnd), WM_DRAWITEM, draw.CtlID,
                     reinterpret_cast<LPARAM>(&draw));
        RestoreDC(dc, saved);
        return;
    }
    COLORREF oldText = 0;
    if (bSelected) {
        FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT text = rect;
    text.left += 2;
    const std::string& label = m_model.Item(index).m_strText;
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    if (bSelected)
        SetTextColor(dc, oldText);
    // A caller's layer gets no inverted pixels: its colours stay its own.
    if (bFocusShown && !bIntoCallersLayer)
        DrawFocusRect(dc, &rect);
}

} // namespace platform::controls
