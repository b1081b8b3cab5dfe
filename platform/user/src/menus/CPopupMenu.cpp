/*
 * Lays out, shows, paints and hit-tests a single popup menu window. Show measures the items,
 * copies them into m_layout together with their rectangles, places the menu on the screen and
 * creates the window; nearly everything else then reads m_layout and m_hWnd, so Show has to come
 * first. Item rectangles are in window coordinates with the frame included, which is why painting
 * uses a window DC and hit tests subtract the window's corner. The window finds its object through
 * GWLP_USERDATA, set by Show and cleared by the destructor. Highlight only records an index and
 * invalidates; the drawing happens at the next WM_PAINT.
 */
#include "menus/CPopupMenu.h"

#include "painting/CFramePainter.h"
#include "painting/LabelText.h"
#include "window/SystemClasses.h"

#include <algorithm>

namespace platform::user {

namespace {

constexpr int ITEM_HEIGHT = 18;
constexpr int SEPARATOR_HEIGHT = 9;
constexpr int CHECK_MARGIN = 18;
constexpr int RIGHT_MARGIN = 18;
constexpr int FRAME = 3;
constexpr UINT MAX_OWNER_DRAWN_SIZE = 2000;   // an owner's answer is kept to this, in pixels
constexpr int ACCELERATOR_GAP = 16;   // between an item's text and its accelerator

bool IsEnabled(const CMenuItem& item)
{
    return !(item.m_nState & (MF_GRAYED | MF_DISABLED)) && !item.IsSeparator();
}

// Where one edge of the menu goes along one axis: `start` unless the menu
// would leave [0, limit), then ending at `flip`, and at worst inside the
// screen: a menu asked for far off the screen (the system menu of a window
// that was moved away) still opens where it can be seen.
int PlaceOnAxis(int start, int flip, int size, int limit)
{
    // With a limit of 800, a size of 200 and both start and flip at 700, the far edge would be at
    // 900, so the menu ends at 700 instead and starts at 500.
    if (start + size > limit)
        start = std::max(0, flip - size);
    // A start before the screen moves up to `flip`, but no further than where the menu still fits:
    // start -50, flip 100, size 200 and limit 800 give 100.
    if (start < 0)
        start = std::max(0, std::min(flip, limit - size));
    // This catches points far outside: start and flip at 5000 become 4800 above and 600 here. The
    // inner max keeps the upper bound from going below 0, which std::clamp requires; a menu larger
    // than the screen starts at 0.
    return std::clamp(start, 0, std::max(0, limit - size));
}

} // namespace

const char* MenuWindowClass()
{
    static const char name[] = "#32768";
    // The static initializer runs once, so the class is registered a single time however often
    // this is called. DefWindowProcA is only the starting procedure; Show puts WindowProc on each
    // window once its object is attached.
    static const bool registered = [] {
        WNDCLASSA info{};
        info.style = CS_SAVEBITS;
        info.hInstance = SystemModule();
        info.lpfnWndProc = DefWindowProcA;
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        info.lpszClassName = name;
        return RegisterClassA(&info) != 0;
    }();
    (void)registered;
    return name;
}

CPopupMenu::CPopupMenu(HMENU menu, std::shared_ptr<CMenu> data, HWND owner, int openedBy)
    : m_hMenu(menu), m_pMenu(std::move(data)), m_hOwner(owner), m_nOpenedBy(openedBy)
{
}

CPopupMenu::~CPopupMenu()
{
    // The window is owned by m_hOwner and is destroyed along with it, so the handle may already be
    // dead here. Clearing the user data first means that messages sent during DestroyWindow find
    // no object in WindowProc.
    if (m_hWnd && IsWindow(m_hWnd)) {
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

// Call this once per object: the items are appended to m_layout, which is never emptied. Heights
// add up from FRAME, so a text item, a separator and a text item have tops 3, 21 and 30, y ends at
// 48 and the menu is 51 high.
bool CPopupMenu::Show(POINT at, UINT flags, POINT flipTo)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    int width = 80;
    int y = FRAME;
    for (const CMenuItem& item : m_pMenu->m_items) {
        int height = item.IsSeparator() ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
        if (item.m_nType & MFT_OWNERDRAW) {
            // The owner says how large its item is.
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.m_nId, 0, static_cast<UINT>(ITEM_HEIGHT), item.m_nData};
            // The request is prefilled with width 0 and the normal item height, so an owner that
            // leaves the message unanswered gets an ordinary row. The answer is capped while still
            // unsigned, since a huge UINT could turn negative as an int.
            SendMessageA(m_hOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            height = static_cast<int>(std::min<UINT>(measure.itemHeight, MAX_OWNER_DRAWN_SIZE));
            width = std::max<int>(width, static_cast<int>(std::min<UINT>(measure.itemWidth, MAX_OWNER_DRAWN_SIZE))
                                             + CHECK_MARGIN + RIGHT_MARGIN);
        } else if ((item.m_nType & MFT_BITMAP) && item.m_hbmItem) {
            BITMAP picture{};
            GetObjectA(item.m_hbmItem, sizeof(picture), &picture);
            // The two extra pixels leave one above and one below the picture when DrawItemBitmap
            // centres it. If GetObjectA fails, the zeroed BITMAP leaves the row at its normal
            // height.
            height = std::max(height, static_cast<int>(picture.bmHeight) + 2);
            width = std::max<int>(width, static_cast<int>(picture.bmWidth) + CHECK_MARGIN + RIGHT_MARGIN);
        } else if (!item.IsSeparator()) {
            const SIZE text = MeasureLabel(dc, item.m_strText);
            const int accelerator = item.m_strText.find('\t') != std::string::npos ? ACCELERATOR_GAP : 0;
            // A measured text of 100 pixels with an accelerator asks for 100 + 16 + 18 + 18 + 8 =
            // 160 pixels. The widest item decides for the whole menu.
            width = std::max<int>(width, text.cx + accelerator + CHECK_MARGIN + RIGHT_MARGIN + 8);
        }
        // The right edge stays 0 for now because the width is known only after the last item; the
        // loop over m_layout below fills it in.
        m_layout.push_back(CLayoutItem{RECT{FRAME, y, 0, y + height}, item});
        y += height;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    const int menuWidth = width + 2 * FRAME;
    const int menuHeight = y + FRAME;
    for (CLayoutItem& entry : m_layout)
        entry.m_rcItem.right = menuWidth - FRAME;

    // The TPM_* alignment says which corner or edge lies at the point.
    int left = at.x;
    // TPM_LEFTALIGN and TPM_TOPALIGN are zero flags and cannot be tested for, so they are the
    // cases where neither test matches.
    if (flags & TPM_RIGHTALIGN)
        left = at.x - menuWidth;
    else if (flags & TPM_CENTERALIGN)
        left = at.x - menuWidth / 2;
    int top = at.y;
    if (flags & TPM_BOTTOMALIGN)
        top = at.y - menuHeight;
    else if (flags & TPM_VCENTERALIGN)
        top = at.y - menuHeight / 2;
    left = PlaceOnAxis(left, flipTo.x, menuWidth, GetSystemMetrics(SM_CXSCREEN));
    top = PlaceOnAxis(top, flipTo.y, menuHeight, GetSystemMetrics(SM_CYSCREEN));

    // WS_EX_NOACTIVATE here, SW_SHOWNA below and MA_NOACTIVATE in WindowProc together keep the
    // activation with the window that had it.
    m_hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuWindowClass(), "", WS_POPUP,
                             left, top, menuWidth, menuHeight, m_hOwner, nullptr, SystemModule(), nullptr);
    if (!m_hWnd)
        return false;
    // The object is attached before the procedure is swapped and the window shown, so the first
    // WM_PAINT already finds its menu.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    ShowWindow(m_hWnd, SW_SHOWNA);
    return true;
}

bool CPopupMenu::Contains(POINT screen) const
{
    RECT window{};
    return GetWindowRect(m_hWnd, &window) && PtInRect(&window, screen);
}

// Separators are hits too, so a caller that wants a usable item still has to ask Selectable. A
// point on the frame or outside the menu gives -1.
int CPopupMenu::ItemAtScreenPoint(POINT point) const
{
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const POINT local{point.x - window.left, point.y - window.top};
    for (size_t i = 0; i < m_layout.size(); ++i) {
        if (PtInRect(&m_layout[i].m_rcItem, local))
            return static_cast<int>(i);
    }
    return -1;
}

RECT CPopupMenu::ItemScreenRect(int index) const
{
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    // The index is not checked; it must come from 0 to Count() - 1.
    RECT rect = m_layout[static_cast<size_t>(index)].m_rcItem;
    OffsetRect(&rect, window.left, window.top);
    return rect;
}

bool CPopupMenu::Selectable(int index) const
{
    // The range tests come first because Item does no checking of its own. This lets callers pass
    // -1 for "no item".
    return index >= 0 && index < Count() && IsEnabled(Item(index));
}

bool CPopupMenu::OpensSubmenu(int index) const
{
    return Selectable(index) && Item(index).m_hSubMenu != nullptr;
}

int CPopupMenu::Step(int from, int step) const
{
    const int count = Count();
    // With no starting item, the search begins just outside the list, so a step of 1 tries item 0
    // first and a step of -1 tries the last one.
    int index = from >= 0 ? from : (step > 0 ? -1 : count);
    for (int tries = 0; tries < count; ++tries) {
        // Adding count before the second remainder handles negative results: with 5 items, going
        // -1 from 0 gives -1, then 4. An empty menu never gets here, so there is no division by
        // zero.
        index = ((index + step) % count + count) % count;
        if (Selectable(index))
            return index;
    }
    return from;
}

void CPopupMenu::Highlight(int index)
{
    // Mouse moves within one item would otherwise repaint the whole menu each time.
    if (index == m_nHighlight)
        return;
    m_nHighlight = index;
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

std::vector<std::string> CPopupMenu::Texts() const
{
    std::vector<std::string> texts;
    for (const CLayoutItem& entry : m_layout)
        texts.push_back(entry.m_item.IsSeparator() ? std::string("-") : entry.m_item.m_strText);
    return texts;
}

// Disabled items are included and the letter is compared exactly as given. Several items may share
// a mnemonic; they come back in menu order.
std::vector<int> CPopupMenu::ItemsWithMnemonic(char letter) const
{
    std::vector<int> found;
    for (size_t i = 0; i < m_layout.size(); ++i) {
        if (MnemonicOf(m_layout[i].m_item.m_strText) == letter)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

void CPopupMenu::Paint(HDC dc) const
{
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
    CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    CFramePainter::FillSolid(dc, rect, GetSysColor(COLOR_MENU));
    // This is the font Show measured with; another one would no longer fit the computed widths.
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    for (size_t i = 0; i < m_layout.size(); ++i) {
        const CLayoutItem& entry = m_layout[i];
        const CMenuItem& item = entry.m_item;
        RECT box = entry.m_rcItem;
        if (item.IsSeparator()) {
            // A dark line above a light one looks like a groove. For a box from 21 to 30 the
            // middle is 25, so the dark line is row 24 and the light one row 25.
            const int middle = (box.top + box.bottom) / 2;
            CFramePainter::FillSolid(dc, RECT{box.left + 1, middle - 1, box.right - 1, middle}, GetSysColor(COLOR_BTNSHADOW));
            CFramePainter::FillSolid(dc, RECT{box.left + 1, middle, box.right - 1, middle + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool highlighted = static_cast<int>(i) == m_nHighlight;
        // This comes before the highlight is filled in: the owner paints its own background and
        // learns of the highlight through the item state.
        if (item.m_nType & MFT_OWNERDRAW) {
            DrawOwnerDrawn(dc, entry, highlighted);
            continue;
        }
        if (highlighted)
            CFramePainter::FillSolid(dc, box, GetSysColor(COLOR_HIGHLIGHT));
        const bool enabled = IsEnabled(item);
        // Disabled is tested first, so a highlighted disabled item has the highlight bar but keeps
        // its gray text.
        const COLORREF ink = !enabled ? GetSysColor(COLOR_GRAYTEXT)
            : highlighted             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : GetSysColor(COLOR_MENUTEXT);
        if (item.m_nState & MF_CHECKED) {
            // A check mark: a short stroke down and a long one up.
            const int x = box.left + 5;
            const int y = (box.top + box.bottom) / 2;
            // Eight columns, each three pixels high: the tops go down from y - 1 to y + 1 over
            // three columns, then up from y + 1 to y - 3 over five.
            for (int k = 0; k < 3; ++k)
                CFramePainter::FillSolid(dc, RECT{x + k, y - 1 + k, x + k + 1, y + 2 + k}, ink);
            for (int k = 0; k < 5; ++k)
                CFramePainter::FillSolid(dc, RECT{x + 3 + k, y + 1 - k, x + 4 + k, y + 4 - k}, ink);
        }
        if (item.m_hSubMenu) {
            // The submenu arrow: a small triangle pointing right.
            const int x = box.right - RIGHT_MARGIN + 7;
            const int y = (box.top + box.bottom) / 2;
            // The four columns are 7, 5, 3 and 1 pixels high, all centred on row y.
            for (int k = 0; k < 4; ++k)
                CFramePainter::FillSolid(dc, RECT{x + k, y - 3 + k, x + k + 1, y + 4 - k}, ink);
        }
        std::string label = item.m_strText;
        const size_t tab = label.find('\t');
        std::string accelerator;
        // "&Close\tAlt+F4" becomes "&Close" and "Alt+F4". The accelerator is copied out before the
        // label is cut; afterwards substr would start beyond the end and throw.
        if (tab != std::string::npos) {
            accelerator = label.substr(tab + 1);
            label.resize(tab);
        }
        RECT textRect{box.left + CHECK_MARGIN, box.top, box.right - RIGHT_MARGIN, box.bottom};
        // The check mark and arrow are already drawn by now, so a bitmap item keeps them and skips
        // only the text.
        if ((item.m_nType & MFT_BITMAP) && item.m_hbmItem) {
            DrawItemBitmap(dc, item.m_hbmItem, textRect);
            continue;
        }
        DrawLabel(dc, label, textRect, ink);
        if (!accelerator.empty()) {
            const SIZE size = MeasureLabel(dc, accelerator);
            DrawLabel(dc, accelerator, RECT{textRect.right - size.cx, box.top, textRect.right, box.bottom}, ink);
        }
        // This stays last because it shifts textRect, whose right edge has just been used to align
        // the accelerator.
        if (item.m_nState & MF_DEFAULT) {
            // The default item's text is drawn twice, one pixel apart: bold.
            OffsetRect(&textRect, 1, 0);
            DrawLabel(dc, label, textRect, ink);
        }
    }
    SelectObject(dc, oldFont);
}

// The owner draws its item itself, told the item's state as the menu shows it.
void CPopupMenu::DrawOwnerDrawn(HDC dc, const CLayoutItem& entry, bool highlighted) const
{
    const CMenuItem& item = entry.m_item;
    UINT state = highlighted ? ODS_SELECTED : 0;
    if (item.m_nState & MF_GRAYED)
        state |= ODS_GRAYED;
    if (item.m_nState & MF_DISABLED)
        state |= ODS_DISABLED;
    if (item.m_nState & MF_CHECKED)
        state |= ODS_CHECKED;
    if (item.m_nState & MF_DEFAULT)
        state |= ODS_DEFAULT;
    // For a menu item, hwndItem carries the menu's handle. The rectangle is in window coordinates
    // and matches the window DC passed with it.
    DRAWITEMSTRUCT draw{ODT_MENU, 0, item.m_nId, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(m_hMenu), dc,
                        entry.m_rcItem, item.m_nData};
    // Whatever font, colours or clipping the owner selects is undone afterwards, so the items that
    // follow are drawn with the menu's own settings.
    const int saved = SaveDC(dc);
    SendMessageA(m_hOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

// A bitmap item shows its picture where a text item shows its text.
void CPopupMenu::DrawItemBitmap(HDC dc, HBITMAP picture, const RECT& place)
{
    BITMAP info{};
    if (!GetObjectA(picture, sizeof(info), &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    // A 30 pixel high picture in a 32 pixel row starts one pixel below the row's top.
    const int top = place.top + (place.bottom - place.top - static_cast<int>(info.bmHeight)) / 2;
    BitBlt(dc, place.left, top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The picture belongs to the menu's creator and must be out of the DC before the DC goes: a
    // bitmap can be selected into only one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

LRESULT CALLBACK CPopupMenu::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is null once the destructor has cleared it, so painting has to check it.
    auto* menu = reinterpret_cast<CPopupMenu*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids flicker, as Paint fills the menu itself.
        return 1;
    case WM_NCPAINT:
        // Nothing is drawn here because the frame is painted together with the items in WM_PAINT.
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // Nothing is drawn with this DC, but the pair marks the window as valid; without it
        // WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        // The menu draws its frame too: paint through a window DC.
        if (menu) {
            HDC windowDc = GetWindowDC(window);
            menu->Paint(windowDc);
            ReleaseDC(window, windowDc);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace platform::user
