// How the combo box draws itself in the classic look: a sunken field, the
// drop-down button with its arrow (pushed while the list drops from a
// press), and for CBS_DROPDOWNLIST the selected item, highlighted while the
// combo has the focus. Owner-drawn combos have their parent draw the field
// (WM_DRAWITEM with ODS_COMBOBOXEDIT). A CBS_DROPDOWN combo's edit field
// paints itself. WM_PAINT with a DC in wParam paints the whole client into
// that DC; a paint whose update region a subclass already validated draws
// nothing, since BeginPaint then clips everything away.
#include "controls/ComboBoxControl.h"

namespace platform::controls {

namespace {

constexpr int EDGE_WIDTH = 2;   // the sunken frame round the field

} // namespace

void CComboBoxControl::Paint(HDC dc, bool bIntoCallersLayer)
{
    const int saved = SaveDC(dc);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const RECT field = TextRect();
    // The frame goes round the field (and the button); a CBS_SIMPLE list below has its own.
    RECT frame{client.left, client.top, client.right, field.bottom + EDGE_WIDTH};
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    if (!m_hEdit) {
        PaintField(dc, field, bIntoCallersLayer);
    } else {
        // Around the edit field, in its colours.
        bool bDefault = false;
        HBRUSH background = ControlColorBrush(m_hWnd, m_hEdit, dc, WM_CTLCOLOREDIT, &bDefault);
        FillBackground(dc, field, background);
    }
    const RECT button = ButtonRect();
    if (button.right > button.left)
        PaintButton(dc, button);
    RestoreDC(dc, saved);
}

void CComboBoxControl::PaintButton(HDC dc, const RECT& button) const
{
    RECT rect = button;
    const UINT state = DFCS_SCROLLCOMBOBOX | (m_bButtonDown && m_bDropped ? DFCS_PUSHED | DFCS_FLAT : 0)
                       | (IsWindowEnabled(m_hWnd) ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &rect, DFC_SCROLL, state);
}

void CComboBoxControl::PaintField(HDC dc, const RECT& field, bool bIntoCallersLayer)
{
    const bool bEnabled = IsWindowEnabled(m_hWnd) != FALSE;
    bool bDefault = false;
    HBRUSH background = ControlColorBrush(GetParent(m_hWnd), m_hWnd, dc, WM_CTLCOLORLISTBOX, &bDefault);
    if (!bEnabled && bDefault) {
        background = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    FillBackground(dc, field, background);
    const bool bHighlighted = m_bFocused && !m_bDropped && bEnabled;
    RECT item = field;
    InflateRect(&item, -1, -1);
    if (IsOwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hWnd));
        draw.itemID = static_cast<UINT>(m_nSelected);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ODS_COMBOBOXEDIT | (bHighlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (bEnabled ? 0 : ODS_DISABLED);
        draw.hwndItem = m_hWnd;
        draw.hDC = dc;
        draw.rcItem = item;
        draw.itemData = m_nSelected >= 0 ? static_cast<ULONG_PTR>(ToList(LB_GETITEMDATA, static_cast<WPARAM>(m_nSelected)))
                                         : 0;
        const int saved = SaveDC(dc);
        SendMessageA(GetParent(m_hWnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        RestoreDC(dc, saved);
        return;
    }
    if (bHighlighted) {
        FillSysColor(dc, item, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (m_nSelected >= 0) {
        const std::string text = ItemText(m_nSelected);
        SelectObject(dc, m_font.ForDrawing(bIntoCallersLayer));
        SetBkMode(dc, TRANSPARENT);
        RECT textRect = item;
        textRect.left += 2;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (bHighlighted && !bIntoCallersLayer && FocusCueShown(m_hWnd))
        DrawFocusRect(dc, &item);
}

} // namespace platform::controls
