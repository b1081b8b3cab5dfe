/*
 * Shows one popup menu at a time and runs it modally. Track checks its arguments, tells the owner
 * the menu is starting, then builds a CPopupMenu on its stack. Layout copies the items into
 * rectangles and creates the window, and Run pumps messages until something is chosen or the menu
 * is cancelled. Window messages come back through WindowProc, which finds the object in the
 * window's user data and calls Paint. The file-level pointer to the open menu blocks a second menu
 * and lets the static queries look into the running one.
 */
#include "CPopupMenu.h"

#include "CFramePainter.h"
#include "CMessagePump.h"
#include "LabelText.h"

namespace platform::user {

namespace {

constexpr int ITEM_HEIGHT = 18;
constexpr int SEPARATOR_HEIGHT = 9;
constexpr int CHECK_MARGIN = 18;
constexpr int RIGHT_MARGIN = 18;
constexpr int FRAME = 3;
// This is the class name Windows itself uses for menu windows, so code that looks for a menu by
// class finds this one too.
const char MENU_CLASS[] = "#32768";

// Points at the object on Track's stack, so it is set only while that call is running and must be
// cleared before the call returns.
CPopupMenu* g_openMenu = nullptr;

void RegisterMenuClass()
{
    // The static initialiser runs the registration once; later calls find the value already set
    // and do nothing.
    static const bool registered = [] {
        WNDCLASSA info{};
        info.style = CS_SAVEBITS;
        info.lpfnWndProc = DefWindowProcA;
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        info.lpszClassName = MENU_CLASS;
        return RegisterClassA(&info) != 0;
    }();
    (void)registered;
}

bool IsEnabled(const CMenuItem& item)
{
    // Either the grayed or the disabled bit is enough to block an item, and a separator is never
    // enabled whatever its state bits say.
    return !(item.m_nState & (MF_GRAYED | MF_DISABLED)) && !item.IsSeparator();
}

} // namespace

// Only stores the arguments. There is no window and no layout until Layout has run, so Run and
// Paint must not come before it.
CPopupMenu::CPopupMenu(HMENU menu, std::shared_ptr<CMenu> data, UINT flags, HWND owner)
    : m_hMenu(menu), m_pMenu(std::move(data)), m_nFlags(flags), m_hOwner(owner)
{
}

// Measures first and places second, because the window's size decides where its corner goes. Rows
// are stacked from the top frame: an item, a separator and an item start at y = 3, 21 and 30, and
// end at 48, which gives a menu height of 51.
void CPopupMenu::Layout(POINT at)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    int width = 80;
    int y = FRAME;
    for (const CMenuItem& item : m_pMenu->m_items) {
        const int height = item.IsSeparator() ? SEPARATOR_HEIGHT : ITEM_HEIGHT;
        if (!item.IsSeparator()) {
            const SIZE text = MeasureLabel(dc, item.m_strText);
            // The widest label sets the width for all rows, with 80 as the minimum. A label 40
            // pixels wide needs 40 + 18 + 18 + 8 = 84, so the window becomes 90 wide.
            width = std::max<int>(width, text.cx + CHECK_MARGIN + RIGHT_MARGIN + 8);
        }
        // The right edge stays 0 here because the final width is known only after the last item is
        // measured; the loop below fills it in.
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
    if (m_nFlags & TPM_RIGHTALIGN)
        left = at.x - menuWidth;
    else if (m_nFlags & TPM_CENTERALIGN)
        left = at.x - menuWidth / 2;
    int top = at.y;
    if (m_nFlags & TPM_BOTTOMALIGN)
        top = at.y - menuHeight;
    else if (m_nFlags & TPM_VCENTERALIGN)
        top = at.y - menuHeight / 2;
    // A menu that would leave the screen opens to the other side.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // With a screen 800 wide and a menu 100 wide, opening at x = 750 would end at 850, so the menu
    // moves to 650, left of the point. The check for a negative position then handles
    // right-aligned or centred menus near the left edge.
    if (left + menuWidth > screenWidth)
        left = std::max(0, at.x - menuWidth);
    if (left < 0)
        left = std::min(at.x, screenWidth - menuWidth);
    if (top + menuHeight > screenHeight)
        top = std::max(0, at.y - menuHeight);
    if (top < 0)
        top = std::min(at.y, screenHeight - menuHeight);

    RegisterMenuClass();
    m_hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MENU_CLASS, "", WS_POPUP, left, top,
                             menuWidth, menuHeight, m_hOwner, nullptr, nullptr, nullptr);
    // The object pointer is stored before the window procedure is swapped in, so WindowProc
    // already has it for the first message it gets. Messages during creation go to DefWindowProcA
    // from the class.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    // Showing without activation leaves the active window as it was, in line with the
    // WS_EX_NOACTIVATE style.
    ShowWindow(m_hWnd, SW_SHOWNA);
}

// Item rectangles are relative to the window's corner, so the screen point is shifted first.
// PtInRect leaves out the right and bottom edges, so a point on the border of two rows belongs to
// the lower one. The frame gives -1.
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

bool CPopupMenu::Selectable(int index) const
{
    // Accepts -1, the value for no item, so callers can pass a hit test result or the highlight
    // unchecked.
    return index >= 0 && static_cast<size_t>(index) < m_layout.size() && IsEnabled(m_layout[static_cast<size_t>(index)].m_item);
}

void CPopupMenu::Highlight(int index)
{
    if (index == m_nHighlight)
        return;
    m_nHighlight = index;
    // The whole window is repainted without erasing; Paint fills the background itself, which
    // removes the old highlight.
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

UINT CPopupMenu::Run()
{
    const HWND menuWindow = m_hWnd;
    // Capture brings mouse messages here even when the pointer is outside the menu, which is how a
    // click elsewhere is noticed.
    SetCapture(menuWindow);
    UINT chosen = 0;
    bool done = false;
    const UINT upMessage = (m_nFlags & TPM_RIGHTBUTTON) ? WM_RBUTTONUP : 0;
    while (!done) {
        // Tested before each message, since a dispatched one may have destroyed either window or
        // moved the capture. Each of these ends the loop with 0.
        if (!IsWindow(m_hOwner) || !IsWindow(menuWindow) || GetCapture() != menuWindow)
            break;
        MSG msg{};
        CMessagePump::Get(msg, nullptr, 0, 0);
        switch (msg.message) {
        case WM_QUIT:
            // The quit message is posted again so that the caller's own message loop also sees it
            // and ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            done = true;
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            // The message's screen position is used rather than its lParam, so client and
            // non-client messages are handled alike.
            Highlight(ItemAtScreenPoint(msg.pt));
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN: {
            RECT window{};
            GetWindowRect(menuWindow, &window);
            if (!PtInRect(&window, msg.pt))
                done = true;   // a click elsewhere closes the menu
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP: {
            if ((msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP) && !upMessage)
                break;
            const int index = ItemAtScreenPoint(msg.pt);
            // A release over the frame, a separator or a grey item leaves the menu open.
            if (Selectable(index)) {
                chosen = m_layout[static_cast<size_t>(index)].m_item.m_nId;
                done = true;
            }
            break;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // VK_MENU is the Alt key, so pressing Alt cancels just as Escape does.
            if (msg.wParam == VK_ESCAPE || msg.wParam == VK_MENU) {
                done = true;
            } else if (msg.wParam == VK_RETURN) {
                if (Selectable(m_nHighlight)) {
                    chosen = m_layout[static_cast<size_t>(m_nHighlight)].m_item.m_nId;
                    done = true;
                }
            } else if (msg.wParam == VK_DOWN || msg.wParam == VK_UP) {
                const int step = msg.wParam == VK_DOWN ? 1 : -1;
                const int count = static_cast<int>(m_layout.size());
                int index = m_nHighlight;
                for (int tries = 0; tries < count; ++tries) {
                    // Adding count before the second remainder keeps the index from going
                    // negative: going up from 0 in a menu of five gives -1, then 4. Items that
                    // can't be chosen are skipped, and the try limit ends the search when there
                    // are none. An empty menu never reaches the division.
                    index = ((index + step) % count + count) % count;
                    if (Selectable(index))
                        break;
                }
                Highlight(index);
            }
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            break;
        default:
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                break;
            // Everything else, such as paint messages and timers, is still delivered, so other
            // windows of the thread keep working while the menu is open.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            break;
        }
    }
    // If another window has taken the capture, it must keep it.
    if (GetCapture() == menuWindow)
        ReleaseCapture();
    return chosen;
}

void CPopupMenu::Paint(HDC dc) const
{
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    RECT rect{0, 0, window.right - window.left, window.bottom - window.top};
    CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    CFramePainter::DrawBevel(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    CFramePainter::FillSolid(dc, rect, GetSysColor(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    for (size_t i = 0; i < m_layout.size(); ++i) {
        const CLayoutItem& entry = m_layout[i];
        const CMenuItem& item = entry.m_item;
        RECT box = entry.m_rcItem;
        if (item.IsSeparator()) {
            // A dark line above a light one looks like a groove. For a row from 21 to 30 the
            // middle is 25, so the lines fill rows 24 and 25.
            const int middle = (box.top + box.bottom) / 2;
            CFramePainter::FillSolid(dc, RECT{box.left + 1, middle - 1, box.right - 1, middle}, GetSysColor(COLOR_BTNSHADOW));
            CFramePainter::FillSolid(dc, RECT{box.left + 1, middle, box.right - 1, middle + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool highlighted = static_cast<int>(i) == m_nHighlight;
        if (highlighted)
            CFramePainter::FillSolid(dc, box, GetSysColor(COLOR_HIGHLIGHT));
        const bool enabled = IsEnabled(item);
        // Disabled wins over highlighted: a grey item under the mouse gets the highlight
        // background but keeps its grey text.
        const COLORREF ink = !enabled ? GetSysColor(COLOR_GRAYTEXT)
            : highlighted             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : GetSysColor(COLOR_MENUTEXT);
        if (item.m_nState & MF_CHECKED) {
            // A check mark: a short stroke down and a long one up.
            const int x = box.left + 5;
            const int y = (box.top + box.bottom) / 2;
            for (int k = 0; k < 3; ++k)
                CFramePainter::FillSolid(dc, RECT{x + k, y - 1 + k, x + k + 1, y + 2 + k}, ink);
            for (int k = 0; k < 5; ++k)
                CFramePainter::FillSolid(dc, RECT{x + 3 + k, y + 1 - k, x + 4 + k, y + 4 - k}, ink);
        }
        std::string label = item.m_strText;
        // A tab splits the label from its shortcut: "Copy\tCtrl+C" draws "Copy" at the left and
        // "Ctrl+C" against the right margin.
        const size_t tab = label.find('\t');
        std::string accelerator;
        if (tab != std::string::npos) {
            accelerator = label.substr(tab + 1);
            label.resize(tab);
        }
        RECT textRect{box.left + CHECK_MARGIN, box.top, box.right - RIGHT_MARGIN, box.bottom};
        DrawLabel(dc, label, textRect, ink);
        if (!accelerator.empty()) {
            const SIZE size = MeasureLabel(dc, accelerator);
            DrawLabel(dc, accelerator, RECT{textRect.right - size.cx, box.top, textRect.right, box.bottom}, ink);
        }
        if (item.m_nState & MF_DEFAULT) {
            // The default item's text is drawn twice, one pixel apart: bold.
            OffsetRect(&textRect, 1, 0);
            DrawLabel(dc, label, textRect, ink);
        }
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK CPopupMenu::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* menu = reinterpret_cast<CPopupMenu*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        // BeginPaint and EndPaint draw nothing here but mark the window as painted; without them
        // WM_PAINT would keep coming.
        EndPaint(window, &paint);
        // The menu draws its frame too: paint through a window DC.
        if (menu) {
            HDC windowDc = GetWindowDC(window);
            menu->Paint(windowDc);
            ReleaseDC(window, windowDc);
        }
        (void)dc;
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

UINT CPopupMenu::Track(HMENU handle, UINT flags, POINT at, HWND owner)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    if (!menu || !IsWindow(owner)) {
        // The error is set here only when the menu was found, so a failed lookup's own error is
        // not overwritten.
        if (menu)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (g_openMenu) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return 0;
    }
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    // Sent before the layout, so the owner can still change the items in its handler; Layout
    // copies them afterwards.
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(0, menu->m_bSystem));
    CPopupMenu popup(handle, menu, flags, owner);
    g_openMenu = &popup;
    popup.Layout(at);
    const UINT chosen = popup.Run();
    // Cleared before the window is destroyed, so the static queries don't report a menu that is
    // closing. The object itself outlives the window, so the pointer in the user data stays valid
    // during destruction.
    g_openMenu = nullptr;
    if (IsWindow(popup.m_hWnd))
        DestroyWindow(popup.m_hWnd);
    if (IsWindow(owner)) {
        SendMessageA(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(handle), 0);
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    return chosen;
}

HWND CPopupMenu::OpenWindow()
{
    return g_openMenu ? g_openMenu->m_hWnd : nullptr;
}

// Finds the first item with this id and shifts its rectangle to the screen. When it returns false,
// the caller's rectangle is unchanged.
bool CPopupMenu::ItemScreenRect(UINT commandId, RECT& rect)
{
    if (!g_openMenu)
        return false;
    RECT window{};
    GetWindowRect(g_openMenu->m_hWnd, &window);
    for (const CLayoutItem& entry : g_openMenu->m_layout) {
        if (!entry.m_item.IsSeparator() && entry.m_item.m_nId == commandId) {
            rect = entry.m_rcItem;
            OffsetRect(&rect, window.left, window.top);
            return true;
        }
    }
    return false;
}

std::vector<std::string> CPopupMenu::OpenItemTexts()
{
    std::vector<std::string> texts;
    if (!g_openMenu)
        return texts;
    for (const CLayoutItem& entry : g_openMenu->m_layout)
        texts.push_back(entry.m_item.IsSeparator() ? std::string("-") : entry.m_item.m_strText);
    return texts;
}

} // namespace platform::user
