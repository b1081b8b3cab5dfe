// Index: entry points; the loop; mouse, keys and the show delay; the
// cascade; the bar.
#include "menus/CMenuTracker.h"
#include "window/SystemClasses.h"

#include "messages/CMessagePump.h"

#include <cctype>

namespace platform::user {

namespace {

constexpr UINT_PTR HOVER_TIMER = 0x4D31;

// The one running loop. The constructor sets it, Finish clears it, and both TrackPopup and
// TrackBar refuse to start while it is set.
CMenuTracker* g_active = nullptr;

bool IsButtonDown(UINT message)
{
    switch (message) {
    // Double clicks count as presses, since a quick second press can arrive as a DBLCLK message in
    // place of the DOWN one.
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

char LowerCase(char character)
{
    // The cast matters for letters above 127: a negative char passed to tolower is undefined
    // behaviour.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

// Of several items with the same letter, the first after `current` (wrapping).
int NextMatch(const std::vector<int>& matches, int current)
{
    // Needs a non-empty list in ascending order. With matches 1, 4 and 6, a current item of 4
    // gives 6, while 6 wraps to 1 and -1 (no highlight) also gives 1.
    for (int index : matches) {
        if (index > current)
            return index;
    }
    return matches.front();
}

} // namespace

// --- Entry points ---

CMenuTracker::CMenuTracker(HWND owner, UINT flags, HMENU bar) : m_hOwner(owner), m_nFlags(flags), m_cascade(owner)
{
    if (bar)
        m_bar.emplace(owner, bar);
    g_active = this;
    // An invisible window holds the capture for the whole loop, whichever
    // levels come and go.
    m_hCapture = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuWindowClass(), "", WS_POPUP, 0, 0, 0, 0, owner,
                                 nullptr, SystemModule(), nullptr);
}

CMenuTracker::~CMenuTracker()
{
    // The capture window is owned by the menu's owner, so it is already gone if the owner was
    // destroyed during the loop.
    if (IsWindow(m_hCapture))
        DestroyWindow(m_hCapture);
    if (g_active == this)
        g_active = nullptr;
}

CMenuTracker* CMenuTracker::Active()
{
    return g_active;
}

bool CMenuTracker::Cancel()
{
    if (!g_active)
        return false;
    // The flag alone ends the loop, but Run may be blocked waiting for a message, hence the posted
    // one below. The loop unwinds later, in its own call; nothing is closed here.
    g_active->m_bDone = true;
    if (GetCapture() == g_active->m_hCapture)
        ReleaseCapture();
    PostMessageA(g_active->m_hCapture, WM_NULL, 0, 0);   // wakes the loop to see it
    return true;
}

bool CMenuTracker::CancelFor(HWND owner)
{
    return g_active && g_active->m_hOwner == owner && Cancel();
}

int CMenuTracker::HotBarItem(HWND window)
{
    // The whole chain of tests is the condition of the ?: operator, so a popup loop without a bar
    // gives -1, as does another window's bar.
    return g_active && g_active->m_bar && g_active->m_hOwner == window ? g_active->m_bar->Hot() : -1;
}

std::optional<UINT> CMenuTracker::TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner)
{
    // Refusals before the loop starts return nullopt with the last error set. Once
    // WM_ENTERMENULOOP has been sent the result is a number, 0 when nothing was chosen.
    std::shared_ptr<CMenu> data = CMenuTable::Instance().FindOrFail(menu);
    if (!data)
        return std::nullopt;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    if (g_active) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return std::nullopt;
    }
    CMenuTracker tracker(owner, flags, nullptr);
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    UINT chosen = 0;
    // The owner may have destroyed things while handling the two messages above. StillValid sees
    // the owner and the capture window; the cascade is still empty, so the menu itself is looked
    // up again inside Open.
    if (tracker.StillValid() && tracker.m_cascade.Open(menu, -1, data->m_bSystem, flags, at, at))
        chosen = tracker.Run();
    // Runs whether or not the popup opened, so that WM_ENTERMENULOOP is matched by WM_EXITMENULOOP
    // while the owner exists.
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
        // Stepping forward from -1 lands on the first bar item that Step accepts.
        tracker.SelectBar(item >= 0 ? item : tracker.m_bar->Step(-1, 1), byMouse);
        tracker.m_bBarFollowsMouse = byMouse;
        // SelectBar has sent WM_MENUSELECT, and the owner may have ended the loop in reply. A
        // popup opened from the keyboard starts with its first item highlighted, one opened by the
        // mouse with none.
        if (open && !tracker.m_bDone)
            tracker.OpenBarPopup(byMouse ? 0 : 1);
        chosen = tracker.Run();
    }
    tracker.Finish();
    // Posted after Finish, so the command is handled once this loop has unwound and the owner is
    // free to start another menu.
    if (chosen && IsWindow(window))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

bool CMenuTracker::TrackBarAt(HWND window, POINT screen)
{
    const int item = CMenuBar::ItemAtScreenPoint(window, screen);
    if (item < 0)
        return false;
    TrackBar(window, item, true, true);
    return true;
}

bool CMenuTracker::TrackBarMnemonic(HWND window, char letter)
{
    // A temporary bar serves just for the lookup. When several items share the letter, the first
    // match is opened.
    const std::vector<int> matches = CMenuBar(window, GetMenu(window)).ItemsWithMnemonic(LowerCase(letter));
    if (matches.empty())
        return false;
    TrackBar(window, matches.front(), true, false);
    return true;
}

// --- The loop ---

bool CMenuTracker::StillValid() const
{
    if (!IsWindow(m_hOwner) || !IsWindow(m_hCapture))
        return false;
    if (m_bar && !m_bar->IsValid())
        return false;
    // True for an empty cascade, which is the normal state while a bar is highlighted with no
    // popup open.
    return m_cascade.MenusAlive();
}

void CMenuTracker::CheckStillValid()
{
    // Called after steps that send messages to the owner, whose handlers can destroy a window or
    // menu the loop depends on.
    if (!StillValid())
        m_bDone = true;
}

UINT CMenuTracker::Run()
{
    SetCapture(m_hCapture);
    // The owner hears each time the loop runs out of messages after
    // handling some (WM_ENTERIDLE), as for a modal dialog.
    bool busy = true;
    // The conditions are tested again before each message, so m_bDone can be set from anywhere,
    // and the loop also ends when another window takes the capture.
    while (!m_bDone && StillValid() && GetCapture() == m_hCapture) {
        MSG msg{};
        if (!CMessagePump::Peek(msg, nullptr, 0, 0, PM_REMOVE)) {
            if (busy && IsWindow(m_hOwner) && !m_cascade.IsEmpty()) {
                // Cleared before the send so that one idle spell gives one WM_ENTERIDLE. The
                // continue then tests the loop's conditions again, because the owner may have
                // ended the menu; if not, the next pass blocks in Get. With no popup open there is
                // no window to name, so nothing is sent.
                busy = false;
                SendMessageA(m_hOwner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(m_cascade.Innermost().Window()));
                continue;
            }
            CMessagePump::Get(msg, nullptr, 0, 0);
        }
        busy = true;
        HandleMessage(msg);
    }
    if (GetCapture() == m_hCapture)
        ReleaseCapture();
    // A choice counts only while its menu still stands.
    return StillValid() ? m_nChosen : 0;
}

void CMenuTracker::Finish()
{
    // The order matters: levels close while g_active is still set, so an owner handling
    // WM_UNINITMENUPOPUP cannot start a second loop in the middle of the teardown.
    StopHover();
    CloseFrom(0);
    g_active = nullptr;   // the owner may start another menu from here on
    if (m_bar)
        m_bar->SetHot(-1);
    if (IsWindow(m_hOwner)) {
        // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
        SendMessageA(m_hOwner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(m_hOwner, WM_EXITMENULOOP, m_bar ? FALSE : TRUE, 0);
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
        // Positions come from msg.pt, which is in screen coordinates, so it does not matter which
        // window the message was addressed to.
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
        if (!OnKey(msg.wParam))
            TranslateMessage(&msg);   // a letter comes back as WM_CHAR
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        OnCharacter(static_cast<char>(msg.wParam));
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return;
    case WM_TIMER:
        // Both window and id must match; other timers go on to their own windows.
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
        // Remaining mouse messages, such as a middle button release, are swallowed so that they do
        // not reach the windows beneath.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            return;
        break;
    }
    TranslateMessage(&msg);
    // Everything else, such as WM_PAINT, is delivered normally, so windows go on working while the
    // menu is open.
    DispatchMessageA(&msg);
}

// --- Mouse, keys and the show delay ---

void CMenuTracker::OnMouseMove(POINT screen)
{
    const int level = m_cascade.LevelAt(screen);
    if (level >= 0) {
        // Inside a submenu, the items that lead to it stay highlighted.
        for (int outer = level; outer > 0; --outer) {
            // With the mouse in level 2, level 1 gets back the item that opened level 2, then
            // level 0 the item that opened level 1. A delay pending on those outer levels is
            // dropped, since its expiry would close the submenu the mouse has just entered.
            m_cascade.Level(outer - 1).Highlight(m_cascade.Level(outer).OpenedBy());
            if (m_nHoverLevel == outer - 1)
                StopHover();
        }
        CPopupMenu& popup = m_cascade.Level(level);
        const int item = popup.ItemAtScreenPoint(screen);
        if (item == popup.Highlighted())
            return;
        // An open submenu stays until the show delay passes elsewhere.
        const bool deeperOpen = level + 1 < m_cascade.Count();
        Select(level, item, true, deeperOpen);
        // The delay serves two ends: opening this item's submenu, or closing the one another item
        // left open. It starts after Select, which stops a running delay.
        if (popup.OpensSubmenu(item) || deeperOpen)
            StartHover(level, item);
        return;
    }
    const int barItem = m_bar ? m_bar->ItemAtScreenPoint(screen) : -1;
    if (barItem >= 0) {
        // Without the flag, which a mouse press sets and Escape clears, moving over the bar
        // changes nothing.
        if (barItem != m_bar->Hot() && m_bBarFollowsMouse) {
            SelectBar(barItem, true);
            OpenBarPopup(0);
        }
        return;
    }
    // Off every menu: the innermost level lets its highlight go.
    if (!m_cascade.IsEmpty())
        Select(m_cascade.Count() - 1, -1, true);
}

void CMenuTracker::OnButtonDown(POINT screen)
{
    const int level = m_cascade.LevelAt(screen);
    if (level >= 0) {
        const int item = m_cascade.Level(level).ItemAtScreenPoint(screen);
        // A plain item does nothing on the press; it is chosen on release.
        if (m_cascade.Level(level).OpensSubmenu(item))
            OpenSubmenu(level, item, false);
        return;
    }
    const int barItem = m_bar ? m_bar->ItemAtScreenPoint(screen) : -1;
    // With item 2's popup open, a press on item 3 switches to it, while a press on item 2 fails
    // this test and ends the loop. If item 2 is highlighted but no popup is open, the press tries
    // to open it.
    if (barItem >= 0 && !(barItem == m_bar->Hot() && !m_cascade.IsEmpty())) {
        m_bBarFollowsMouse = true;
        SelectBar(barItem, true);
        OpenBarPopup(0);
        return;
    }
    // Elsewhere, or the open bar item again: the whole menu closes.
    m_bDone = true;
}

void CMenuTracker::OnButtonUp(POINT screen, bool rightButton)
{
    // A bar ignores right button releases altogether; a popup accepts them with TPM_RIGHTBUTTON.
    if (rightButton && (m_bar || !(m_nFlags & TPM_RIGHTBUTTON)))
        return;
    const int level = m_cascade.LevelAt(screen);
    if (level >= 0) {
        CPopupMenu& popup = m_cascade.Level(level);
        const int item = popup.ItemAtScreenPoint(screen);
        if (popup.OpensSubmenu(item))
            OpenSubmenu(level, item, false);
        else if (popup.Selectable(item))
            Choose(popup.Item(item).m_nId);
        return;
    }
    // With a popup open, a release outside the levels is ignored. That keeps a popup on screen
    // after the press on the bar that opened it is let go.
    if (!m_bar || !m_cascade.IsEmpty())
        return;
    // A press on a bar item without a popup: its command when let go on it.
    UINT command = 0;
    // The release must be on the item that is still highlighted; dragging off it cancels.
    if (m_bar->ItemAtScreenPoint(screen) == m_bar->Hot() && m_bar->IsCommand(m_bar->Hot(), command))
        Choose(command);
    else
        m_bDone = true;
}

bool CMenuTracker::OnKey(WPARAM key)
{
    const int count = m_cascade.Count();
    const int highlighted = count ? m_cascade.Innermost().Highlighted() : -1;
    switch (key) {
    case VK_ESCAPE:
        // Two open levels become one, and the last level of a bar closes but leaves the bar
        // highlighted. The last level of a plain popup, or a bar with nothing open, ends the loop.
        if (count > 1 || (m_bar && count == 1)) {
            CloseFrom(count - 1);
            // Otherwise the next mouse move along the bar would open a popup again.
            m_bBarFollowsMouse = false;
        } else {
            m_bDone = true;
        }
        return true;
    case VK_MENU:
    case VK_F10:
        m_bDone = true;
        return true;
    case VK_LEFT:
        // A single popup without a bar has nowhere to go, so the key is consumed with no effect.
        if (count > 1)
            CloseFrom(count - 1);
        else if (m_bar)
            MoveAlongBar(-1);
        return true;
    case VK_RIGHT:
        if (count && m_cascade.Innermost().OpensSubmenu(highlighted))
            OpenSubmenu(count - 1, highlighted, true);
        else if (m_bar)
            MoveAlongBar(1);
        return true;
    case VK_UP:
    case VK_DOWN: {
        // On the bar the same step picks the starting item of the popup: Down opens it at the
        // first item, Up at the last.
        const int step = key == VK_DOWN ? 1 : -1;
        if (count)
            Select(count - 1, m_cascade.Innermost().Step(highlighted, step), false);
        else if (m_bar)
            OpenBarPopup(step);
        return true;
    }
    case VK_RETURN:
        if (count)
            Activate(count - 1, highlighted);
        else if (m_bar)
            ActOnBarItem(m_bar->Hot(), true);
        return true;
    default:
        return false;
    }
}

void CMenuTracker::OnCharacter(char character)
{
    const char letter = LowerCase(character);
    const int count = m_cascade.Count();
    if (!count && !m_bar)
        return;
    const std::vector<int> matches =
        count ? m_cascade.Innermost().ItemsWithMnemonic(letter) : m_bar->ItemsWithMnemonic(letter);
    int chosen = -1;
    bool execute = false;
    // A unique letter acts at once; a shared one just moves the highlight to the next match,
    // leaving Return to act on it.
    if (matches.size() == 1) {
        chosen = matches.front();
        execute = true;
    } else if (!matches.empty()) {
        chosen = NextMatch(matches, count ? m_cascade.Innermost().Highlighted() : m_bar->Hot());
    } else {
        chosen = AskOwnerForLetter(character, execute);
    }
    // The owner may have opened, closed or cancelled something while answering WM_MENUCHAR. A
    // changed level count means the index no longer refers to the menu that was asked about.
    if (chosen < 0 || m_bDone || count != m_cascade.Count())
        return;
    if (!count) {
        if (chosen < m_bar->Count())
            ActOnBarItem(chosen, execute);
        return;
    }
    // The index may come from the owner's answer, so it is checked against the item count before
    // use.
    if (chosen >= m_cascade.Innermost().Count())
        return;
    Select(count - 1, chosen, false);
    if (execute)
        Activate(count - 1, chosen);
}

int CMenuTracker::AskOwnerForLetter(char character, bool& execute)
{
    const int count = m_cascade.Count();
    const HMENU menu = count ? m_cascade.Innermost().Menu() : m_bar->Menu();
    const UINT kind = count ? (MF_POPUP | (m_cascade.Innermost().IsSystem() ? MF_SYSMENU : 0)) : 0;
    const LRESULT answer = SendMessageA(m_hOwner, WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(character), kind),
                                        reinterpret_cast<LPARAM>(menu));
    if (!StillValid()) {
        m_bDone = true;
        return -1;
    }
    switch (HIWORD(answer)) {
    case MNC_CLOSE:
        m_bDone = true;
        return -1;
    case MNC_EXECUTE:
    case MNC_SELECT:
        // MNC_EXECUTE and MNC_SELECT both carry an item position in the low word; they differ in
        // whether the item is also acted on.
        execute = HIWORD(answer) == MNC_EXECUTE;
        return LOWORD(answer);
    default:
        MessageBeep(0);
        return -1;
    }
}

void CMenuTracker::StartHover(int level, int item)
{
    m_nHoverLevel = level;
    m_nHoverItem = item;
    // The 400 ms stand if the system setting cannot be read. SetTimer with the same window and id
    // replaces a running timer, so there is a single delay at a time.
    DWORD delay = 400;
    SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
    SetTimer(m_hCapture, HOVER_TIMER, delay, nullptr);
}

void CMenuTracker::StopHover()
{
    // A level of -1 means no delay is running, which makes repeated calls harmless.
    if (m_nHoverLevel < 0)
        return;
    KillTimer(m_hCapture, HOVER_TIMER);
    m_nHoverLevel = -1;
    m_nHoverItem = -1;
}

void CMenuTracker::OnHoverTimer()
{
    // Copied first, because StopHover resets both fields. The highlight is then compared, as it
    // may have moved since the delay began.
    const int level = m_nHoverLevel;
    const int item = m_nHoverItem;
    StopHover();
    if (level < 0 || level >= m_cascade.Count() || m_cascade.Level(level).Highlighted() != item)
        return;
    // The cascade's OpenSubmenu returns before closing anything when the item has no submenu, so
    // the old one has to be closed here.
    CloseFrom(level + 1);   // another item's submenu, kept open until now
    OpenSubmenu(level, item, false);
}

// --- The cascade ---

void CMenuTracker::Select(int level, int item, bool byMouse, bool keepDeeper)
{
    if (m_cascade.Level(level).Highlighted() == item)
        return;
    // A pending delay belonged to the previous highlight. An unchanged item returns above and
    // leaves its delay running.
    StopHover();
    m_cascade.Select(level, item, byMouse, keepDeeper);
    CheckStillValid();
}

bool CMenuTracker::OpenSubmenu(int level, int item, bool selectFirst)
{
    StopHover();
    const bool open = m_cascade.OpenSubmenu(level, item);
    CheckStillValid();
    if (!open || m_bDone)
        return false;
    CPopupMenu& submenu = m_cascade.Level(level + 1);
    // An already open submenu keeps the highlight it has; a fresh one starts at its first item
    // when opened by key.
    if (selectFirst && submenu.Highlighted() < 0)
        Select(level + 1, submenu.Step(-1, 1), false);
    return true;
}

void CMenuTracker::CloseFrom(int level)
{
    // A delay on a level about to close would fire for a popup that is gone; one on an outer level
    // may go on.
    if (m_nHoverLevel >= level)
        StopHover();
    m_cascade.CloseFrom(level);
}

void CMenuTracker::Activate(int level, int item)
{
    CPopupMenu& popup = m_cascade.Level(level);
    if (popup.OpensSubmenu(item))
        OpenSubmenu(level, item, true);
    else if (popup.Selectable(item))
        Choose(popup.Item(item).m_nId);
}

void CMenuTracker::Choose(UINT command)
{
    // Merely recorded here. Run returns it after the loop, or 0 if a menu or the owner has died by
    // then.
    m_nChosen = command;
    m_bDone = true;
}

// --- The bar ---

void CMenuTracker::SelectBar(int item, bool byMouse)
{
    if (item == m_bar->Hot())
        return;
    // The old item's popup closes before the highlight moves, so the owner hears of the close
    // before the new WM_MENUSELECT.
    CloseFrom(0);
    m_bar->SetHot(item);
    CMenuItem entry;
    if (m_bar->Item(item, entry)) {
        CMenuCascade::SendMenuSelect(m_hOwner, entry, item, m_bar->Menu(), false, byMouse);
        CheckStillValid();
    }
}

bool CMenuTracker::OpenBarPopup(int select)
{
    const int item = m_bar->Hot();
    const HMENU popup = m_bar->PopupOf(item);
    CloseFrom(0);
    // A bar listed as its own submenu is not opened as a popup. The m_bDone test covers an owner
    // that cancelled while the old popup was closing.
    if (!popup || m_bDone || popup == m_bar->Menu())
        return false;
    RECT rect{};
    if (!m_bar->ItemScreenRect(item, rect))
        return false;
    // Below the item, or above it when the screen ends.
    const bool open = m_cascade.Open(popup, item, false, TPM_LEFTALIGN | TPM_TOPALIGN, POINT{rect.left, rect.bottom},
                                     POINT{rect.right, rect.top});
    CheckStillValid();
    if (!open || m_bDone)
        return false;
    if (select)
        Select(0, m_cascade.Innermost().Step(-1, select), false);
    return true;
}

void CMenuTracker::ActOnBarItem(int item, bool execute)
{
    SelectBar(item, false);
    if (!execute || m_bDone)
        return;
    UINT command = 0;
    // The popup is tried first, and an item that opens none is chosen if it is a command.
    if (!OpenBarPopup(1) && m_bar->IsCommand(item, command))
        Choose(command);
}

void CMenuTracker::MoveAlongBar(int step)
{
    // Read before SelectBar, which closes the cascade. The next item's popup opens only if one was
    // showing, so moving along a closed bar leaves it closed.
    const bool wasOpen = !m_cascade.IsEmpty();
    SelectBar(m_bar->Step(m_bar->Hot(), step), false);
    if (wasOpen && !m_bDone)
        OpenBarPopup(1);
}

} // namespace platform::user
