// The LISTBOX class's behaviour: items, selection, keys, mouse, scrolling.
//
// Index: the procedure / creation and items / selection and notifications /
// keyboard / mouse / geometry / registration.
#include "controls/ListBoxControl.h"

#include "controls/ControlClasses.h"

#include <algorithm>
#include <cstring>

namespace platform::controls {

namespace {

// Typed characters within this time make one prefix.
constexpr DWORD TYPE_AHEAD_MILLISECONDS = 1000;

} // namespace

// --- The procedure ---

LRESULT CListBoxControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Item indexes arrive in wParam and are cast to int, so a caller's (WPARAM)-1 reaches the
    // handlers as -1: the end for LB_INSERTSTRING, no selection for LB_SETCURSEL, the start of the
    // list for the searches.
    switch (message) {
    case WM_CREATE:
        OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    // The items go while the window still exists, so the owner of an owner-drawn list gets its
    // WM_DELETEITEM for each of them.
    case WM_DESTROY:
        OnResetContent();
        return 0;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return DefWindowProcA(m_hWnd, message, wParam, 0);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font.Get());
    case WM_PAINT:
        // A DC in wParam is a layer of the caller's.
        PaintMessage(m_hWnd, wParam, [this, wParam](HDC dc) { Paint(dc, wParam != 0); });
        return 0;
    case WM_ERASEBKGND:
        return 1;   // WM_PAINT fills the background with the WM_CTLCOLORLISTBOX brush
    // ScrollIntoView ends in OnSetTopIndex, which fits the top item to the new height before the
    // bar is given its page and position.
    case WM_SIZE:
        ScrollIntoView(m_model.Focused());
        UpdateScrollBar();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(message == WM_SETFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnMouseUp();
        return 0;
    // This also arrives from the ReleaseCapture in OnMouseUp, which has cleared the flag by then.
    // When another window takes the capture, this is what ends the drag.
    case WM_CAPTURECHANGED:
        m_bTracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case LB_ADDSTRING:
        return OnAddString(lParam);
    case LB_INSERTSTRING:
        return OnInsertString(static_cast<int>(wParam), lParam);
    case LB_DELETESTRING:
        return OnDeleteString(static_cast<int>(wParam));
    case LB_RESETCONTENT:
        OnResetContent();
        return LB_OKAY;
    case LB_GETCOUNT:
        return m_model.Count();
    case LB_SETCURSEL:
        return OnSetCurSel(static_cast<int>(wParam));
    case LB_GETCURSEL:
        return m_model.Selected();
    case LB_GETTEXT:
        return OnGetText(static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        return OnGetTextLength(static_cast<int>(wParam));
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return OnFindString(static_cast<int>(wParam), lParam, message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING:
        return OnSelectString(static_cast<int>(wParam), lParam);
    case LB_GETITEMDATA:
        return m_model.IsIndex(static_cast<int>(wParam))
                   ? static_cast<LRESULT>(m_model.Item(static_cast<int>(wParam)).m_nData)
                   : LB_ERR;
    case LB_SETITEMDATA:
        if (!m_model.IsIndex(static_cast<int>(wParam)))
            return LB_ERR;
        m_model.Item(static_cast<int>(wParam)).m_nData = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return m_model.Top();
    case LB_SETTOPINDEX:
        return OnSetTopIndex(static_cast<int>(wParam));
    case LB_GETITEMRECT:
        return OnGetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    // Only a list with a height per item looks at the index; the others answer the common height
    // whatever wParam holds.
    case LB_GETITEMHEIGHT:
        if (IsVariable())
            return m_model.IsIndex(static_cast<int>(wParam)) ? ItemHeight(static_cast<int>(wParam)) : LB_ERR;
        return m_nItemHeight;
    case LB_SETITEMHEIGHT:
        return OnSetItemHeight(static_cast<int>(wParam), LOWORD(lParam));
    case LB_GETCARETINDEX:
        return m_model.Focused();
    // Moves the focused item without touching the selection or notifying anyone. The old item is
    // invalidated before scrolling because ItemRect counts from the current top.
    case LB_SETCARETINDEX:
        if (!m_model.IsIndex(static_cast<int>(wParam)))
            return LB_ERR;
        InvalidateItem(m_model.Focused());
        m_model.Focus(static_cast<int>(wParam));
        ScrollIntoView(m_model.Focused());
        InvalidateItem(m_model.Focused());
        return LB_OKAY;
    case LB_ITEMFROMPOINT:
        return OnItemFromPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    default:
        return DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
}

// --- Creation and items ---

void CListBoxControl::OnCreate(const CREATESTRUCTA* create)
{
    if (create && (create->style & LBS_COMBOBOX))
        m_hCombo = static_cast<HWND>(create->lpCreateParams);
    // Remembered from creation because the window's own WS_VSCROLL bit changes as SetScrollInfo
    // hides and shows the bar.
    m_bVerticalBar = create && (create->style & WS_VSCROLL);
    // Gives m_nItemHeight its value before the first item arrives, since ItemFor copies it into
    // each new item.
    OnSetFont(nullptr, false);
}

// Derives the common item height from the font. Items already in the list keep their own
// m_nHeight, which counts only when heights vary.
void CListBoxControl::OnSetFont(HFONT font, bool bRedraw)
{
    m_font.Set(font);
    const TEXTMETRICA metrics = FontMetrics(m_hWnd, m_font.ForDrawing(false));
    // At least 1, so that an item takes up room: with height 0, PageSize would count every
    // remaining item as fitting and ItemAt would find none.
    m_nItemHeight = std::max<int>(1, metrics.tmHeight);
    if (Style() & LBS_OWNERDRAWFIXED) {
        // A fixed owner-drawn list asks its owner once for the height of all items.
        CListItem probe;
        // The font's height is the proposal the owner sees. With a 16 pixel font, an owner that
        // leaves the structure alone gets 16, and one that writes 24 gets 24 for all items.
        probe.m_nHeight = m_nItemHeight;
        MeasureItem(0, probe);
        m_nItemHeight = std::max(1, probe.m_nHeight);
    }
    UpdateScrollBar();
    if (bRedraw)
        InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Decides what the LPARAM of the add, insert and find messages means: a pointer to text, or the
// item's value itself. A list that is not owner-drawn has strings even without LBS_HASSTRINGS.
bool CListBoxControl::HasStrings() const
{
    return !IsOwnerDrawn() || (Style() & LBS_HASSTRINGS);
}

// Builds an item that is not in the list yet. Text is copied, so the caller's buffer is free
// afterwards, and a null pointer gives an empty text.
CListItem CListBoxControl::ItemFor(LPARAM value) const
{
    CListItem item;
    if (HasStrings())
        item.m_strText = value ? reinterpret_cast<LPCSTR>(value) : "";
    else
        item.m_nData = static_cast<ULONG_PTR>(value);   // without strings the value is the item
    // A starting value; InsertItem lets the owner replace it when heights vary.
    item.m_nHeight = m_nItemHeight;
    return item;
}

int CListBoxControl::Compare(const CListItem& a, const CListItem& b) const
{
    if (HasStrings())
        return CompareTextNoCase(a.m_strText, b.m_strText);
    // Without strings the owner says how two items sort.
    const HWND owner = m_hCombo ? GetParent(m_hCombo) : GetParent(m_hWnd);
    // For a combo's list the messages to the owner go to the combo's parent and carry the combo's
    // type, ID and window, so the owner deals with the combo alone. MeasureItem and DeleteItemData
    // follow the same rule.
    COMPAREITEMSTRUCT compare{};
    compare.CtlType = m_hCombo ? ODT_COMBOBOX : ODT_LISTBOX;
    compare.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hCombo ? m_hCombo : m_hWnd));
    compare.hwndItem = m_hCombo ? m_hCombo : m_hWnd;
    // The new item has no index while its place is being looked for, so both IDs are -1 and the
    // owner must compare by the item data.
    compare.itemID1 = static_cast<UINT>(-1);
    compare.itemData1 = a.m_nData;
    compare.itemID2 = static_cast<UINT>(-1);
    compare.itemData2 = b.m_nData;
    compare.dwLocaleId = GetUserDefaultLCID();
    return static_cast<int>(SendMessageA(owner, WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare)));
}

// item.m_nHeight goes in as the proposal and comes out as the answer. The item is passed by itself
// because at this point the model does not hold it.
void CListBoxControl::MeasureItem(int index, CListItem& item) const
{
    const HWND owner = m_hCombo ? GetParent(m_hCombo) : GetParent(m_hWnd);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = m_hCombo ? ODT_COMBOBOX : ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hCombo ? m_hCombo : m_hWnd));
    measure.itemID = static_cast<UINT>(index);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    measure.itemWidth = static_cast<UINT>(client.right);
    measure.itemHeight = static_cast<UINT>(item.m_nHeight);
    measure.itemData = item.m_nData;
    SendMessageA(owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // A zero, or a value so large that it turns negative as an int, becomes 1.
    item.m_nHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

int CListBoxControl::InsertItem(int index, CListItem item)
{
    // The owner is asked before the insertion, with the index the item is about to get: appending
    // with -1 to a list of 5 asks about item 5.
    if (IsVariable())
        MeasureItem(index < 0 ? m_model.Count() : index, item);
    const int position = m_model.Insert(index, std::move(item));
    if (position < 0)
        return LB_ERR;
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return position;
}

LRESULT CListBoxControl::OnAddString(LPARAM value)
{
    CListItem item = ItemFor(value);
    int position = -1;
    // Position -1 appends. In a sorted list without strings each comparison is a WM_COMPAREITEM
    // sent to the owner, so the owner runs in the middle of this search.
    if (Style() & LBS_SORT)
        position = m_model.SortedPosition(item, [this](const CListItem& a, const CListItem& b) { return Compare(a, b); });
    return InsertItem(position, std::move(item));
}

LRESULT CListBoxControl::OnInsertString(int index, LPARAM value)
{
    // LB_INSERTSTRING never sorts; -1 is the end.
    return InsertItem(index, ItemFor(value));
}

// Lets the owner release what the item's value refers to. It reads the item from the model, so it
// must run before the item is removed, and the caller must have checked the index.
void CListBoxControl::DeleteItemData(int index) const
{
    if (!IsOwnerDrawn())
        return;
    const HWND owner = m_hCombo ? GetParent(m_hCombo) : GetParent(m_hWnd);
    DELETEITEMSTRUCT deleted{};
    deleted.CtlType = m_hCombo ? ODT_COMBOBOX : ODT_LISTBOX;
    deleted.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hCombo ? m_hCombo : m_hWnd));
    deleted.itemID = static_cast<UINT>(index);
    deleted.hwndItem = m_hCombo ? m_hCombo : m_hWnd;
    deleted.itemData = m_model.Item(index).m_nData;
    SendMessageA(owner, WM_DELETEITEM, deleted.CtlID, reinterpret_cast<LPARAM>(&deleted));
}

LRESULT CListBoxControl::OnDeleteString(int index)
{
    if (!m_model.IsIndex(index))
        return LB_ERR;
    DeleteItemData(index);
    m_model.Delete(index);
    OnSetTopIndex(m_model.Top());   // the last page stays full
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return m_model.Count();
}

void CListBoxControl::OnResetContent()
{
    // The model is emptied only after the owner has heard about every item, so each index sent
    // still names the item it is about.
    for (int index = m_model.Count() - 1; index >= 0; --index)
        DeleteItemData(index);
    m_model.Clear();
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The buffer's size is not known here: the caller must provide room for the length LB_GETTEXTLEN
// gives plus the terminating zero, which the returned length leaves out.
LRESULT CListBoxControl::OnGetText(int index, LPSTR buffer) const
{
    if (!m_model.IsIndex(index) || !buffer)
        return LB_ERR;
    const CListItem& item = m_model.Item(index);
    if (!HasStrings()) {
        // Without strings, the text is the item's value.
        std::memcpy(buffer, &item.m_nData, sizeof(item.m_nData));
        // The raw bytes of the value, 4 or 8 depending on the pointer size, with no terminating
        // zero.
        return sizeof(item.m_nData);
    }
    std::memcpy(buffer, item.m_strText.c_str(), item.m_strText.size() + 1);
    return static_cast<LRESULT>(item.m_strText.size());
}

LRESULT CListBoxControl::OnGetTextLength(int index) const
{
    if (!m_model.IsIndex(index))
        return LB_ERR;
    return HasStrings() ? static_cast<LRESULT>(m_model.Item(index).m_strText.size())
                        : static_cast<LRESULT>(sizeof(ULONG_PTR));
}

LRESULT CListBoxControl::OnFindString(int start, LPARAM value, bool bExact) const
{
    if (!HasStrings()) {
        // Without strings an item is found by its value.
        for (int step = 0; step < m_model.Count(); ++step) {
            // Starts behind `start` and wraps around, so the start item is looked at last: with 4
            // items and start 2 the order is 3, 0, 1, 2. Start -1 begins at item 0.
            const int index = (start + 1 + step) % m_model.Count();
            if (m_model.Item(index).m_nData == static_cast<ULONG_PTR>(value))
                return index;
        }
        return LB_ERR;
    }
    const int found = m_model.Find(value ? reinterpret_cast<LPCSTR>(value) : "", start, bExact);
    return found < 0 ? LB_ERR : found;
}

// --- Selection and notifications ---

LRESULT CListBoxControl::OnSetCurSel(int index)
{
    // Kept so that both the old and the new item can be redrawn. Nothing is notified here: a
    // selection made by the program is silent, and LBN_SELCHANGE comes from UserSelect.
    const int previous = m_model.Selected();
    m_model.Select(index);
    if (m_model.Selected() >= 0) {
        m_model.Focus(index);
        ScrollIntoView(index);
    }
    if (previous != m_model.Selected()) {
        InvalidateItem(previous);
        InvalidateItem(m_model.Selected());
    }
    // -1 clears the selection and answers LB_ERR, as the platform does.
    return m_model.Selected() < 0 ? LB_ERR : m_model.Selected();
}

LRESULT CListBoxControl::OnSelectString(int start, LPARAM value)
{
    // A prefix search; when nothing matches, the current selection stays as it was.
    const LRESULT found = OnFindString(start, value, false);
    if (found == LB_ERR)
        return LB_ERR;
    return OnSetCurSel(static_cast<int>(found));
}

// A combo hears from its list directly, while a list of its own reports to its parent.
void CListBoxControl::NotifyOwner(UINT code) const
{
    if (!Notifies())
        return;
    Notify(m_hCombo ? m_hCombo : GetParent(m_hWnd), m_hWnd, code);
}

// The common path of keys, type-ahead and mouse. The focused item moves and scrolls into view even
// when the selection stays the same.
void CListBoxControl::UserSelect(int index)
{
    if (!m_model.IsIndex(index))
        return;
    InvalidateItem(m_model.Focused());
    m_model.Focus(index);
    ScrollIntoView(index);
    InvalidateItem(index);
    // Leaving here keeps a drag within one item from sending LBN_SELCHANGE for every mouse move.
    if (m_model.Selected() == index)
        return;
    OnSetCurSel(index);
    // A drop-down list tells its combo only when a choice is made (see ComboBoxControl.cpp).
    if (!IsDrivenByCombo())
        NotifyOwner(LBN_SELCHANGE);
}

void CListBoxControl::OnFocus(bool bFocused)
{
    m_bFocused = bFocused;
    InvalidateItem(m_model.Focused());
    NotifyOwner(bFocused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

// --- Keyboard ---

void CListBoxControl::OnKeyDown(UINT virtualKey)
{
    const int count = m_model.Count();
    if (count == 0)
        return;
    // Keys count from the selected item, or from the focused one when nothing is selected.
    const int current = m_model.Selected() >= 0 ? m_model.Selected() : m_model.Focused();
    const bool bNone = m_model.Selected() < 0;
    int target = current;
    switch (virtualKey) {
    case VK_UP:
    case VK_LEFT:
        // Without a selection the first arrow key selects the focused item instead of stepping
        // past it: with focus on 0, Down selects 0 and the next Down selects 1.
        target = bNone ? current : current - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        target = bNone ? current : current + 1;
        break;
    case VK_PRIOR:
        // One item less than a page, so that one stays in view as a landmark: with 5 items to a
        // page, Page Up goes from 10 to 6 and Page Down to 14.
        target = current - (PageSize() - 1);
        break;
    case VK_NEXT:
        target = current + (PageSize() - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return;
    }
    // Stops at both ends instead of wrapping. std::clamp needs a lower bound no greater than the
    // upper one, which the early return for an empty list guarantees.
    UserSelect(std::clamp(target, 0, count - 1));
}

// Type-ahead: characters typed quickly one after another make a prefix the
// selection jumps to; the same letter again steps through the items that
// start with it.
void CListBoxControl::OnChar(char character)
{
    // Backspace, Enter, Escape and other control characters are not part of a prefix. The cast
    // matters because char is signed: 0xE9 would be negative and count as a control character.
    if (static_cast<unsigned char>(character) < 0x20 || !HasStrings())
        return;
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds, so the prefix goes on.
    if (now - m_dwTypedAt > TYPE_AHEAD_MILLISECONDS)
        m_strTyped.clear();
    m_dwTypedAt = now;
    // A repeated letter leaves the prefix at one character, so a quick "bb" steps twice through
    // the items with b and does not look for "bb".
    const bool bRepeat = m_strTyped.size() == 1 && m_strTyped[0] == character;
    if (!bRepeat)
        m_strTyped += character;
    const int current = m_model.Selected();
    // A longer prefix may still match the current item; a new first letter moves on.
    const int start = m_strTyped.size() > 1 ? current - 1 : current;
    // With item 4 selected, "b" searches from behind 4, while "be" starts behind 3 and so tries
    // item 4 first. With no selection a longer prefix would give -2, which becomes -1, the start
    // of the list.
    const int found = m_model.Find(m_strTyped, start < 0 && m_strTyped.size() > 1 ? -1 : start, false);
    if (found >= 0)
        UserSelect(found);
}

// --- Mouse ---
//
//   state     | event              | action                                  | next
//   ----------+--------------------+-----------------------------------------+---------
//   Idle      | button down        | focus, capture, select the item there   | Tracking
//   Idle      | double click       | as button down, then LBN_DBLCLK         | Tracking
//   Tracking  | move               | select the item under the point (above  | Tracking
//             |                    | or below the list: scroll one item)     |
//   Tracking  | button up, capture | release                                 | Idle
//             | lost               |                                         |
//
// A combo's drop-down list is driven by its combo, which keeps the capture.

void CListBoxControl::OnMouseDown(POINT point, bool bDoubleClick)
{
    // The list of a CBS_SIMPLE combo leaves the focus with the combo's edit.
    const HWND focus = m_hCombo ? m_hCombo : m_hWnd;
    // Focus moves before the selection does, so a plain list's parent hears LBN_SETFOCUS ahead of
    // LBN_SELCHANGE.
    if (!IsDrivenByCombo() && GetFocus() != focus && !(m_hCombo && IsChild(m_hCombo, GetFocus())))
        SetFocus(focus);
    const int index = ItemAt(point);
    if (index >= 0)
        UserSelect(index);
    // Tracking begins even when the button went down on empty space, so a drag can start there and
    // move onto the items.
    if (!IsDrivenByCombo()) {
        m_bTracking = true;
        SetCapture(m_hWnd);
    }
    // Sent after the selection is in place, so the owner can ask for the current item while
    // handling it.
    if (bDoubleClick && index >= 0)
        NotifyOwner(LBN_DBLCLK);
}

void CListBoxControl::OnMouseMove(POINT point)
{
    // OnMouseDown leaves m_bTracking clear for a list driven by its combo, so plain mouse moves
    // select nothing there.
    if (!m_bTracking || GetCapture() != m_hWnd)
        return;
    const int count = m_model.Count();
    if (count == 0)
        return;
    int index = ItemAt(point);
    // The neighbour just outside the view is selected, and UserSelect scrolls it in. With top 5
    // and 4 items to a page, a point above gives item 4 and one below gives item 9. Each mouse
    // move scrolls once; no timer repeats it.
    if (point.y < 0)
        index = std::max(0, m_model.Top() - 1);
    else if (index < 0)
        index = std::min(count - 1, m_model.Top() + PageSize());
    UserSelect(index);
}

void CListBoxControl::OnMouseUp()
{
    if (!m_bTracking)
        return;
    // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED back to this window before it
    // returns.
    m_bTracking = false;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
}

void CListBoxControl::OnMouseWheel(int delta)
{
    // Three items per notch: a delta of 120 moves the top up by 3, -120 down by 3. Multiplying
    // before dividing lets a finer wheel's delta of 40 still move one item.
    OnSetTopIndex(m_model.Top() - 3 * delta / WHEEL_DELTA);
}

void CListBoxControl::OnVScroll(UINT code, int thumb)
{
    // The targets below may lie outside the list; OnSetTopIndex brings them into range, which is
    // why SB_BOTTOM can simply pass the item count.
    const int top = m_model.Top();
    switch (code) {
    case SB_LINEUP: OnSetTopIndex(top - 1); break;
    case SB_LINEDOWN: OnSetTopIndex(top + 1); break;
    // A page keeps one item of the old view, but moves by at least 1 so that a list showing a
    // single item still scrolls.
    case SB_PAGEUP: OnSetTopIndex(top - std::max(1, PageSize() - 1)); break;
    case SB_PAGEDOWN: OnSetTopIndex(top + std::max(1, PageSize() - 1)); break;
    case SB_TOP: OnSetTopIndex(0); break;
    case SB_BOTTOM: OnSetTopIndex(m_model.Count()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: OnSetTopIndex(thumb); break;
    default: break;
    }
}

// --- Geometry ---

int CListBoxControl::ItemHeight(int index) const
{
    // An index outside the list gets the common height, which gives ItemRect a usable answer for
    // item 0 of an empty list.
    if (IsVariable() && m_model.IsIndex(index))
        return m_model.Item(index).m_nHeight;
    return m_nItemHeight;
}

int CListBoxControl::ClientHeight() const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    return client.bottom - client.top;
}

// Counts the whole items that fit from the current top: with 100 pixels and items of 30 that is 3,
// as the fourth would end at 120. When heights vary, the answer changes with the top. It is at
// least 1, even if the first item is cut off.
int CListBoxControl::PageSize() const
{
    int used = 0;
    int count = 0;
    for (int index = m_model.Top(); index < m_model.Count(); ++index) {
        used += ItemHeight(index);
        if (used > ClientHeight())
            break;
        ++count;
    }
    return std::max(1, count);
}

void CListBoxControl::ScrollIntoView(int index)
{
    if (!m_model.IsIndex(index))
        return;
    int top = m_model.Top();
    if (index < top) {
        top = index;
    } else {
        // Move the top down until the item's bottom is inside the client area.
        int bottom = 0;
        for (int i = top; i <= index; ++i)
            bottom += ItemHeight(i);
        // Scrolls no further than needed. With 100 pixels, items of 30, top 0 and index 5, bottom
        // falls from 180 to 90 and the top becomes 3. The check against index stops at the item
        // itself when it is taller than the client area.
        while (bottom > ClientHeight() && top < index)
            bottom -= ItemHeight(top++);
    }
    // Called even when the top is unchanged, because the limit in OnSetTopIndex may have moved
    // with the window's height.
    OnSetTopIndex(top);
}

// All scrolling ends here, so this is where the range of the top item is kept and where the bar
// and the picture follow a change.
LRESULT CListBoxControl::OnSetTopIndex(int index)
{
    if (m_model.Count() == 0)
        return index == 0 ? LB_OKAY : LB_ERR;
    if (index < 0)
        index = 0;
    // The last page stays full: no empty space below the last item.
    int room = ClientHeight();
    // Walks up from the last item while whole items fit. With 10 items of 30 and 100 pixels, room
    // goes 70, 40, 10 and lowest ends at 7, so a request for 9 gives 7.
    int lowest = m_model.Count();
    while (lowest > 0 && room - ItemHeight(lowest - 1) >= 0) {
        room -= ItemHeight(lowest - 1);
        --lowest;
    }
    index = std::min(index, std::max(0, lowest));
    if (index != m_model.Top()) {
        m_model.SetTop(index);
        UpdateScrollBar();
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    return LB_OKAY;
}

void CListBoxControl::UpdateScrollBar()
{
    // While the bar is being set, the WM_SIZE it causes may still scroll and repaint, but does not
    // set the bar again.
    if (!m_bVerticalBar || m_bUpdatingBar)
        return;
    // Showing or hiding the bar resizes the client area, which comes back here.
    m_bUpdatingBar = true;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    // The range includes its last value, so 10 items are 0 to 9. With a page of 3 the thumb can
    // reach 9 - 3 + 1 = 7, the same limit OnSetTopIndex works out.
    info.nMax = std::max(0, m_model.Count() - 1);
    // An empty list has range 0 to 0 and page 1, which leaves nothing to scroll.
    info.nPage = static_cast<UINT>(m_model.Count() == 0 ? 1 : PageSize());
    info.nPos = m_model.Top();
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    m_bUpdatingBar = false;
}

RECT CListBoxControl::ItemRect(int index) const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // Measured from the top item, which sits at y 0. Items scrolled off above get negative
    // positions: with top 5 and items of 20, item 3 spans -40 to -20.
    int top = 0;
    if (index >= m_model.Top()) {
        for (int i = m_model.Top(); i < index; ++i)
            top += ItemHeight(i);
    } else {
        for (int i = index; i < m_model.Top(); ++i)
            top -= ItemHeight(i);
    }
    return RECT{client.left, top, client.right, top + ItemHeight(index)};
}

LRESULT CListBoxControl::OnGetItemRect(int index, RECT* rect) const
{
    // Item 0 of an empty list is accepted too and gets a rectangle of the common height.
    if (!rect || (!m_model.IsIndex(index) && !(index == 0 && m_model.Count() == 0)))
        return LB_ERR;
    *rect = ItemRect(index);
    return LB_OKAY;
}

LRESULT CListBoxControl::OnSetItemHeight(int index, int height)
{
    if (height <= 0 || height > 255)
        return LB_ERR;
    // When heights vary only the given item changes; otherwise the index is ignored and the height
    // applies to all.
    if (IsVariable()) {
        if (!m_model.IsIndex(index))
            return LB_ERR;
        m_model.Item(index).m_nHeight = height;
    } else {
        m_nItemHeight = height;
    }
    UpdateScrollBar();
    InvalidateRect(m_hWnd, nullptr, FALSE);
    return LB_OKAY;
}

// Gives -1 outside the client area and in the empty space below the last item. An item's lower
// edge belongs to the next one: with items of 20, y 19 is the top item and y 20 the one after it.
int CListBoxControl::ItemAt(POINT point) const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    if (!PtInRect(&client, point))
        return -1;
    int top = 0;
    for (int index = m_model.Top(); index < m_model.Count(); ++index) {
        const int bottom = top + ItemHeight(index);
        if (point.y < bottom)
            return index;
        top = bottom;
    }
    return -1;
}

LRESULT CListBoxControl::OnItemFromPoint(POINT point) const
{
    // The nearest item, and in the high word 1 when the point is outside every item.
    const int index = ItemAt(point);
    if (index >= 0)
        return MAKELONG(static_cast<WORD>(index), 0);
    // A click in the empty space below 10 items answers item 9 with 1 in the high word; an empty
    // list answers item 0 in the same way.
    const int nearest = point.y < 0 ? m_model.Top() : std::max(0, m_model.Count() - 1);
    return MAKELONG(static_cast<WORD>(nearest), 1);
}

void CListBoxControl::InvalidateItem(int index)
{
    // Callers may pass -1 for no selection or no previous item, and nothing happens.
    if (!m_model.IsIndex(index))
        return;
    const RECT rect = ItemRect(index);
    // No erasing is asked for, as WM_PAINT fills the background itself.
    InvalidateRect(m_hWnd, &rect, FALSE);
}

} // namespace platform::controls

void RegisterListBoxClass(HINSTANCE hSystem)
{
    using namespace platform::controls;
    // Without CS_DBLCLKS the second press of a double click would arrive as another
    // WM_LBUTTONDOWN, and LBN_DBLCLK would not be sent.
    RegisterControlClass(hSystem, "ListBox", ControlWindowProc<CListBoxControl>, CS_DBLCLKS);
    // The drop-down part of a combo box: the same list, shown above others.
    RegisterControlClass(hSystem, "ComboLBox", ControlWindowProc<CListBoxControl>, CS_DBLCLKS | CS_SAVEBITS);
}
