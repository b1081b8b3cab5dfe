// The tab control, in sections: layout (with the scroll arrows), items,
// changes the user makes and the messages, drawing.
#include "CTabControl.h"

#include <platform/classic_look.h>
#include "ControlClasses.h"
#include "ControlWindow.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl {

namespace {

constexpr int SCROLLER_ID = 1;
// Pixels added at the left, right and top when painting; the layout and hit testing do not know of
// them.
constexpr int SELECTED_GROWTH = 2;   // a selected tab stands out by this much
constexpr int PAGE_MARGIN = 2;       // between the frame and the page area
constexpr int TAB_EDGE = 3;          // a tab's edge and the gap inside it, each side

} // namespace

// With CS_DBLCLKS the second press of a quick pair arrives as WM_LBUTTONDBLCLK, which OnMessage
// therefore handles just like WM_LBUTTONDOWN.
bool RegisterTabControl()
{
    return RegisterControlClass(WC_TABCONTROLA, ControlProc<CTabControl>, CS_DBLCLKS, COLOR_BTNFACE);
}

// --- Layout ---

void CTabControl::Invalidate()
{
    // Nothing is measured here. The next call of Layout() does that, so several changes in a row
    // cost one pass.
    m_bLayoutValid = false;
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A height set with TCM_SETITEMSIZE wins. Otherwise the taller of text and image gets the padding
// twice and two pixels more: text 13 high with padding 3 gives 13 + 6 + 2 = 21. The fixed sample
// text keeps the height independent of the items' own labels.
int CTabControl::TabHeight()
{
    if (m_sizeFixed.cy > 0)
        return m_sizeFixed.cy;
    HDC dc = GetDC(m_hWnd);
    const SIZE text = look::MeasureLabel(dc, "Xg", m_hFont ? m_hFont : DefaultControlFont());
    ReleaseDC(m_hWnd, dc);
    int image = 0;
    int imageWidth = 0;
    if (m_hImages)
        ImageList_GetIconSize(m_hImages, &imageWidth, &image);
    return std::max<int>(text.cy, image) + 2 * m_sizePadding.cy + 2;
}

// A label 40 wide with padding 6 and no image gives 40 + 12 + 6 = 58; a 16-pixel image adds 16 +
// 3, giving 77. PaintTab steps over the image by the same amount, so the two must change together.
int CTabControl::TabWidth(HDC dc, const CItem& item) const
{
    const DWORD style = Style();
    if ((style & TCS_FIXEDWIDTH) && m_sizeFixed.cx > 0)
        return m_sizeFixed.cx;
    int width = look::MeasureLabel(dc, item.m_strText.c_str(), m_hFont ? m_hFont : DefaultControlFont()).cx;
    if (m_hImages && item.m_nImage >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_hImages, &cx, &cy);
        width += cx + m_sizePadding.cx / 2;
    }
    // Padding on both sides, and the two-pixel edge PaintTab draws inside.
    width += 2 * m_sizePadding.cx + 2 * TAB_EDGE;
    // Any negative m_nMinWidth selects the default, which is 24 with padding 6. Tabs with a fixed
    // width have returned above and ignore the minimum.
    const int minimum = m_nMinWidth >= 0 ? m_nMinWidth : 2 * m_sizePadding.cx + 12;
    return std::max(width, minimum);
}

// Everything that needs tab rectangles comes through here, so a stale layout is renewed before it
// is read. The result is a reference to m_layout and changes under its holder when a later call
// lays out again.
const CTabLayoutResult& CTabControl::Layout()
{
    if (m_bLayoutValid)
        return m_layout;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const DWORD style = Style();
    CTabLayoutInput input;
    input.m_nClientWidth = client.right;
    input.m_nTabHeight = TabHeight();
    input.m_bMultiLine = (style & TCS_MULTILINE) != 0;
    input.m_bButtons = (style & TCS_BUTTONS) != 0;
    input.m_nSelected = m_nSelected;
    input.m_nFirstVisible = m_nFirstVisible;
    // Must agree with the size and place UpdateScroller gives the arrows: for tabs 21 high they
    // are 17 high and 34 wide, and the 2 pixels to the right edge make 36.
    input.m_nScrollRoom = 2 * std::max(12, input.m_nTabHeight - 4) + 2;
    HDC dc = GetDC(m_hWnd);
    for (const CItem& item : m_aItems)
        input.m_anWidths.push_back(TabWidth(dc, item));
    ReleaseDC(m_hWnd, dc);
    // TCS_FIXEDWIDTH without a size given: every tab as wide as the widest.
    if ((style & TCS_FIXEDWIDTH) && m_sizeFixed.cx <= 0 && !input.m_anWidths.empty()) {
        const int widest = *std::max_element(input.m_anWidths.begin(), input.m_anWidths.end());
        std::fill(input.m_anWidths.begin(), input.m_anWidths.end(), widest);
    }
    m_layout = LayOutTabs(input);
    // SingleLine limits its own copy of the first visible tab in the same way, so the stored index
    // matches the rectangles just computed, for instance after tabs were deleted or the window
    // grew.
    m_nFirstVisible = std::clamp(m_nFirstVisible, 0, m_layout.m_bOverflow ? m_layout.m_nLastFirstVisible : 0);
    // Set before UpdateScroller, which sends messages and moves a child window: a call back into
    // Layout() from there gets the finished result instead of starting over.
    m_bLayoutValid = true;
    UpdateScroller();
    return m_layout;
}

void CTabControl::UpdateScroller()
{
    const bool wanted = m_layout.m_bOverflow && !(Style() & TCS_MULTILINE);
    // The arrows are hidden, not destroyed, and used again at the next overflow. Other methods
    // must therefore test visibility as well as the handle.
    if (!wanted) {
        if (m_hScroller)
            ShowWindow(m_hScroller, SW_HIDE);
        return;
    }
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int height = std::max(12, static_cast<int>(m_layout.m_nRowsBottom - TAB_ROW_TOP) - 4);
    // Two square arrows side by side.
    const int width = 2 * height;
    if (!m_hScroller) {
        m_hScroller = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | UDS_HORZ, 0, 0, width, height, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(SCROLLER_ID)), nullptr, nullptr);
    }
    if (!m_hScroller)
        return;
    // The up-down's position is the index of the first visible tab, so its range ends at the last
    // index worth scrolling to.
    SendMessageA(m_hScroller, UDM_SETRANGE32, 0, m_layout.m_nLastFirstVisible);
    SendMessageA(m_hScroller, UDM_SETPOS32, 0, m_nFirstVisible);
    SetWindowPos(m_hScroller, HWND_TOP, client.right - width - 2, m_layout.m_nRowsBottom - height - 2, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

RECT CTabControl::ItemRect(int index)
{
    const CTabLayoutResult& layout = Layout();
    return Valid(index) ? layout.m_arcTabs[static_cast<size_t>(index)] : RECT{};
}

// A tab left of the row's start becomes the first visible one. For a tab cut off at the right the
// row advances by one tab per call: with five tabs 60 wide and room for 162, the last one ends at
// 300, 240, 180 and then 120 as the first visible tab goes from 0 to 3.
void CTabControl::ScrollIntoView(int index)
{
    if (!Valid(index) || (Style() & TCS_MULTILINE))
        return;
    // Laying out also places the arrows, so their rectangle can be relied on below.
    const CTabLayoutResult& layout = Layout();
    if (!layout.m_bOverflow)
        return;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const RECT tab = layout.m_arcTabs[static_cast<size_t>(index)];
    RECT scroller{};
    if (m_hScroller) {
        GetWindowRect(m_hScroller, &scroller);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&scroller), 2);
    }
    const LONG visibleRight = m_hScroller ? scroller.left : client.right;
    if (tab.left < TAB_ROW_LEFT)
        m_nFirstVisible = index;
    else if (tab.right > visibleRight)
        m_nFirstVisible = std::min(m_nFirstVisible + 1, layout.m_nLastFirstVisible);
    else
        return;
    Invalidate();
    // Moving one tab at a time until the tab is in view.
    if (ItemRect(index).right > visibleRight && m_nFirstVisible < m_layout.m_nLastFirstVisible)
        ScrollIntoView(index);
}

// The client area below the tab rows, frame included; Paint draws the frame along its edge.
RECT CTabControl::DisplayArea()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    RECT area = client;
    area.top = Layout().m_nRowsBottom;
    return area;
}

// --- Items ---

LRESULT CTabControl::InsertItem(int index, const TCITEMA& source)
{
    if (index < 0)
        return -1;
    // An index past the end appends.
    index = std::min(index, Count());
    CItem item;
    // A blank item goes in first and SetItem fills what the mask names, so the other fields keep
    // their defaults, such as image -1.
    m_aItems.insert(m_aItems.begin() + index, item);
    SetItem(index, source);
    // Inserting at or before the selected tab moves its index along, so the same tab stays
    // selected: with 2 selected, an insertion at 1 makes it 3. The parent is not notified.
    if (m_nSelected < 0)
        m_nSelected = 0;   // the first tab is selected as soon as there is one
    else if (index <= m_nSelected)
        ++m_nSelected;
    // A focus of -1 is below every valid index and so stays -1.
    if (m_nFocus >= index)
        ++m_nFocus;
    Invalidate();
    return index;
}

BOOL CTabControl::SetItem(int index, const TCITEMA& source)
{
    if (!Valid(index))
        return FALSE;
    CItem& item = m_aItems[static_cast<size_t>(index)];
    // LPSTR_TEXTCALLBACKA is a marker value and not an address, so it must not be read as a
    // string; the old text stays.
    if ((source.mask & TCIF_TEXT) && source.pszText && source.pszText != LPSTR_TEXTCALLBACKA)
        item.m_strText = source.pszText;
    if (source.mask & TCIF_IMAGE)
        item.m_nImage = source.iImage;
    if (source.mask & TCIF_PARAM)
        item.m_lParam = source.lParam;
    // Only bits in dwStateMask change: state 1 with mask 2 and new state 2 becomes 3.
    if (source.mask & TCIF_STATE)
        item.m_dwState = (item.m_dwState & ~source.dwStateMask) | (source.dwState & source.dwStateMask);
    Invalidate();
    return TRUE;
}

BOOL CTabControl::GetItem(int index, TCITEMA& target) const
{
    if (!Valid(index))
        return FALSE;
    const CItem& item = m_aItems[static_cast<size_t>(index)];
    // The count is tested before the cast, which would turn a negative one into a huge size.
    if ((target.mask & TCIF_TEXT) && target.cchTextMax > 0)
        CopyText(item.m_strText, target.pszText, static_cast<size_t>(target.cchTextMax));
    if (target.mask & TCIF_IMAGE)
        target.iImage = item.m_nImage;
    if (target.mask & TCIF_PARAM)
        target.lParam = item.m_lParam;
    if (target.mask & TCIF_STATE)
        target.dwState = item.m_dwState & target.dwStateMask;
    return TRUE;
}

BOOL CTabControl::DeleteItem(int index)
{
    if (!Valid(index))
        return FALSE;
    m_aItems.erase(m_aItems.begin() + index);
    // Deleting the selected tab leaves none selected; no neighbour takes over and the parent is
    // not told. Deleting an earlier tab shifts the index, so 3 becomes 2.
    if (m_nSelected == index)
        m_nSelected = -1;
    else if (m_nSelected > index)
        --m_nSelected;
    if (m_nFocus == index)
        m_nFocus = -1;
    else if (m_nFocus > index)
        --m_nFocus;
    Invalidate();
    return TRUE;
}

// Returns the previous selection, which is -1 when there was none as well as when the index is
// refused. Sends no notification; UserSelect adds those.
int CTabControl::SetCurrentSelection(int index)
{
    if (!Valid(index))
        return -1;
    const int previous = m_nSelected;
    m_nSelected = index;
    m_nFocus = index;
    if (previous != index) {
        // The selection is an input of the layout, since a multi-line control moves the selected
        // tab's row next to the page, so a repaint alone would not do.
        Invalidate();
        ScrollIntoView(index);
    }
    return previous;
}

int CTabControl::HitTest(POINT client, UINT* flags)
{
    // Called first because it may show, hide or move the arrows that are looked at next.
    const CTabLayoutResult& layout = Layout();
    RECT visible{};
    GetClientRect(m_hWnd, &visible);
    if (m_hScroller && IsWindowVisible(m_hScroller)) {
        RECT scroller{};
        GetWindowRect(m_hScroller, &scroller);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&scroller), 2);
        // Tabs continue underneath the arrows; that part must not answer to the mouse.
        visible.right = scroller.left;
    }
    if (flags)
        *flags = TCHT_NOWHERE;
    if (!PtInRect(&visible, client))
        return -1;
    for (int i = 0; i < Count(); ++i) {
        const RECT& tab = layout.m_arcTabs[static_cast<size_t>(i)];
        if (!PtInRect(&tab, client))
            continue;
        if (flags) {
            *flags = TCHT_ONITEMLABEL;
            if (m_hImages && m_aItems[static_cast<size_t>(i)].m_nImage >= 0) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(m_hImages, &cx, &cy);
                // The padding before the image counts as icon too: for a tab at 100 with padding 6
                // and a 16-pixel image, x below 122 is on the icon.
                if (client.x < tab.left + m_sizePadding.cx + cx)
                    *flags = TCHT_ONITEMICON;
            }
        }
        return i;
    }
    return -1;
}

// --- Changes the user makes ---

bool CTabControl::UserSelect(int index)
{
    // Choosing the current tab again is no change, so the parent hears nothing.
    if (!Valid(index) || index == m_nSelected)
        return false;
    if (NotifyParent(m_hWnd, TCN_SELCHANGING))
        return false;   // the parent keeps the current tab
    // The index is checked again in here, which matters if the parent removed tabs while
    // answering. The selection is in place and painted before TCN_SELCHANGE, so a parent that asks
    // for it then gets the new tab.
    SetCurrentSelection(index);
    UpdateWindow(m_hWnd);
    NotifyParent(m_hWnd, TCN_SELCHANGE);
    return true;
}

void CTabControl::OnButtonDown(POINT client)
{
    const int index = HitTest(client, nullptr);
    if (index < 0)
        return;
    // TCS_FOCUSNEVER only keeps the focus where it is; the click still selects.
    if (!(Style() & TCS_FOCUSNEVER) && GetFocus() != m_hWnd)
        SetFocus(m_hWnd);
    UserSelect(index);
}

bool CTabControl::OnKeyDown(WPARAM key)
{
    // Without tabs the remainder below would divide by zero.
    if (Count() == 0)
        return false;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // With nothing selected, keys count from tab 0, so the right arrow goes to tab 1.
    const int from = m_nSelected < 0 ? 0 : m_nSelected;
    int target = -1;
    // Wraps around at both ends, unlike the arrow keys: with 4 tabs, going back from 0 gives (0 +
    // 3) % 4 = 3.
    if (key == VK_TAB && control)
        target = (from + (shift ? Count() - 1 : 1)) % Count();
    else if (key == VK_LEFT)
        target = std::max(0, from - 1);
    else if (key == VK_RIGHT)
        target = std::min(Count() - 1, from + 1);
    else if (key == VK_HOME)
        target = 0;
    else if (key == VK_END)
        target = Count() - 1;
    else
        return false;
    NMHDR header{};
    NotifyParent(m_hWnd, TCN_KEYDOWN, header);
    // At either end an arrow key targets the current tab, which UserSelect ignores; the key still
    // counts as handled.
    UserSelect(target);
    return true;
}

LRESULT CTabControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TCM_GETITEMCOUNT:
        return Count();
    case TCM_INSERTITEMA:
        return lParam ? InsertItem(static_cast<int>(wParam), *reinterpret_cast<const TCITEMA*>(lParam)) : -1;
    case TCM_SETITEMA:
        return lParam ? SetItem(static_cast<int>(wParam), *reinterpret_cast<const TCITEMA*>(lParam)) : FALSE;
    case TCM_GETITEMA:
        return lParam ? GetItem(static_cast<int>(wParam), *reinterpret_cast<TCITEMA*>(lParam)) : FALSE;
    case TCM_DELETEITEM:
        return DeleteItem(static_cast<int>(wParam));
    case TCM_DELETEALLITEMS:
        m_aItems.clear();
        // Index -1 stands for none, so the next insertion selects the first tab again.
        m_nSelected = m_nFocus = -1;
        m_nFirstVisible = 0;
        Invalidate();
        return TRUE;
    case TCM_GETITEMRECT:
        if (!Valid(static_cast<int>(wParam)) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(static_cast<int>(wParam));
        return TRUE;
    case TCM_GETCURSEL:
        return m_nSelected;
    case TCM_SETCURSEL:
        // Selecting by message tells nobody.
        return SetCurrentSelection(static_cast<int>(wParam));
    case TCM_GETCURFOCUS:
        return m_nFocus;
    case TCM_SETCURFOCUS:
        if (Valid(static_cast<int>(wParam))) {
            // Moves only the focus mark; the selection stays, and as the layout does not depend on
            // the focus, a repaint is enough.
            m_nFocus = static_cast<int>(wParam);
            InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case TCM_HITTEST: {
        if (!lParam)
            return -1;
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return HitTest(info->pt, &info->flags);
    }
    case TCM_GETROWCOUNT:
        return Layout().m_nRows;
    case TCM_SETITEMEXTRA:
        // Items carry one LPARAM of data; more is not kept.
        return wParam <= sizeof(LPARAM) ? TRUE : FALSE;
    case TCM_SETITEMSIZE: {
        const LRESULT previous = MAKELONG(static_cast<WORD>(m_sizeFixed.cx), static_cast<WORD>(m_sizeFixed.cy));
        // Zero or less in either direction means measured. The width counts only with
        // TCS_FIXEDWIDTH, the height in any style.
        m_sizeFixed = SIZE{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        Invalidate();
        return previous;
    }
    case TCM_SETPADDING:
        m_sizePadding = SIZE{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        Invalidate();
        return 0;
    case TCM_SETMINTABWIDTH: {
        const int previous = m_nMinWidth;
        m_nMinWidth = static_cast<int>(lParam);
        Invalidate();
        return previous;
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_hImages);
    case TCM_SETIMAGELIST: {
        HIMAGELIST previous = m_hImages;
        // The list is only borrowed: it is not destroyed here, and the old handle goes back to the
        // sender.
        m_hImages = reinterpret_cast<HIMAGELIST>(lParam);
        Invalidate();
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_ADJUSTRECT: {
        if (!lParam)
            return 0;
        auto* rect = reinterpret_cast<RECT*>(lParam);
        RECT window{};
        GetWindowRect(m_hWnd, &window);
        const int rows = Layout().m_nRowsBottom;
        // With rows ending at 23 and a border of 4, a window of 0, 0, 200, 150 gives the page area
        // 4, 27, 196, 146, and the other direction restores it. Only distances are applied, so the
        // rectangle may be in any pixel coordinates.
        const int border = (Style() & TCS_BUTTONS) ? 0 : 2 + PAGE_MARGIN;
        if (wParam) {   // page area to window
            rect->top -= rows + border;
            InflateRect(rect, border, 0);
            rect->bottom += border;
        } else {        // window to page area
            rect->top += rows + border;
            InflateRect(rect, -border, 0);
            rect->bottom -= border;
        }
        return 0;
    }
    case TCM_DESELECTALL:
        for (CItem& item : m_aItems)
            item.m_dwState &= ~static_cast<DWORD>(TCIS_BUTTONPRESSED);
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;

    case WM_NOTIFY: {
        // A notification addressed to this control's own window (as owners
        // send TCN_SELCHANGING/TCN_SELCHANGE to make the control look
        // changed by the user) goes on to the parent that acts on them.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == m_hWnd && GetParent(m_hWnd))
            return SendMessageA(GetParent(m_hWnd), WM_NOTIFY, wParam, lParam);
        // Zero also answers the up-down child's UDN_DELTAPOS, which lets its position change.
        return 0;
    }
    case WM_HSCROLL:
        // The null test matters because a scroll message without a control has lParam 0 and would
        // match arrows not yet made.
        if (reinterpret_cast<HWND>(lParam) == m_hScroller && m_hScroller && LOWORD(wParam) == SB_THUMBPOSITION) {
            // Taken as it comes; the next layout limits it to the valid range.
            m_nFirstVisible = static_cast<SHORT>(HIWORD(wParam));
            Invalidate();
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam))
            return 0;
        break;
    case WM_GETDLGCODE:
        // Without this a dialog's keyboard handling would take the arrow keys to move between
        // controls.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        // Focus and enabled state change only the focus rectangle and the text colour, so the
        // layout stays valid.
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
        // The client width and the style bits are inputs of the layout.
        Invalidate();
        return 0;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        // Both tab height and label widths are measured with the font.
        Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
        return PaintMessage(m_hWnd, wParam, [this](HDC dc) { Paint(dc); });
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// --- Drawing ---

void CTabControl::PaintTab(HDC dc, int index, RECT rect, bool selected)
{
    const CItem& item = m_aItems[static_cast<size_t>(index)];
    const bool buttons = (Style() & TCS_BUTTONS) != 0;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    RECT content = rect;
    if (buttons) {
        // The selected button looks pressed even when its own state bit is clear.
        const bool pressed = selected || (item.m_dwState & TCIS_BUTTONPRESSED);
        content = look::Edge(dc, rect, pressed ? look::EEdge::Sunken : look::EEdge::Raised);
        look::FillSolid(dc, content, pressed ? GetSysColor(COLOR_3DLIGHT) : face);
        if (pressed)
            OffsetRect(&content, 1, 1);
    } else {
        if (selected) {
            // rect is this call's own copy, so the growth stays out of the layout. A tab from 100
            // to 160 is drawn from 98 to 162.
            InflateRect(&rect, SELECTED_GROWTH, 0);
            rect.top -= SELECTED_GROWTH;
            rect.bottom += 1;   // over the frame's top line
        }
        look::FillSolid(dc, rect, face);
        const COLORREF highlight = GetSysColor(COLOR_3DHILIGHT);
        // Left and top in the highlight with the corner cut; right in two
        // shades of shadow.
        look::FillSolid(dc, RECT{rect.left, rect.top + 2, rect.left + 1, rect.bottom}, highlight);
        look::FillSolid(dc, RECT{rect.left + 1, rect.top + 1, rect.left + 2, rect.top + 2}, highlight);
        look::FillSolid(dc, RECT{rect.left + 2, rect.top, rect.right - 2, rect.top + 1}, highlight);
        look::FillSolid(dc, RECT{rect.right - 2, rect.top + 1, rect.right - 1, rect.top + 2}, GetSysColor(COLOR_3DDKSHADOW));
        look::FillSolid(dc, RECT{rect.right - 1, rect.top + 2, rect.right, rect.bottom}, GetSysColor(COLOR_3DDKSHADOW));
        look::FillSolid(dc, RECT{rect.right - 2, rect.top + 2, rect.right - 1, rect.bottom}, GetSysColor(COLOR_3DSHADOW));
        // The bottom is not reduced because a tab has no edge there; it is open towards the page.
        content = RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom};
    }
    RECT label = content;
    label.left += m_sizePadding.cx;
    label.right -= m_sizePadding.cx;
    if (m_hImages && item.m_nImage >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_hImages, &cx, &cy);
        // Centred in height: between 2 and 24 a 16-pixel image starts at (26 - 16) / 2 = 5.
        ImageList_Draw(m_hImages, item.m_nImage, dc, label.left, (label.top + label.bottom - cy) / 2, ILD_TRANSPARENT);
        label.left += cx + m_sizePadding.cx / 2;
    }
    const bool enabled = IsWindowEnabled(m_hWnd) != FALSE;
    look::Label(dc, item.m_strText.c_str(), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT), m_hFont ? m_hFont : DefaultControlFont());
    if (GetFocus() == m_hWnd && index == m_nFocus) {
        RECT focus = content;
        InflateRect(&focus, -1, -1);
        look::FocusRectangle(dc, focus);
    }
}

void CTabControl::Paint(HDC dc)
{
    // Must come before the arrows are examined below, since it may move or hide them.
    const CTabLayoutResult& layout = Layout();
    RECT client{};
    GetClientRect(m_hWnd, &client);
    look::FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    const bool buttons = (Style() & TCS_BUTTONS) != 0;
    if (!buttons) {
        const RECT frame = DisplayArea();
        look::Edge(dc, frame, look::EEdge::Raised);
    }
    RECT visible = client;
    if (m_hScroller && IsWindowVisible(m_hScroller)) {
        RECT scroller{};
        GetWindowRect(m_hScroller, &scroller);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&scroller), 2);
        visible.right = scroller.left;
    }
    // The narrower clip region applies to the tabs alone; restoring hands the device context back
    // as it came.
    const int saved = SaveDC(dc);
    // Keeps tabs that run on under the arrows from being painted there.
    IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
    for (int i = 0; i < Count(); ++i) {
        if (i != m_nSelected)
            PaintTab(dc, i, layout.m_arcTabs[static_cast<size_t>(i)], false);
    }
    // Last, because the selected tab overlaps its neighbours and the frame's top line, which would
    // otherwise be drawn over it.
    if (Valid(m_nSelected))
        PaintTab(dc, m_nSelected, layout.m_arcTabs[static_cast<size_t>(m_nSelected)], true);
    RestoreDC(dc, saved);
}

} // namespace platform::comctl
