/*
 * Runs a menu's modal loop on the stack of its caller: an entry point builds a tracker, announces
 * the loop to the owner, enters Run and ends with Finish. Run pulls messages and HandleMessage
 * turns them into a few moves on two pieces of state, the stack of open popups (m_levels,
 * outermost first) and the highlighted bar item. The moves share Select, OpenSubmenu and
 * CloseFrom, which keep the stack, the hover timer and the owner's notifications in step. Messages
 * sent to the owner run its code, which may destroy the window or the menus, so handles are
 * checked and looked up again afterwards. The loop ends through m_bDone, a lost capture or a
 * failed StillValid.
 */
#include "CMenuTracker.h"

#include "CMessagePump.h"
#include "CNonClientLayout.h"
#include "CWindowManager.h"
#include "LabelText.h"

#include <cctype>

namespace platform::user {

namespace {

constexpr UINT_PTR HOVER_TIMER = 0x4D31;
constexpr int SUBMENU_OVERLAP = 3;   // a submenu covers its parent's edge by this much

// The one running tracker. TrackPopup and TrackBar refuse to start while it is set, so loops do
// not nest.
CMenuTracker* g_active = nullptr;

// Double clicks count as presses. Otherwise the second of two quick clicks would reach
// HandleMessage as an unhandled mouse message and be dropped.
bool IsButtonDown(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The items whose mnemonic is `letter`, in order.
template <class TextOf>
std::vector<int> ItemsWithMnemonic(int count, char letter, TextOf textOf)
{
    // The comparison is exact, so both callers lower-case the letter first.
    std::vector<int> found;
    for (int i = 0; i < count; ++i) {
        if (MnemonicOf(textOf(i)) == letter)
            found.push_back(i);
    }
    return found;
}

// Of several matches, the first after `current` (wrapping).
int NextMatch(const std::vector<int>& matches, int current)
{
    // With matches 1, 4 and 6, current 4 gives 6, while current 6 finds nothing larger and wraps
    // to 1. A current of -1 (no highlight) gives 1. The list must not be empty, because the
    // fallback takes its front.
    for (int index : matches) {
        if (index > current)
            return index;
    }
    return matches.front();
}

} // namespace

// --- Entry points ---

CMenuTracker::CMenuTracker(HWND owner, UINT flags, HMENU bar) : m_hOwner(owner), m_nFlags(flags), m_hBar(bar)
{
    // Set before any message goes to the owner, so a handler of WM_ENTERMENULOOP already finds
    // this tracker through Active and can end it with Cancel.
    g_active = this;
    // An invisible window holds the capture for the whole loop, whichever
    // levels come and go.
    m_hCapture = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuWindowClass(), "", WS_POPUP, 0, 0, 0, 0, owner,
                                 nullptr, nullptr, nullptr);
}

CMenuTracker::~CMenuTracker()
{
    m_levels.clear();
    if (IsWindow(m_hCapture))
        DestroyWindow(m_hCapture);
    // Finish has already cleared the pointer and then sent messages during which the owner may
    // have started another menu. The test keeps this destructor from wiping out that newer
    // tracker.
    if (g_active == this)
        g_active = nullptr;
}

CMenuTracker* CMenuTracker::Active()
{
    return g_active;
}

// Closes nothing itself: it sets the flag and gives up the capture, either of which ends Run, and
// the popups go when the entry point calls Finish. This lets the owner call it from inside a
// notification while the tracker's methods are still on the stack.
bool CMenuTracker::Cancel()
{
    if (!g_active)
        return false;
    g_active->m_bDone = true;
    if (GetCapture() == g_active->m_hCapture)
        ReleaseCapture();
    return true;
}

int CMenuTracker::HotBarItem(HWND window)
{
    return g_active && g_active->m_hBar && g_active->m_hOwner == window ? g_active->m_nBarItem : -1;
}

// The chosen id is returned and no WM_COMMAND is posted, unlike TrackBar. A result of 0 stands for
// cancelled and failed alike, so an item whose id is 0 cannot be told from either.
UINT CMenuTracker::TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner)
{
    std::shared_ptr<CMenu> data = CMenuTable::Instance().FindOrFail(menu);
    if (!data)
        return 0;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (g_active) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return 0;
    }
    CMenuTracker tracker(owner, flags, nullptr);
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, data->m_bSystem));
    // The owner may have changed or destroyed the menu, or itself.
    data = CMenuTable::Instance().Find(menu);
    UINT chosen = 0;
    if (data && tracker.StillValid()) {
        // The same point serves as position and as flip position, since there is no parent item to
        // keep clear of.
        tracker.ShowLevel(menu, data, flags, at, at);
        chosen = tracker.Run();
    }
    // Runs even when no popup was shown, so that each WM_ENTERMENULOOP is paired with a
    // WM_EXITMENULOOP as long as the owner exists.
    tracker.Finish();
    return chosen;
}

void CMenuTracker::TrackBar(HWND window, int item, bool open, bool byMouse)
{
    HMENU bar = GetMenu(window);
    if (g_active || !bar || !IsMenu(bar))
        return;
    CMenuTracker tracker(window, TPM_LEFTBUTTON, bar);
    SendMessageA(window, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    UINT chosen = 0;
    if (tracker.StillValid()) {
        // With no item given the highlight starts from -1, so one step to the right lands on the
        // first item that is not a separator.
        if (item < 0)
            tracker.MoveAlongBar(1);
        else
            tracker.SelectBar(item, byMouse);
        // SelectBar has just sent WM_MENUSELECT, so the owner is checked again. Opened by mouse,
        // the popup starts without a highlight; by keyboard its first item is highlighted.
        if (open && tracker.StillValid())
            tracker.OpenBarPopup(byMouse ? 0 : 1);
        chosen = tracker.Run();
    }
    tracker.Finish();
    // Posted after Finish, so the owner handles the command once the popups are gone and the loop
    // has been reported as left. A chosen id of 0 posts nothing.
    if (chosen && IsWindow(window))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

bool CMenuTracker::TrackBarAt(HWND handle, POINT screen)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    if (!window || window->IsChild() || !window->m_hMenu)
        return false;
    const CNonClientLayout layout = CNonClientLayout::ForWindow(*window);
    const RECT frame = window->WindowRectOnScreen();
    // The bar rectangle is relative to the window's frame, so both offsets come off. With the
    // frame at x 100 and the bar 4 further in, a press at screen x 150 is tested at 46.
    const int item = layout.m_menuBar.ItemAt(
        POINT{screen.x - frame.left - layout.m_rcMenuBar.left, screen.y - frame.top - layout.m_rcMenuBar.top});
    if (item < 0)
        return false;
    TrackBar(handle, item, true, true);
    return true;
}

bool CMenuTracker::TrackBarMnemonic(HWND window, char letter)
{
    std::shared_ptr<CMenu> bar = CMenuTable::Instance().Find(GetMenu(window));
    if (!bar)
        return false;
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const std::vector<int> matches = ItemsWithMnemonic(static_cast<int>(bar->m_items.size()), letter,
                                                       [&](int i) { return bar->m_items[static_cast<size_t>(i)].m_strText; });
    if (matches.empty())
        return false;
    // Several items may share the letter; the first one opens. Pressing the letter again inside
    // the loop goes to OnCharacter instead.
    TrackBar(window, matches.front(), true, false);
    return true;
}

// --- The loop ---

bool CMenuTracker::StillValid() const
{
    // Called after messages to the owner, whose handlers may destroy the window, replace its bar
    // or destroy any menu in the cascade. One dead menu, even an outer one, invalidates the whole
    // loop.
    if (!IsWindow(m_hOwner) || !IsWindow(m_hCapture))
        return false;
    if (m_hBar && (!IsMenu(m_hBar) || GetMenu(m_hOwner) != m_hBar))
        return false;
    for (const auto& level : m_levels) {
        if (!IsMenu(level->Menu()))
            return false;
    }
    return true;
}

UINT CMenuTracker::Run()
{
    // The capture brings mouse input to the hidden window wherever the pointer is. It doubles as a
    // sign of life: if another window takes it, the loop condition fails and the menu ends without
    // a choice.
    SetCapture(m_hCapture);
    while (!m_bDone && StillValid() && GetCapture() == m_hCapture) {
        MSG msg{};
        CMessagePump::Get(msg, nullptr, 0, 0);
        HandleMessage(msg);
    }
    if (GetCapture() == m_hCapture)
        ReleaseCapture();
    // A choice counts only while its menu still stands.
    return StillValid() ? m_nChosen : 0;
}

void CMenuTracker::Finish()
{
    // The order matters: popups close and report WM_UNINITMENUPOPUP while the tracker is still the
    // active one, then g_active is cleared, and WM_EXITMENULOOP comes last.
    StopHover();
    CloseFrom(0);
    g_active = nullptr;   // the owner may start another menu from here on
    if (m_hBar && m_nBarItem >= 0 && IsWindow(m_hOwner)) {
        m_nBarItem = -1;
        RedrawWindow(m_hOwner, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    if (IsWindow(m_hOwner)) {
        // Flags of 0xFFFF with a null menu are the platform's sign that the menu has closed, which
        // lets an owner clear its status text.
        SendMessageA(m_hOwner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(m_hOwner, WM_EXITMENULOOP, m_hBar ? FALSE : TRUE, 0);
    }
}

void CMenuTracker::HandleMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_QUIT:
        PostQuitMessage(static_cast<int>(msg.wParam));   // for the loop that owns it
        m_bDone = true;
        return;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        OnMouseMove(msg.pt);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        OnButtonUp(msg.pt, msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys that OnKey handles are not translated, so Return or Escape does not come back as a
        // character and end in WM_MENUCHAR or a beep.
        if (!OnKey(msg.wParam))
            TranslateMessage(&msg);   // a letter comes back as WM_CHAR
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        OnCharacter(static_cast<char>(msg.wParam));
        return;
    // Dropped so that the window with the focus does not see releases of keys whose presses the
    // menu consumed.
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return;
    case WM_TIMER:
        // Both window and id must match. A timer of another window that happens to use the same id
        // is dispatched as usual.
        if (msg.hwnd == m_hCapture && msg.wParam == HOVER_TIMER) {
            OnHoverTimer();
            return;
        }
        break;
    default:
        if (IsButtonDown(msg.message)) {
            OnButtonDown(msg.pt);
            return;
        }
        // Wheel messages and middle button releases end here, so they do not act on anything while
        // a menu is open.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            return;
        break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

// --- Mouse and keys ---

void CMenuTracker::OnMouseMove(POINT screen)
{
    const int level = LevelAt(screen);
    if (level >= 0) {
        CPopupMenu& popup = *m_levels[static_cast<size_t>(level)];
        const int item = popup.ItemAtScreenPoint(screen);
        // Coming back from an open submenu to the item that opened it changes nothing, so that
        // submenu stays open.
        if (item == popup.Highlighted())
            return;
        Select(level, item, true);
        // The hover starts after Select, because Select stops any running hover and would cancel
        // this one.
        if (popup.OpensSubmenu(item))
            StartHover(level, item);
        return;
    }
    const int barItem = BarItemAt(screen);
    if (barItem >= 0) {
        // Along the bar with a popup open, the popup follows the mouse.
        if (barItem != m_nBarItem && !m_levels.empty()) {
            SelectBar(barItem, true);
            OpenBarPopup(0);
        }
        return;
    }
    // Off every menu: the innermost level lets its highlight go.
    if (!m_levels.empty())
        Select(LevelCount() - 1, -1, true);
}

void CMenuTracker::OnButtonDown(POINT screen)
{
    const int level = LevelAt(screen);
    if (level >= 0) {
        // A press on a plain item does nothing yet; the choice is made on release, so the pointer
        // can still be dragged to another item.
        const int item = m_levels[static_cast<size_t>(level)]->ItemAtScreenPoint(screen);
        if (m_levels[static_cast<size_t>(level)]->OpensSubmenu(item))
            OpenSubmenu(level, item, false);
        return;
    }
    const int barItem = BarItemAt(screen);
    // An item without a popup is highlighted here and OpenBarPopup declines. OnButtonUp then
    // chooses it if the button is released over it.
    if (barItem >= 0 && !(barItem == m_nBarItem && !m_levels.empty())) {
        SelectBar(barItem, true);
        OpenBarPopup(0);
        return;
    }
    // Elsewhere, or the open bar item again: the whole menu closes.
    m_bDone = true;
}

void CMenuTracker::OnButtonUp(POINT screen, bool rightButton)
{
    if (rightButton && (m_hBar || !(m_nFlags & TPM_RIGHTBUTTON)))
        return;
    const int level = LevelAt(screen);
    if (level >= 0) {
        CPopupMenu& popup = *m_levels[static_cast<size_t>(level)];
        const int item = popup.ItemAtScreenPoint(screen);
        // A release on a separator or a disabled item matches neither branch, and the menu stays
        // open.
        if (popup.OpensSubmenu(item))
            OpenSubmenu(level, item, false);
        else if (popup.Selectable(item))
            Choose(popup.Item(item).m_nId);
        return;
    }
    // The release that follows the press opening a bar popup lands on the bar, outside every
    // level. Returning here keeps the popup open after a plain click. A release outside a
    // TrackPopup menu is ignored too.
    if (!m_hBar || !m_levels.empty())
        return;
    // A press on a bar item without a popup: its command when let go on it.
    UINT command = 0;
    if (BarItemAt(screen) == m_nBarItem && BarItemSelectable(m_nBarItem, command))
        Choose(command);
    else
        m_bDone = true;
}

bool CMenuTracker::OnKey(WPARAM key)
{
    const int count = LevelCount();
    const int highlighted = count ? m_levels.back()->Highlighted() : -1;
    switch (key) {
    case VK_ESCAPE:
        // A bar keeps its highlight after its last popup closes, so leaving it takes one more
        // Escape. A TrackPopup menu has nothing behind its first level and ends at once.
        if (count > 1 || (m_hBar && count == 1))
            CloseFrom(count - 1);
        else
            m_bDone = true;
        return true;
    case VK_MENU:
    case VK_F10:
        m_bDone = true;
        return true;
    case VK_LEFT:
        if (count > 1)
            CloseFrom(count - 1);
        else if (m_hBar)
            MoveAlongBar(-1);
        return true;
    case VK_RIGHT:
        if (count && m_levels.back()->OpensSubmenu(highlighted))
            OpenSubmenu(count - 1, highlighted, true);
        else if (m_hBar)
            MoveAlongBar(1);
        return true;
    case VK_UP:
    case VK_DOWN: {
        const int step = key == VK_DOWN ? 1 : -1;
        // On a bar without an open popup, Down opens it with the first item highlighted and Up
        // with the last.
        if (!count) {
            if (m_hBar)
                OpenBarPopup(step);
            return true;
        }
        Select(count - 1, m_levels.back()->Step(highlighted, step), false);
        return true;
    }
    case VK_RETURN:
        if (count) {
            Activate(count - 1, highlighted);
        } else if (m_hBar) {
            ActOnBarItem(m_nBarItem, true);
        }
        return true;
    default:
        return false;
    }
}

void CMenuTracker::OnCharacter(char character)
{
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    const int count = LevelCount();
    std::shared_ptr<CMenu> bar = m_hBar ? CMenuTable::Instance().Find(m_hBar) : nullptr;
    if (!count && !bar)
        return;
    std::vector<int> matches;
    HMENU menu = nullptr;
    bool system = false;
    if (count) {
        const CPopupMenu& popup = *m_levels.back();
        matches = ItemsWithMnemonic(popup.Count(), letter, [&](int i) { return popup.Item(i).m_strText; });
        menu = popup.Menu();
        system = popup.IsSystem();
    } else {
        matches = ItemsWithMnemonic(static_cast<int>(bar->m_items.size()), letter,
                                    [&](int i) { return bar->m_items[static_cast<size_t>(i)].m_strText; });
        menu = m_hBar;
    }
    int chosen = -1;
    bool execute = false;
    // A single match acts at once. With several, each press only moves the highlight to the next
    // one, and Return has to confirm it.
    if (matches.size() == 1) {
        chosen = matches.front();
        execute = true;
    } else if (!matches.empty()) {
        chosen = NextMatch(matches, count ? m_levels.back()->Highlighted() : m_nBarItem);
    } else {
        // No item answers to the letter: the owner may name one.
        const UINT kind = count ? (MF_POPUP | (system ? MF_SYSMENU : 0)) : 0;
        // The owner receives the character as typed, not the lower-cased copy used for matching.
        const LRESULT answer = SendMessageA(m_hOwner, WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(character), kind),
                                            reinterpret_cast<LPARAM>(menu));
        if (!StillValid() || count != LevelCount()) {
            m_bDone = !StillValid();
            return;
        }
        switch (HIWORD(answer)) {
        case MNC_CLOSE:
            m_bDone = true;
            return;
        case MNC_EXECUTE:
        case MNC_SELECT:
            chosen = LOWORD(answer);
            execute = HIWORD(answer) == MNC_EXECUTE;
            break;
        default:
            MessageBeep(0);
            return;
        }
    }
    // The index may come from the owner's WM_MENUCHAR answer, so it is checked against the item
    // count before use.
    if (count) {
        if (chosen >= m_levels.back()->Count())
            return;
        Select(count - 1, chosen, false);
        if (execute)
            Activate(count - 1, chosen);
    } else if (chosen < static_cast<int>(bar->m_items.size())) {
        ActOnBarItem(chosen, execute);
    }
}

void CMenuTracker::StartHover(int level, int item)
{
    m_nHoverLevel = level;
    m_nHoverItem = item;
    // The 400 ms stand if the system setting cannot be read.
    DWORD delay = 400;
    SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
    SetTimer(m_hCapture, HOVER_TIMER, delay, nullptr);
}

void CMenuTracker::StopHover()
{
    if (m_nHoverLevel < 0)
        return;
    KillTimer(m_hCapture, HOVER_TIMER);
    m_nHoverLevel = -1;
    m_nHoverItem = -1;
}

void CMenuTracker::OnHoverTimer()
{
    // Copied first, because StopHover resets both fields. It also makes the timer fire just once.
    const int level = m_nHoverLevel;
    const int item = m_nHoverItem;
    StopHover();
    // KillTimer does not remove a WM_TIMER already in the queue, so a late one may arrive with the
    // level at -1, or after the highlight has moved on. Both cases are ignored.
    if (level >= 0 && level < LevelCount() && m_levels[static_cast<size_t>(level)]->Highlighted() == item)
        OpenSubmenu(level, item, false);
}

// --- Levels ---

int CMenuTracker::LevelAt(POINT screen) const
{
    // Searched from the innermost level outwards, because a submenu covers the edge of its parent
    // and must win there.
    for (int level = LevelCount() - 1; level >= 0; --level) {
        if (m_levels[static_cast<size_t>(level)]->Contains(screen))
            return level;
    }
    return -1;
}

bool CMenuTracker::IsOpen(HMENU menu) const
{
    // The bar counts as open, so a submenu that refers back to the bar is refused like any other
    // loop in the menus.
    if (menu == m_hBar)
        return true;
    for (const auto& level : m_levels) {
        if (level->Menu() == menu)
            return true;
    }
    return false;
}

void CMenuTracker::SendMenuSelect(const CMenuItem& item, int index, HMENU menu, bool system, bool byMouse)
{
    // The flags travel in the high word of wParam, hence the 16-bit mask. A plain submenu item at
    // position 2, picked by mouse, gives MF_HILITE | MF_POPUP | MF_MOUSESELECT = 0x8090 in the
    // high word and 2 in the low word.
    UINT flags = ((item.m_nType | item.m_nState) & 0xFFFF) | MF_HILITE;
    if (item.m_hSubMenu)
        flags |= MF_POPUP;
    if (byMouse)
        flags |= MF_MOUSESELECT;
    if (system)
        flags |= MF_SYSMENU;
    // A popup item is named by its position, any other by its command.
    const UINT id = item.m_hSubMenu ? static_cast<UINT>(index) : item.m_nId;
    SendMessageA(m_hOwner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
    if (!StillValid())
        m_bDone = true;
}

void CMenuTracker::Select(int level, int item, bool byMouse)
{
    CPopupMenu& popup = *m_levels[static_cast<size_t>(level)];
    if (popup.Highlighted() == item)
        return;
    // Everything deeper belongs to the old highlight, so the pending hover and the inner levels go
    // before the highlight moves. The level itself stays, which keeps `popup` valid throughout. An
    // item of -1 clears the highlight without telling the owner.
    StopHover();
    CloseFrom(level + 1);
    popup.Highlight(item);
    if (item >= 0)
        SendMenuSelect(popup.Item(item), item, popup.Menu(), popup.IsSystem(), byMouse);
}

bool CMenuTracker::OpenSubmenu(int level, int item, bool selectFirst)
{
    CPopupMenu& parent = *m_levels[static_cast<size_t>(level)];
    if (!parent.OpensSubmenu(item))
        return false;
    const HMENU submenu = parent.Item(item).m_hSubMenu;
    if (level + 1 < LevelCount() && m_levels[static_cast<size_t>(level) + 1]->Menu() == submenu)
        return true;   // open already
    // Select returns early when the item is already highlighted, as after a hover. The two calls
    // that follow then do the closing, and stop the timer from opening the submenu a second time.
    Select(level, item, false);
    CloseFrom(level + 1);
    StopHover();
    if (m_bDone || IsOpen(submenu))
        return false;   // a menu that holds one of its parents does not open again
    SendMessageA(m_hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(item, parent.IsSystem()));
    // Looked up after WM_INITMENUPOPUP, since owners often fill a submenu in that handler and may
    // also destroy it there.
    std::shared_ptr<CMenu> data = CMenuTable::Instance().Find(submenu);
    if (!StillValid() || !data) {
        m_bDone = !StillValid();
        return false;
    }
    // With a parent window from x 100 to 250 and an item from y 40 to 60, the submenu goes to
    // (247, 37), or flips at (103, 63).
    RECT window{};
    GetWindowRect(parent.Window(), &window);
    const RECT itemRect = parent.ItemScreenRect(item);
    // To the right of the parent, or to its left when the screen ends.
    ShowLevel(submenu, data, TPM_LEFTALIGN | TPM_TOPALIGN,
              POINT{window.right - SUBMENU_OVERLAP, itemRect.top - SUBMENU_OVERLAP},
              POINT{window.left + SUBMENU_OVERLAP, itemRect.bottom + SUBMENU_OVERLAP});
    if (selectFirst)
        Select(level + 1, m_levels.back()->Step(-1, 1), false);
    return true;
}

void CMenuTracker::CloseFrom(int level)
{
    // A hover on a level that stays open keeps running.
    if (m_nHoverLevel >= level)
        StopHover();
    // Closes from the innermost level outwards: with three levels open, CloseFrom(1) removes level
    // 2, then level 1, and leaves level 0. The handle and system flag are read before the pop
    // destroys the popup, and the owner is told once it is gone.
    while (LevelCount() > level && level >= 0) {
        const HMENU menu = m_levels.back()->Menu();
        const bool system = m_levels.back()->IsSystem();
        m_levels.pop_back();
        if (IsWindow(m_hOwner))
            SendMessageA(m_hOwner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, system ? MF_SYSMENU : 0));
    }
}

void CMenuTracker::Activate(int level, int item)
{
    CPopupMenu& popup = *m_levels[static_cast<size_t>(level)];
    if (popup.OpensSubmenu(item))
        OpenSubmenu(level, item, true);
    else if (popup.Selectable(item))
        Choose(popup.Item(item).m_nId);
}

void CMenuTracker::Choose(UINT command)
{
    m_nChosen = command;
    m_bDone = true;
}

// Callers send WM_INITMENUPOPUP and look the menu up again first, so the popup is built from what
// the owner left in it. The new level is always the innermost, m_levels.back().
void CMenuTracker::ShowLevel(HMENU menu, std::shared_ptr<CMenu> data, UINT flags, POINT at, POINT flipTo)
{
    m_levels.push_back(std::make_unique<CPopupMenu>(menu, std::move(data), m_hOwner));
    m_levels.back()->Show(at, flags, flipTo);
}

// --- The bar ---

CMenuBarLayout CMenuTracker::BarLayout(POINT& origin) const
{
    // `origin` is written only on success. On failure the layout is empty, and callers start from
    // a zero origin.
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(m_hOwner);
    if (!m_hBar || !window)
        return CMenuBarLayout{};
    const CNonClientLayout layout = CNonClientLayout::ForWindow(*window);
    const RECT frame = window->WindowRectOnScreen();
    origin = POINT{frame.left + layout.m_rcMenuBar.left, frame.top + layout.m_rcMenuBar.top};
    return layout.m_menuBar;
}

int CMenuTracker::BarItemAt(POINT screen) const
{
    if (!m_hBar)
        return -1;
    POINT origin{};
    const CMenuBarLayout layout = BarLayout(origin);
    return layout.ItemAt(POINT{screen.x - origin.x, screen.y - origin.y});
}

bool CMenuTracker::BarItemSelectable(int item, UINT& command) const
{
    std::shared_ptr<CMenu> bar = CMenuTable::Instance().Find(m_hBar);
    // The index can be -1 or past the end if the owner has shortened the bar, so it is tested
    // here. `command` is set only when the result is true.
    if (!bar || item < 0 || static_cast<size_t>(item) >= bar->m_items.size())
        return false;
    const CMenuItem& entry = bar->m_items[static_cast<size_t>(item)];
    if (entry.IsSeparator() || entry.m_hSubMenu || (entry.m_nState & (MF_GRAYED | MF_DISABLED)))
        return false;
    command = entry.m_nId;
    return true;
}

void CMenuTracker::SelectBar(int item, bool byMouse)
{
    if (item == m_nBarItem)
        return;
    // Popups of the previous item close first. The new index is stored before the redraw, because
    // HotBarItem reports it to whoever paints the bar.
    CloseFrom(0);
    m_nBarItem = item;
    RedrawWindow(m_hOwner, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    std::shared_ptr<CMenu> bar = CMenuTable::Instance().Find(m_hBar);
    if (bar && item >= 0 && static_cast<size_t>(item) < bar->m_items.size()) {
        const CMenuItem entry = bar->m_items[static_cast<size_t>(item)];
        SendMenuSelect(entry, item, m_hBar, false, byMouse);
    }
}

bool CMenuTracker::OpenBarPopup(int select)
{
    std::shared_ptr<CMenu> bar = CMenuTable::Instance().Find(m_hBar);
    if (!bar || m_nBarItem < 0 || static_cast<size_t>(m_nBarItem) >= bar->m_items.size())
        return false;
    // A copy, because CloseFrom and WM_INITMENUPOPUP run owner code that may edit the bar before
    // the entry is last used.
    const CMenuItem entry = bar->m_items[static_cast<size_t>(m_nBarItem)];
    if (!entry.m_hSubMenu || (entry.m_nState & (MF_GRAYED | MF_DISABLED)))
        return false;
    CloseFrom(0);
    if (m_bDone || entry.m_hSubMenu == m_hBar)
        return false;
    const int item = m_nBarItem;
    SendMessageA(m_hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(entry.m_hSubMenu), MAKELPARAM(item, FALSE));
    std::shared_ptr<CMenu> data = CMenuTable::Instance().Find(entry.m_hSubMenu);
    if (!StillValid() || !data) {
        m_bDone = !StillValid();
        return false;
    }
    POINT origin{};
    const CMenuBarLayout layout = BarLayout(origin);
    // The layout is computed after the owner's handler ran, so the bar may now hold fewer items
    // than when the index was checked.
    if (static_cast<size_t>(item) >= layout.m_items.size())
        return false;
    RECT rect = layout.m_items[static_cast<size_t>(item)];
    OffsetRect(&rect, origin.x, origin.y);
    // Below the item, or above it when the screen ends.
    ShowLevel(entry.m_hSubMenu, data, TPM_LEFTALIGN | TPM_TOPALIGN, POINT{rect.left, rect.bottom},
              POINT{rect.right, rect.top});
    if (select)
        Select(0, m_levels.back()->Step(-1, select), false);
    return true;
}

void CMenuTracker::ActOnBarItem(int item, bool execute)
{
    SelectBar(item, false);
    if (!execute || m_bDone)
        return;
    UINT command = 0;
    // OpenBarPopup also returns false when a popup exists but could not open. BarItemSelectable
    // rejects items with a submenu, so such an item is not chosen as a command by mistake.
    if (!OpenBarPopup(1) && BarItemSelectable(item, command))
        Choose(command);
}

void CMenuTracker::MoveAlongBar(int step)
{
    std::shared_ptr<CMenu> bar = CMenuTable::Instance().Find(m_hBar);
    if (!bar || bar->m_items.empty())
        return;
    const int count = static_cast<int>(bar->m_items.size());
    // Without a highlight the walk starts just outside the bar. In a bar of 5, step 1 goes from -1
    // to 0 and step -1 from 5 to 4.
    int item = m_nBarItem >= 0 ? m_nBarItem : (step > 0 ? -1 : count);
    for (int tries = 0; tries < count; ++tries) {
        // Adding count before the second remainder keeps the index positive: in a bar of 5,
        // stepping left from 0 gives -1, then 4. The try limit ends the walk when the bar holds
        // nothing but separators.
        item = ((item + step) % count + count) % count;
        if (!bar->m_items[static_cast<size_t>(item)].IsSeparator())
            break;
    }
    // Read before SelectBar, which closes the popups. An open popup is thus followed by the
    // neighbour's, while a bar that is only highlighted stays closed.
    const bool wasOpen = !m_levels.empty();
    SelectBar(item, false);
    if (wasOpen && !m_bDone)
        OpenBarPopup(1);
}

} // namespace platform::user
