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

void FillWith(HDC dc, const RECT& rect, int colorIndex)
{
    FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

// Two one-pixel rings: shadow and dark shadow at the top and left, highlight
// and light at the bottom and right (sunken), or the reverse (raised).
void PaintEdge(HDC dc, RECT rect, bool bSunken)
{
    const int outer[2] = {bSunken ? COLOR_BTNSHADOW : COLOR_3DLIGHT, bSunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW};
    const int inner[2] = {bSunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT, bSunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW};
    for (const int* ring : {outer, inner}) {
        FillWith(dc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, ring[0]);
        FillWith(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, ring[0]);
        FillWith(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, ring[1]);
        FillWith(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, ring[1]);
        InflateRect(&rect, -1, -1);
    }
}

} // namespace

void CComboBoxControl::Paint(HDC dc, bool bIntoCallersLayer)
{
    const int saved = SaveDC(dc);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    PaintEdge(dc, client, true);
    const RECT field = TextRect();
    if (!m_hEdit) {
        PaintField(dc, field, bIntoCallersLayer);
    } else {
        // Around the edit field, in its colours.
        bool bDefault = false;
        HBRUSH background = ControlColorBrush(m_hWnd, m_hEdit, dc, WM_CTLCOLOREDIT, &bDefault);
        FillRect(dc, &field, background);
    }
    PaintButton(dc, ButtonRect());
    RestoreDC(dc, saved);
}

void CComboBoxControl::PaintButton(HDC dc, const RECT& button) const
{
    const bool bPushed = m_bButtonDown && m_bDropped;
    FillWith(dc, button, COLOR_BTNFACE);
    if (bPushed)
        FrameRect(dc, &button, GetSysColorBrush(COLOR_BTNSHADOW));
    else
        PaintEdge(dc, button, false);
    // A small down arrow in the middle, one pixel lower and righter when pushed.
    const int width = button.right - button.left;
    const int height = button.bottom - button.top;
    const int arrow = std::max(3, std::min(width, height) / 4);
    const int shift = bPushed ? 1 : 0;
    const int cx = button.left + width / 2 + shift;
    const int top = button.top + (height - arrow) / 2 + shift;
    const bool bEnabled = IsWindowEnabled(m_hWnd) != FALSE;
    for (int row = 0; row < arrow; ++row) {
        const RECT line{cx - (arrow - row), top + row, cx + (arrow - row) - 1, top + row + 1};
        if (!bEnabled)
            FillWith(dc, RECT{line.left + 1, line.top + 1, line.right + 1, line.bottom + 1}, COLOR_BTNHIGHLIGHT);
        FillWith(dc, line, bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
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
    FillRect(dc, &field, background);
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
        FillWith(dc, item, COLOR_HIGHLIGHT);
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
    if (bHighlighted && !bIntoCallersLayer)
        InvertFocusFrame(dc, item);
}

} // namespace platform::controls
