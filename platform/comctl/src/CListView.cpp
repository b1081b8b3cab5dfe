// The list view, in sections: geometry (columns, item rectangles, the
// scroll bar), items and states (with the parent's say), input (the mouse,
// scrolling, keys, type-ahead), the messages, drawing.
#include "CListView.h"

#include <platform/classic_look.h>
#include "ControlClasses.h"
#include "ControlWindow.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl {

namespace {

constexpr int ITEM_MARGIN = 2;         // around an item's label
constexpr int ICON_GAP = 2;            // between icon and label
constexpr int MIN_COLUMN_WIDTH = 40;
// After a longer pause than this between letters, OnCharacter starts a new prefix.
constexpr DWORD TYPE_AHEAD_MILLISECONDS = 1000;

// CLR_DEFAULT is looked up at each use, so a changed system colour shows with the next paint.
// CLR_NONE passes through unchanged, which is why code handling the backgrounds tests for it
// first.
COLORREF Resolved(COLORREF colour, int systemColour)
{
    return colour == CLR_DEFAULT ? GetSysColor(systemColour) : colour;
}

} // namespace

bool RegisterListView()
{
    // Windows sends double-click messages only to classes with CS_DBLCLKS, and OnButtonDown relies
    // on them.
    return RegisterControlClass(WC_LISTVIEWA, ControlProc<CListView>, CS_DBLCLKS, -1);
}

CListView::~CListView()
{
    // This font is the one GDI object the list creates and keeps; m_hFont and the image lists come
    // from outside and are left alone.
    if (m_hAliasedFont)
        DeleteObject(m_hAliasedFont);
}

ESortOrder CListView::SortOrder() const
{
    const DWORD style = Style();
    // Ascending wins if both sort styles are set.
    if (style & LVS_SORTASCENDING)
        return ESortOrder::Ascending;
    if (style & LVS_SORTDESCENDING)
        return ESortOrder::Descending;
    return ESortOrder::None;
}

// --- Geometry ---

void CListView::Measure()
{
    // The sizes are cached because measuring walks through every text. Whatever changes a text,
    // the set of items, the font or an image list has to clear m_bMeasured, or columns keep their
    // old width.
    if (m_bMeasured)
        return;
    HDC dc = GetDC(m_hWnd);
    HFONT font = m_hFont ? m_hFont : DefaultControlFont();
    int iconWidth = 0, iconHeight = 0;
    if (m_hSmallImages)
        ImageList_GetIconSize(m_hSmallImages, &iconWidth, &iconHeight);
    const SIZE line = look::MeasureLabel(dc, "Xg", font);
    // The taller of text and icon decides: a 13-pixel line with a 16-pixel icon gives 16 + 4 - 1 =
    // 19.
    m_nItemHeight = std::max<int>(line.cy, iconHeight) + 2 * ITEM_MARGIN - 1;
    int widest = 0;
    for (int i = 0; i < m_items.Count(); ++i)
        widest = std::max<int>(widest, look::MeasureLabel(dc, m_items.At(i).m_strText.c_str(), font).cx);
    ReleaseDC(m_hWnd, dc);
    // A widest text of 100 with a 16-pixel icon gives 100 + 18 + 8 = 126. Without icons a widest
    // text of 20 would give 28 and is raised to the minimum of 40.
    m_nMeasuredWidth = std::max(MIN_COLUMN_WIDTH, widest + (iconWidth ? iconWidth + ICON_GAP : 0) + 4 * ITEM_MARGIN);
    m_bMeasured = true;
}

int CListView::ItemHeight()
{
    Measure();
    return m_nItemHeight;
}

int CListView::ColumnWidth()
{
    Measure();
    // A width set by LVM_SETCOLUMNWIDTH takes precedence; zero means the measured one.
    return m_nColumnWidth > 0 ? m_nColumnWidth : m_nMeasuredWidth;
}

RECT CListView::ItemsArea()
{
    // The window's scroll bar lies outside the client area.
    RECT client{};
    GetClientRect(m_hWnd, &client);
    return client;
}

int CListView::RowsPerColumn()
{
    const RECT area = ItemsArea();
    // Only whole rows count: 100 pixels at 19 each hold five. The result is at least one, because
    // callers divide by it.
    return std::max(1, static_cast<int>(area.bottom) / std::max(1, ItemHeight()));
}

int CListView::ColumnCount()
{
    const int rows = RowsPerColumn();
    // Rounds up, so 11 items in columns of five rows need three columns.
    return (m_items.Count() + rows - 1) / rows;
}

int CListView::VisibleColumns()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // Counts columns that fit completely, but at least one, so that paging moves even when a
    // column is wider than the window.
    return std::max(1, static_cast<int>(client.right) / std::max(1, ColumnWidth()));
}

RECT CListView::ItemRect(int index, int part)
{
    // Items run down a column and then on to the next: with five rows, index 7 is column 1, row 2.
    // Columns scrolled off to the left get negative coordinates. The index must be valid, since
    // the item's text is read below without a check.
    const int rows = RowsPerColumn();
    const int column = index / rows;
    const int row = index % rows;
    RECT bounds{(column - m_nFirstColumn) * ColumnWidth(), row * ItemHeight(), 0, 0};
    bounds.right = bounds.left + ColumnWidth();
    bounds.bottom = bounds.top + ItemHeight();
    int iconWidth = 0, iconHeight = 0;
    if (m_hSmallImages)
        ImageList_GetIconSize(m_hSmallImages, &iconWidth, &iconHeight);
    RECT icon = bounds;
    icon.left += ITEM_MARGIN;
    icon.right = icon.left + iconWidth;
    RECT label = bounds;
    label.left = iconWidth ? icon.right + ICON_GAP : bounds.left + ITEM_MARGIN;
    // The label is as wide as its text, not the whole column.
    HDC dc = GetDC(m_hWnd);
    const int textWidth = look::MeasureLabel(dc, m_items.At(index).m_strText.c_str(), m_hFont ? m_hFont : DefaultControlFont()).cx;
    ReleaseDC(m_hWnd, dc);
    // The two extra margins leave room for the indent PaintItem gives the text; a text too long
    // for the column is cut at the column's margin.
    label.right = std::min<LONG>(bounds.right - ITEM_MARGIN, label.left + textWidth + 2 * ITEM_MARGIN);
    switch (part) {
    case LVIR_ICON: return icon;
    case LVIR_LABEL: return label;
    case LVIR_SELECTBOUNDS: return RECT{iconWidth ? icon.left : label.left, bounds.top, label.right, bounds.bottom};
    default: return RECT{bounds.left, bounds.top, label.right, bounds.bottom};
    }
}

int CListView::ItemAt(POINT client, UINT* flags)
{
    if (flags)
        *flags = LVHT_NOWHERE;
    const RECT area = ItemsArea();
    // Points outside are refused before the divisions, which round towards zero and would place x
    // = -5 in the first visible column.
    if (!PtInRect(&area, client))
        return -1;
    const int column = client.x / std::max(1, ColumnWidth()) + m_nFirstColumn;
    const int row = client.y / std::max(1, ItemHeight());
    // The strip below the last whole row belongs to no item. With five rows, row 5 would otherwise
    // yield the index of the top item in the next column.
    if (row >= RowsPerColumn())
        return -1;
    const int index = column * RowsPerColumn() + row;
    if (!m_items.Valid(index))
        return -1;
    // Only the icon and the label count as a hit. The empty rest of the cell reports nothing, so a
    // press there clears the selection.
    const RECT icon = ItemRect(index, LVIR_ICON);
    const RECT label = ItemRect(index, LVIR_LABEL);
    if (PtInRect(&icon, client)) {
        if (flags)
            *flags = LVHT_ONITEMICON;
        return index;
    }
    if (PtInRect(&label, client)) {
        if (flags)
            *flags = LVHT_ONITEMLABEL;
        return index;
    }
    return -1;
}

void CListView::ScrollTo(int firstColumn)
{
    // The last position still fills the window: with seven columns and three visible the limit is
    // 4. Callers can therefore pass a target beyond either end.
    firstColumn = std::clamp(firstColumn, 0, std::max(0, ColumnCount() - VisibleColumns()));
    if (firstColumn == m_nFirstColumn)
        return;
    m_nFirstColumn = firstColumn;
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateScrollBar();
}

void CListView::UpdateScrollBar()
{
    if (m_bUpdatingBar)
        return;   // showing or hiding the bar resizes the client area
    // ShowScrollBar resizes the client area, and the WM_SIZE that follows calls this method again;
    // the flag makes that inner call return at once.
    m_bUpdatingBar = true;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const bool shown = (GetWindowLongA(m_hWnd, GWL_STYLE) & WS_HSCROLL) != 0;
    // Whether the columns overflow depends on the rows, which the bar
    // itself takes height from: decide on the height without it.
    const int fullHeight = client.bottom + (shown ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    const int rowsFull = std::max(1, fullHeight / std::max(1, ItemHeight()));
    const int columnsFull = (m_items.Count() + rowsFull - 1) / rowsFull;
    // With 12 items and five rows there are three columns; at 126 pixels each they need 378 and
    // overflow a window of 300.
    const bool wanted = !(Style() & LVS_NOSCROLL) && columnsFull * ColumnWidth() > client.right;
    if (wanted != shown)
        ShowScrollBar(m_hWnd, SB_HORZ, wanted);
    if (wanted) {
        // The column counts are taken afresh from the client area here, since a bar that has just
        // appeared may have cost a row and so added a column.
        m_nFirstColumn = std::clamp(m_nFirstColumn, 0, std::max(0, ColumnCount() - VisibleColumns()));
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // A scroll bar stops at nMax - nPage + 1. Seven columns with three visible give 6 - 3 + 1
        // = 4, the same limit ScrollTo uses.
        info.nMax = std::max(0, ColumnCount() - 1);
        info.nPage = static_cast<UINT>(VisibleColumns());
        info.nPos = m_nFirstColumn;
        SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    } else if (m_nFirstColumn) {
        // Without a bar the view starts at the first column. Under LVS_NOSCROLL this also takes
        // back a move by ScrollTo, which calls this method last.
        m_nFirstColumn = 0;
        InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    m_bUpdatingBar = false;
}

void CListView::EnsureVisible(int index)
{
    if (!m_items.Valid(index))
        return;
    // Scrolls no further than needed: with columns 2 to 4 visible, an item in column 6 makes
    // column 4 the first.
    const int column = index / RowsPerColumn();
    if (column < m_nFirstColumn)
        ScrollTo(column);
    else if (column >= m_nFirstColumn + VisibleColumns())
        ScrollTo(column - VisibleColumns() + 1);
}

// --- Items and states ---

NMLISTVIEW CListView::Header(int index) const
{
    NMLISTVIEW header{};
    header.iItem = index;
    // An index without an item, such as the -1 from DeleteAll, leaves lParam zero.
    if (m_items.Valid(index))
        header.lParam = m_items.At(index).m_lParam;
    return header;
}

void CListView::InvalidateItem(int index)
{
    if (!m_items.Valid(index))
        return;
    const RECT rect = ItemRect(index, LVIR_BOUNDS);
    InvalidateRect(m_hWnd, &rect, TRUE);
}

void CListView::ApplyFields(CListItem& item, const LVITEMA& source)
{
    // Only fields named in the mask are touched. State is left out on purpose, because Insert and
    // SetItem treat it separately so that the parent can be asked.
    if (source.mask & LVIF_TEXT) {
        // LPSTR_TEXTCALLBACKA is a marker value and not a pointer to text, so it has to be
        // recognised before the string is read.
        item.m_bCallbackText = source.pszText == LPSTR_TEXTCALLBACKA;
        item.m_strText = source.pszText && !item.m_bCallbackText ? source.pszText : "";
    }
    if (source.mask & LVIF_IMAGE)
        item.m_nImage = source.iImage;
    if (source.mask & LVIF_PARAM)
        item.m_lParam = source.lParam;
    if (source.mask & LVIF_INDENT)
        item.m_nIndent = source.iIndent;
}

LRESULT CListView::Insert(const LVITEMA& source)
{
    // Only whole items can be inserted; the list keeps no sub-items.
    if (source.iSubItem != 0 || source.iItem < 0)
        return -1;
    CListItem item;
    ApplyFields(item, source);
    const UINT state = (source.mask & LVIF_STATE) ? (source.state & source.stateMask) : 0;
    // With a sort style the item may land somewhere other than iItem, so everything below uses the
    // returned index.
    const int index = m_items.Insert(source.iItem, item, SortOrder());
    // Indices at and after the new item move on by one.
    for (int* tracked : {&m_nFocus, &m_nMark}) {
        if (*tracked >= index)
            ++*tracked;
    }
    m_bMeasured = false;
    // The new item starts without state. Focus goes through ChangeState, so the parent hears of
    // it, and may refuse it, before LVN_INSERTITEM arrives.
    if (state & LVIS_FOCUSED)
        Focus(index);
    if (state & LVIS_SELECTED) {
        // With single selection the previously selected item has to give way, which SelectOnly
        // does with notifications. With multiple selection the bit is set directly and the other
        // items stay as they are.
        if (SingleSelection())
            SelectOnly(index);
        else
            m_items.At(index).m_nState |= LVIS_SELECTED;
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateScrollBar();
    NMLISTVIEW header = Header(index);
    NotifyParent(m_hWnd, LVN_INSERTITEM, header.hdr);
    return index;
}

BOOL CListView::Delete(int index)
{
    if (!m_items.Valid(index))
        return FALSE;
    // The parent is told while the item still exists, so it can read the item and release what
    // lParam refers to.
    NMLISTVIEW header = Header(index);
    NotifyParent(m_hWnd, LVN_DELETEITEM, header.hdr);
    m_items.Erase(index);
    // After deleting item 2, a focus on 5 becomes 4, while a focus on 2 itself becomes -1.
    for (int* tracked : {&m_nFocus, &m_nMark}) {
        if (*tracked == index)
            *tracked = -1;
        else if (*tracked > index)
            --*tracked;
    }
    m_bMeasured = false;
    // Fewer items or narrower columns can leave the view scrolled beyond the new end.
    m_nFirstColumn = std::clamp(m_nFirstColumn, 0, std::max(0, ColumnCount() - VisibleColumns()));
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateScrollBar();
    return TRUE;
}

BOOL CListView::DeleteAll()
{
    NMLISTVIEW header = Header(-1);
    // A parent that answers TRUE needs no LVN_DELETEITEM per item.
    if (!NotifyParent(m_hWnd, LVN_DELETEALLITEMS, header.hdr)) {
        // The items are still in place during these calls, so each notification carries its own
        // lParam; the list is cleared only afterwards.
        for (int i = 0; i < m_items.Count(); ++i) {
            NMLISTVIEW each = Header(i);
            NotifyParent(m_hWnd, LVN_DELETEITEM, each.hdr);
        }
    }
    m_items.Clear();
    m_nFocus = m_nMark = -1;
    m_nFirstColumn = 0;
    m_bMeasured = false;
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateScrollBar();
    return TRUE;
}

BOOL CListView::SetItem(const LVITEMA& source)
{
    if (!m_items.Valid(source.iItem) || source.iSubItem != 0)
        return FALSE;
    ApplyFields(m_items.At(source.iItem), source);
    if (source.mask & LVIF_TEXT) {
        // A new text can change the widest label, and with it the column width and the need for a
        // scroll bar.
        m_bMeasured = false;
        UpdateScrollBar();
    }
    // The state comes last and decides the result. FALSE here means the parent refused the state
    // change; the other fields have already been stored.
    if (source.mask & LVIF_STATE)
        return ChangeState(source.iItem, source.state, source.stateMask) ? TRUE : FALSE;
    InvalidateItem(source.iItem);
    return TRUE;
}

BOOL CListView::GetItem(LVITEMA& target) const
{
    if (!m_items.Valid(target.iItem) || target.iSubItem != 0)
        return FALSE;
    const CListItem& item = m_items.At(target.iItem);
    // The text is copied into the caller's buffer, with cchTextMax as the limit; a size of zero or
    // less leaves the buffer untouched.
    if ((target.mask & LVIF_TEXT) && target.cchTextMax > 0)
        CopyText(item.m_strText, target.pszText, static_cast<size_t>(target.cchTextMax));
    if (target.mask & LVIF_IMAGE)
        target.iImage = item.m_nImage;
    if (target.mask & LVIF_PARAM)
        target.lParam = item.m_lParam;
    if (target.mask & LVIF_STATE)
        target.state = item.m_nState & target.stateMask;
    if (target.mask & LVIF_INDENT)
        target.iIndent = item.m_nIndent;
    return TRUE;
}

bool CListView::ChangeState(int index, UINT state, UINT mask)
{
    if (!m_items.Valid(index))
        return false;
    CListItem& item = m_items.At(index);
    // Only bits in the mask change: an item focused and selected (3), given state 0 and mask
    // LVIS_SELECTED (2), keeps just the focus (1).
    const UINT next = (item.m_nState & ~mask) | (state & mask);
    // Setting what is already set succeeds without notifying the parent, so callers may apply a
    // state to the whole list cheaply.
    if (next == item.m_nState)
        return true;
    NMLISTVIEW change = Header(index);
    change.uOldState = item.m_nState;
    change.uNewState = next;
    change.uChanged = LVIF_STATE;
    if (NotifyParent(m_hWnd, LVN_ITEMCHANGING, change.hdr))
        return false;   // the parent keeps the item as it is
    // One item has the focus, and with LVS_SINGLESEL one the selection.
    if ((next & LVIS_FOCUSED) && !(item.m_nState & LVIS_FOCUSED) && m_nFocus != index) {
        // m_nFocus moves before the old item loses its bit. The nested call then sees that the
        // focus is elsewhere; in the reverse order it would reset m_nFocus to -1.
        const int previous = m_nFocus;
        m_nFocus = index;
        if (m_items.Valid(previous))
            ChangeState(previous, 0, LVIS_FOCUSED);
    }
    if ((next & LVIS_SELECTED) && SingleSelection()) {
        // The search continues after each item found, so it ends even when the parent refuses to
        // let one be deselected.
        for (int other = m_items.Next(-1, LVIS_SELECTED); other >= 0; other = m_items.Next(other, LVIS_SELECTED)) {
            if (other != index)
                ChangeState(other, 0, LVIS_SELECTED);
        }
    }
    if (!(next & LVIS_FOCUSED) && m_nFocus == index)
        m_nFocus = -1;
    // The item is looked up again because the parent has run during the notifications above and
    // the earlier reference may be out of date.
    CListItem& changed = m_items.At(index);
    changed.m_nState = next;
    InvalidateItem(index);
    NMLISTVIEW done = Header(index);
    done.uOldState = change.uOldState;
    done.uNewState = next;
    done.uChanged = LVIF_STATE;
    NotifyParent(m_hWnd, LVN_ITEMCHANGED, done.hdr);
    return true;
}

void CListView::SelectOnly(int index)
{
    // The others are deselected first, each with its own notifications. An index of -1 matches no
    // item, so the call then just clears the selection.
    for (int other = m_items.Next(-1, LVIS_SELECTED); other >= 0; other = m_items.Next(other, LVIS_SELECTED)) {
        if (other != index)
            ChangeState(other, 0, LVIS_SELECTED);
    }
    if (m_items.Valid(index))
        ChangeState(index, LVIS_SELECTED, LVIS_SELECTED);
}

void CListView::SelectRange(int from, int to)
{
    // The ends may come in either order and both belong to the range: mark 6 and a press on 2
    // select 2 to 6. Items outside lose their selection.
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < m_items.Count(); ++i) {
        const bool inside = i >= from && i <= to;
        ChangeState(i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

void CListView::Focus(int index)
{
    // Takes the focus away from the old item through ChangeState but leaves the selection alone.
    // An index without an item changes nothing here.
    if (m_items.Valid(index))
        ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(index);
}

int CListView::NextItem(int start, UINT flags)
{
    const UINT geometric = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    // These LVNI_* flags have the same values as the matching LVIS_* bits, so the mask can be
    // compared with item states directly.
    const UINT stateMask = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // Without a direction the search simply follows the index order; -1 as the start then begins
    // at the first item, while the directions below need a real one.
    if (!geometric)
        return m_items.Next(start, stateMask);
    if (!m_items.Valid(start))
        return -1;
    const int rows = RowsPerColumn();
    int step = 0;
    if (geometric & LVNI_ABOVE)
        step = -1;
    else if (geometric & LVNI_BELOW)
        step = 1;
    else if (geometric & LVNI_TOLEFT)
        step = -rows;
    else
        step = rows;
    // With five rows, the neighbours of item 7 are 6 above, 8 below, 2 to the left and 12 to the
    // right. In a list of 11 items there is no 12, so the search to the right ends with -1.
    for (int i = start + step; m_items.Valid(i); i += step) {
        // Above and below stay in the column.
        if ((geometric & (LVNI_ABOVE | LVNI_BELOW)) && i / rows != start / rows)
            break;
        if ((m_items.At(i).m_nState & stateMask) == stateMask)
            return i;
    }
    return -1;
}

// --- Input ---
//
// | state | event                                  | action                                     |
// |-------|----------------------------------------|--------------------------------------------|
// | any   | press on an item                       | focus the control; select only it, focus   |
// |       |   with Ctrl (multiple selection)       |   toggle it, focus it, mark it             |
// |       |   with Shift (multiple selection)      |   select mark..it, focus it                |
// | any   | press beside the items                 | clear the selection (without Ctrl/Shift)   |
// | any   | release after a press                  | NM_CLICK (NM_RCLICK for the right button)  |
// | any   | double click on an item                | NM_DBLCLK, LVN_ITEMACTIVATE                |
// | any   | WM_HSCROLL from its scroll bar         | columns scroll by one, a page or to the    |
// |       |                                        | thumb                                      |

void CListView::Activate(int index, POINT at)
{
    NMITEMACTIVATE activate{};
    activate.iItem = index;
    activate.ptAction = at;
    // GetKeyState reports a key that is down in the top bit, which makes the value negative.
    if (GetKeyState(VK_CONTROL) < 0)
        activate.uKeyFlags |= LVKF_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        activate.uKeyFlags |= LVKF_SHIFT;
    NotifyParent(m_hWnd, LVN_ITEMACTIVATE, activate.hdr);
}

void CListView::OnButtonDown(POINT client, bool right, bool doubleClick)
{
    // The focus is taken first, so NM_SETFOCUS reaches the parent before any selection change from
    // this press.
    if (GetFocus() != m_hWnd)
        SetFocus(m_hWnd);
    const int index = ItemAt(client, nullptr);
    // In a single-selection list both keys are ignored and the press counts as a plain one.
    const bool control = GetKeyState(VK_CONTROL) < 0 && !SingleSelection();
    const bool shift = GetKeyState(VK_SHIFT) < 0 && !SingleSelection();
    if (index < 0) {
        if (!control && !shift)
            SelectOnly(-1);
    } else if (control && !right) {
        const bool selected = (m_items.At(index).m_nState & LVIS_SELECTED) != 0;
        ChangeState(index, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        m_nMark = index;
        Focus(index);
    } else if (shift && !right && m_items.Valid(m_nMark)) {
        // The mark stays where it is, so a further press with Shift spans a new range from the
        // same item.
        SelectRange(m_nMark, index);
        Focus(index);
    } else if (!right || !(m_items.At(index).m_nState & LVIS_SELECTED)) {
        // Left presses not handled above end here, and so do right presses on an unselected item.
        // A right press on a selected item skips this, which keeps a multiple selection whole for
        // a command on it.
        SelectOnly(index);
        m_nMark = index;
        Focus(index);
    }
    // Kept for the button release, which reports this item even if the pointer has moved on; -1
    // means the press was beside the items.
    m_nLastClick = index;
    if (doubleClick && index >= 0) {
        NMITEMACTIVATE click{};
        click.iItem = index;
        click.ptAction = client;
        // The parent gets the double click first and the activation second; the right button does
        // not activate.
        NotifyParent(m_hWnd, right ? NM_RDBLCLK : NM_DBLCLK, click.hdr);
        if (!right)
            Activate(index, client);
    }
}

void CListView::OnScroll(WORD code, int position)
{
    // Steps may overshoot, since ScrollTo clamps them; SB_RIGHT passes the column count for that
    // reason.
    switch (code) {
    case SB_LINELEFT: ScrollTo(m_nFirstColumn - 1); break;
    case SB_LINERIGHT: ScrollTo(m_nFirstColumn + 1); break;
    case SB_PAGELEFT: ScrollTo(m_nFirstColumn - VisibleColumns()); break;
    case SB_PAGERIGHT: ScrollTo(m_nFirstColumn + VisibleColumns()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(position); break;
    case SB_LEFT: ScrollTo(0); break;
    case SB_RIGHT: ScrollTo(ColumnCount()); break;
    default: break;
    }
}

bool CListView::OnKeyDown(WPARAM key)
{
    NMLVKEYDOWN pressed{};
    pressed.wVKey = static_cast<WORD>(key);
    // The parent hears of the key before it acts and may change the list in response, so the count
    // and the focus are read only afterwards.
    NotifyParent(m_hWnd, LVN_KEYDOWN, pressed.hdr);
    // An empty list still claims the arrow keys, so they don't go on to the default handling.
    if (m_items.Count() == 0)
        return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
    const int rows = RowsPerColumn();
    // Without a focused item, movement is reckoned from the first one.
    const int from = m_items.Valid(m_nFocus) ? m_nFocus : 0;
    int target = from;
    switch (key) {
    case VK_UP: target = from - 1; break;
    case VK_DOWN: target = from + 1; break;
    // The neighbouring column is one column's worth of rows away. From item 2 with five rows this
    // gives -3, which the clamp further down turns into 0.
    case VK_LEFT: target = from - rows; break;
    case VK_RIGHT: target = from + rows; break;
    // A page is all completely visible columns: five rows in three columns move by 15 items.
    case VK_PRIOR: target = from - rows * VisibleColumns(); break;
    case VK_NEXT: target = from + rows * VisibleColumns(); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = m_items.Count() - 1; break;
    case VK_SPACE:
        // Ctrl with Space toggles the item, Space alone only adds it. In a single-selection list
        // ChangeState clears the previous item. Neither moves the focus or the mark.
        if (GetKeyState(VK_CONTROL) < 0 && !SingleSelection()) {
            const bool selected = (m_items.At(from).m_nState & LVIS_SELECTED) != 0;
            ChangeState(from, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        } else {
            ChangeState(from, LVIS_SELECTED, LVIS_SELECTED);
        }
        return true;
    case VK_RETURN: {
        NotifyParent(m_hWnd, NM_RETURN);
        // A key press has no position, so the activation reports (0, 0).
        Activate(from, POINT{});
        return true;
    }
    default:
        return false;
    }
    if (!m_items.Valid(m_nFocus) && (key == VK_DOWN || key == VK_RIGHT))
        target = 0;   // the first press only puts the focus on the first item
    target = std::clamp(target, 0, m_items.Count() - 1);
    const bool control = GetKeyState(VK_CONTROL) < 0 && !SingleSelection();
    const bool shift = GetKeyState(VK_SHIFT) < 0 && !SingleSelection();
    // Shift extends from the mark without moving it, so repeated presses grow or shrink the same
    // range.
    if (shift && m_items.Valid(m_nMark)) {
        SelectRange(m_nMark, target);
    } else if (!control) {
        SelectOnly(target);
        m_nMark = target;
    }
    // With Ctrl alone neither branch ran, so just the focus moves; Ctrl with Space can then toggle
    // the item reached.
    Focus(target);
    return true;
}

void CListView::OnCharacter(char character)
{
    // Control characters such as Enter, Escape and Backspace are not typed text. The cast lets
    // letters above 127 through, which would be negative as a signed char.
    if (static_cast<unsigned char>(character) < ' ' || m_items.Count() == 0)
        return;
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps round to zero.
    if (now - m_dwTypedAt > TYPE_AHEAD_MILLISECONDS)
        m_strTyped.clear();
    m_dwTypedAt = now;
    m_strTyped += character;
    // A longer prefix may still match the focused item; a first letter
    // moves on to the next one that starts with it.
    const int start = m_strTyped.size() > 1 && m_items.Valid(m_nFocus) ? m_nFocus - 1 : m_nFocus;
    // FindText begins one after `start`. With the focus on 4, a first "r" is looked for from 5 on,
    // while "re" begins again at 4. Wrapping makes the search cover the whole list.
    const int found = m_items.FindText(start, m_strTyped.c_str(), true, true);
    if (found < 0)
        return;
    SelectOnly(found);
    m_nMark = found;
    Focus(found);
}

// --- Messages ---

LRESULT CListView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This view of lParam holds just for the messages that carry an LVITEMA; the other cases
    // convert lParam for themselves.
    auto* item = reinterpret_cast<LVITEMA*>(lParam);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return m_items.Count();
    case LVM_INSERTITEMA:
        return item ? Insert(*item) : -1;
    case LVM_DELETEITEM:
        return Delete(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
        return DeleteAll();
    case LVM_SETITEMA:
        return item ? SetItem(*item) : FALSE;
    case LVM_GETITEMA:
        return item ? GetItem(*item) : FALSE;
    case LVM_SETITEMTEXTA: {
        if (!item || !m_items.Valid(static_cast<int>(wParam)))
            return FALSE;
        // A copy limited to the text is used, because this message gives the index in wParam and
        // other fields of the caller's structure must not take effect.
        LVITEMA text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = static_cast<int>(wParam);
        return SetItem(text);
    }
    case LVM_GETITEMTEXTA: {
        if (!item || !m_items.Valid(static_cast<int>(wParam)) || !item->pszText || item->cchTextMax <= 0)
            return 0;
        // The copy still points to the caller's buffer, so GetItem fills that buffer and its
        // length can be measured there.
        LVITEMA text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = static_cast<int>(wParam);
        GetItem(text);
        return static_cast<LRESULT>(std::strlen(item->pszText));
    }
    case LVM_SETITEMSTATE: {
        if (!item)
            return FALSE;
        // An index of -1 applies the state to every item; the answer is then TRUE even if the
        // parent refused some of the changes.
        if (static_cast<int>(wParam) == -1) {
            for (int i = 0; i < m_items.Count(); ++i)
                ChangeState(i, item->state, item->stateMask);
            return TRUE;
        }
        return ChangeState(static_cast<int>(wParam), item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
        return m_items.Valid(static_cast<int>(wParam)) ? (m_items.At(static_cast<int>(wParam)).m_nState & lParam) : 0;
    case LVM_GETNEXTITEM:
        return NextItem(static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
        return m_items.CountWith(LVIS_SELECTED);
    case LVM_GETSELECTIONMARK:
        return m_nMark;
    case LVM_SETSELECTIONMARK: {
        const int previous = m_nMark;
        // The mark is stored as given; the mouse and key handling test it with Valid before using
        // it.
        m_nMark = static_cast<int>(lParam);
        return previous;
    }
    case LVM_FINDITEMA: {
        const auto* find = reinterpret_cast<const LVFINDINFOA*>(lParam);
        if (!find)
            return -1;
        const bool wrap = (find->flags & LVFI_WRAP) != 0;
        // A search by item data takes precedence; the text is looked at only without LVFI_PARAM.
        if (find->flags & LVFI_PARAM)
            return m_items.FindData(static_cast<int>(wParam), find->lParam, wrap);
        return m_items.FindText(static_cast<int>(wParam), find->psz, (find->flags & LVFI_PARTIAL) != 0, wrap);
    }
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (!compare)
            return FALSE;
        const LPARAM sortData = static_cast<LPARAM>(wParam);
        // The caller's function compares the lParam values of two items, not their indices, and
        // gets wParam as its third argument.
        m_items.Sort([&](LPARAM a, LPARAM b) { return compare(a, b, sortData); });
        // The focus bit travels with its item during the sort, so the index is found again from
        // the bit.
        m_nFocus = m_items.Next(-1, LVIS_FOCUSED);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        // On entry rect->left names the wanted part (LVIR_*); the answer then overwrites the whole
        // rectangle.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !m_items.Valid(static_cast<int>(wParam)))
            return FALSE;
        *rect = ItemRect(static_cast<int>(wParam), rect->left);
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!hit)
            return -1;
        hit->iItem = ItemAt(hit->pt, &hit->flags);
        hit->iSubItem = 0;
        return hit->iItem;
    }
    case LVM_ENSUREVISIBLE:
        EnsureVisible(static_cast<int>(wParam));
        return m_items.Valid(static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_SCROLL: {
        // The distance comes in pixels, but the list moves by whole columns: at 126 pixels per
        // column, 260 scrolls by two and 100 not at all.
        const int columns = static_cast<int>(wParam) / std::max(1, ColumnWidth());
        ScrollTo(m_nFirstColumn + columns);
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        // The last column may be short or the list empty, so the index is kept within the items.
        return m_items.Count() ? std::min(m_nFirstColumn * RowsPerColumn(), m_items.Count() - 1) : 0;
    case LVM_GETCOUNTPERPAGE:
        return RowsPerColumn() * VisibleColumns();
    case LVM_REDRAWITEMS:
        for (int i = static_cast<int>(wParam); i <= static_cast<int>(lParam); ++i)
            InvalidateItem(i);
        return TRUE;
    case LVM_UPDATE:
        InvalidateItem(static_cast<int>(wParam));
        return TRUE;
    case LVM_GETSTRINGWIDTHA: {
        HDC dc = GetDC(m_hWnd);
        const LRESULT width = look::MeasureLabel(dc, reinterpret_cast<LPCSTR>(lParam), m_hFont ? m_hFont : DefaultControlFont()).cx;
        ReleaseDC(m_hWnd, dc);
        return width;
    }
    case LVM_GETCOLUMNWIDTH:
        return ColumnWidth();
    case LVM_SETCOLUMNWIDTH:
        // The width is a signed 16-bit value. Zero and negative ones, LVSCW_AUTOSIZE among them,
        // are stored as 0 and bring back the measured width.
        m_nColumnWidth = std::max(0, static_cast<int>(static_cast<SHORT>(LOWORD(lParam))));
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateScrollBar();
        return TRUE;
    case LVM_SETIMAGELIST: {
        // Any kind other than small or state selects the normal list. The previous list goes back
        // to the caller and is not destroyed here.
        HIMAGELIST* slot = wParam == LVSIL_SMALL ? &m_hSmallImages : wParam == LVSIL_STATE ? &m_hStateImages : &m_hNormalImages;
        HIMAGELIST previous = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        m_bMeasured = false;
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? m_hSmallImages
                                         : wParam == LVSIL_STATE ? m_hStateImages
                                                                 : m_hNormalImages);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
        COLORREF& target = message == LVM_SETBKCOLOR ? m_crBack : message == LVM_SETTEXTCOLOR ? m_crText : m_crTextBack;
        target = static_cast<COLORREF>(lParam);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETBKCOLOR:
        // CLR_NONE is reported as such, while CLR_DEFAULT is answered with the system colour in
        // force.
        return m_crBack == CLR_NONE ? CLR_NONE : Resolved(m_crBack, COLOR_WINDOW);
    case LVM_GETTEXTCOLOR:
        return Resolved(m_crText, COLOR_WINDOWTEXT);
    case LVM_GETTEXTBKCOLOR:
        return m_crTextBack == CLR_NONE ? CLR_NONE : Resolved(m_crTextBack, COLOR_WINDOW);

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                     message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK,
                     message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        NMITEMACTIVATE click{};
        click.iItem = m_nLastClick;
        click.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        NotifyParent(m_hWnd, message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, click.hdr);
        return 0;
    }
    case WM_HSCROLL: {
        int position = static_cast<SHORT>(HIWORD(wParam));
        // The message holds only 16 bits of the position, so during a drag the full value is
        // fetched from the scroll bar.
        if (LOWORD(wParam) == SB_THUMBTRACK) {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(m_hWnd, SB_HORZ, &info))
                position = info.nTrackPos;   // not cut to 16 bits
        }
        OnScroll(LOWORD(wParam), position);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Only the direction of the wheel counts: each message moves one column, to the left when
        // the wheel turns away from the user.
        ScrollTo(m_nFirstColumn + (static_cast<SHORT>(HIWORD(wParam)) > 0 ? -1 : 1));
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam))
            return 0;
        break;
    case WM_CHAR:
        OnCharacter(static_cast<char>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // In a dialog this brings arrow keys and characters to the list instead of moving between
        // controls. Tab and Enter are not asked for and stay with the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_bFocused = message == WM_SETFOCUS;
        NotifyParent(m_hWnd, m_bFocused ? NM_SETFOCUS : NM_KILLFOCUS);
        // The look of the selection and the focus rectangle depend on m_bFocused, so everything is
        // redrawn.
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // A larger window shows more columns, so the first one may have to move back to keep the
        // end of the list filled.
        m_nFirstColumn = std::clamp(m_nFirstColumn, 0, std::max(0, ColumnCount() - VisibleColumns()));
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateScrollBar();
        return 0;
    case WM_SETFONT:
        // The font remains the sender's. TextFont notices the change by comparing handles, so the
        // derived font needs no reset here.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        m_bMeasured = false;
        UpdateScrollBar();
        if (LOWORD(lParam))
            InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_ERASEBKGND: {
        // Without a background colour nothing is erased and whatever lies there shows through; the
        // answer 1 stops further erasing.
        if (m_crBack == CLR_NONE)
            return 1;
        RECT client{};
        GetClientRect(m_hWnd, &client);
        look::FillSolid(reinterpret_cast<HDC>(wParam), client, Resolved(m_crBack, COLOR_WINDOW));
        return 1;
    }
    case WM_PAINT:
        return PaintMessage(m_hWnd, wParam, [this](HDC dc) { Paint(dc); });
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// --- Drawing ---

HFONT CListView::TextFont()
{
    HFONT font = m_hFont ? m_hFont : DefaultControlFont();
    // A text background set by the owner may be a colour key that the owner
    // copies the list around; grey-scale edges blended into it would not
    // key out, so such text is drawn without them.
    if (m_crTextBack == CLR_DEFAULT || m_crTextBack == CLR_NONE)
        return font;
    // The derived font is reused as long as it was made from the font now in use; another handle
    // causes it to be rebuilt below.
    if (m_hAliasedFont && m_hAliasedFrom == font)
        return m_hAliasedFont;
    LOGFONTA description{};
    if (!GetObjectA(font, sizeof(description), &description))
        return font;
    description.lfQuality = NONANTIALIASED_QUALITY;
    if (m_hAliasedFont)
        DeleteObject(m_hAliasedFont);
    m_hAliasedFont = CreateFontIndirectA(&description);
    m_hAliasedFrom = font;
    // If the font can't be created, the text is drawn with the ordinary one.
    return m_hAliasedFont ? m_hAliasedFont : font;
}

void CListView::PaintItem(HDC dc, int index, HFONT font)
{
    const CListItem& item = m_items.At(index);
    const bool selected = (item.m_nState & LVIS_SELECTED) != 0;
    // Without the focus the selection is shown only under LVS_SHOWSELALWAYS, and then in the
    // button colour with ordinary text.
    const bool showSelection = selected && (m_bFocused || (Style() & LVS_SHOWSELALWAYS));
    const RECT label = ItemRect(index, LVIR_LABEL);
    if (m_hSmallImages && item.m_nImage >= 0) {
        const RECT icon = ItemRect(index, LVIR_ICON);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_hSmallImages, &cx, &cy);
        // The icon is centred in its row: 16 pixels high in a row from 38 to 57, it starts at (38
        // + 57 - 16) / 2 = 39.
        ImageList_Draw(m_hSmallImages, item.m_nImage, dc, icon.left, (icon.top + icon.bottom - cy) / 2,
                       ILD_TRANSPARENT | (showSelection && m_bFocused ? ILD_BLEND50 : 0));
    }
    COLORREF ink = Resolved(m_crText, COLOR_WINDOWTEXT);
    if (showSelection) {
        look::FillSolid(dc, label, GetSysColor(m_bFocused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        if (m_bFocused)
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (m_crTextBack != CLR_NONE) {
        look::FillSolid(dc, label, Resolved(m_crTextBack, COLOR_WINDOW));
    }
    RECT text = label;
    text.left += ITEM_MARGIN;
    look::Label(dc, item.m_strText.c_str(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                ink, font);
    // Drawn last, because the fill above would cover it.
    if (m_bFocused && index == m_nFocus)
        look::FocusRectangle(dc, label);
}

void CListView::Paint(HDC dc)
{
    const RECT area = ItemsArea();
    const int rows = RowsPerColumn();
    const int first = m_nFirstColumn * rows;
    // One column more than fits completely is drawn, for the part still visible at the right edge.
    // With first column 2, three visible and five rows, items 10 to 29 are painted.
    const int last = std::min(m_items.Count(), (m_nFirstColumn + VisibleColumns() + 1) * rows);
    HFONT font = TextFont();
    // Saving and restoring the DC takes the clipping away again, so it does not stay behind in a
    // DC supplied by someone else.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (int i = first; i < last; ++i)
        PaintItem(dc, i, font);
    RestoreDC(dc, saved);
}

} // namespace platform::comctl
