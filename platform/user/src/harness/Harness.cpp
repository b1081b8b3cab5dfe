/*
 * Drives the windows of the calling thread as a user would: input is injected at screen points or
 * as keys, and RunUntilIdle then dispatches the messages that come of it. The menu, task bar and
 * control helpers find a rectangle first and click its centre through the same path. AdvanceClock
 * moves a virtual clock and delivers the timers on the way. WhenIdle and InSteps hand work to the
 * message pump, so that it can run while a modal loop has the thread.
 */
#include <platform/ui_harness.h>

#include "controls/ControlSupport.h"
#include "input/CInputRouter.h"
#include "input/CInputState.h"
#include "messages/CMessagePump.h"
#include "messages/CMessageQueue.h"
#include "input/CMouseTracker.h"
#include "painting/CPaintScheduler.h"
#include "menus/CMenuTracker.h"
#include "shell/CTaskBar.h"
#include "messages/CTimerTable.h"
#include "window/CWindowManager.h"
#include "input/KeyboardLayout.h"
#include "painting/LabelText.h"

#include <platform/clock.h>

namespace platform::ui {

using namespace platform::user;

// Windows go first, as destroying them can still send and post messages; the queue, the timers and
// the input state are cleared after that.
void Reset()
{
    CWindowManager& manager = CWindowManager::Instance();
    const DWORD self = CurrentThreadId();
    for (auto& window : manager.AllWindows()) {
        // Destroying a window takes its owned windows along, so IsAlive is asked again for each
        // one.
        if (window->IsTopLevel() && window->m_dwThreadId == self && window->IsAlive() && !window->m_bShell)
            DestroyWindow(window->m_hWnd);
    }
    CInputRouter::Instance().DiscardPending();
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_PAINT stays pending until its window is painted, so dropping it would keep this
        // loop going forever. Other messages, WM_QUIT included, are discarded.
        if (msg.message == WM_PAINT)
            DispatchMessageA(&msg);   // painting cannot be dropped, only done
    }
    CTimerTable::Instance().KillThreadTimers(self);
    CInputState::Instance().Reset();
    CMouseTracker::Instance().Reset();
    RunUntilIdle();
}

int RunUntilIdle(int limit)
{
    // Inside an idle step the modal loop that waits below reads the input.
    if (CMessagePump::InIdleTask())
        return 0;
    int count = 0;
    MSG msg{};
    // The limit ends the run when handlers keep posting new messages. The count returned leaves
    // out a WM_QUIT.
    while (count < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));   // leave it for the loop that owns it
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

void AdvanceClock(DWORD milliseconds)
{
    // The virtual clock starts at the present time, so deadlines already set keep their distance.
    if (!platform::clock::IsVirtual())
        platform::clock::UseVirtual(platform::clock::NowMicroseconds());
    // The 64-bit factor keeps long spans from overflowing: 5,000,000 ms is 5,000,000,000
    // microseconds, more than a DWORD holds.
    const uint64_t target = platform::clock::NowMicroseconds() + milliseconds * 1000ull;
    if (CMessagePump::InIdleTask()) {
        // The modal loop that waits below delivers the timers once the step returns.
        platform::clock::Advance(target - platform::clock::NowMicroseconds());
        return;
    }
    // Messages already waiting may set timers, which have to exist before the first deadline is
    // asked for.
    RunUntilIdle();
    // Stops at each deadline, so a handler sees the time its timer was due. With a 100 ms timer
    // just set, advancing by 250 stops at 100 and 200, then covers the last 50 below.
    for (;;) {
        const uint64_t now = platform::clock::NowMicroseconds();
        std::optional<uint64_t> due = CMessagePump::NextDeadline(CurrentThreadId());
        if (!due || *due > target)
            break;
        if (*due > now)
            platform::clock::Advance(*due - now);
        RunUntilIdle();
    }
    const uint64_t now = platform::clock::NowMicroseconds();
    // A handler may have moved the clock past the target itself, and the unsigned difference would
    // then wrap.
    if (target > now)
        platform::clock::Advance(target - now);
    RunUntilIdle();
}

void WhenIdle(std::function<void()> step)
{
    CMessagePump::WhenIdle(std::move(step));
}

void InSteps(std::vector<std::function<void()>> steps)
{
    if (steps.empty())
        return;
    std::function<void()> first = steps.front();
    steps.erase(steps.begin());
    // The next step is queued after the present one returns. A step that runs a modal loop
    // therefore holds back the rest until that loop ends.
    WhenIdle([first, rest = std::move(steps)]() mutable {
        first();
        InSteps(std::move(rest));
    });
}

POINT CenterOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT ClientToScreenPoint(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    return client;
}

HWND FindControl(HWND parent, int id)
{
    // Direct children are all tried before any deeper level, so an id used again inside a nested
    // page does not hide the parent's own control.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HWND found = FindControl(child, id))
            return found;
    }
    return nullptr;
}

// The gestures queue all their input first and then run the loop: input is
// routed when it is read, so a handler that takes the capture on the press
// still gets the moves, and a modal loop that starts on the press (a drag,
// a menu) finds the rest of the gesture waiting for it.
void MoveMouse(POINT screen)
{
    platform::desktop::InjectMouseMove(screen);
    RunUntilIdle();
}

void Press(POINT screen, MouseButton button)
{
    platform::desktop::InjectMouseMove(screen);
    platform::desktop::InjectButton(button, true, screen);
    RunUntilIdle();
}

void Release(POINT screen, MouseButton button)
{
    platform::desktop::InjectMouseMove(screen);
    platform::desktop::InjectButton(button, false, screen);
    RunUntilIdle();
}

void Click(POINT screen, MouseButton button)
{
    platform::desktop::InjectMouseMove(screen);
    platform::desktop::InjectButton(button, true, screen);
    platform::desktop::InjectButton(button, false, screen);
    RunUntilIdle();
}

void DoubleClick(POINT screen)
{
    Click(screen);
    Click(screen);
}

void Drag(POINT from, POINT to, int steps)
{
    platform::desktop::InjectMouseMove(from);
    platform::desktop::InjectButton(MouseButton::Left, true, from);
    // With no steps the loop would send no move at all, and the press would be followed directly
    // by the release.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        CInputEvent move;
        move.m_kind = EInputKind::MouseMove;
        // Multiplying before dividing makes the last step land exactly on `to`: from 10 to 50 in 4
        // steps gives 20, 30, 40, 50.
        move.m_pt = POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        CInputRouter::Instance().Inject(move, false);   // every step arrives
    }
    platform::desktop::InjectButton(MouseButton::Left, false, to);
    RunUntilIdle();
}

void Wheel(POINT screen, int delta)
{
    platform::desktop::InjectMouseMove(screen);
    platform::desktop::InjectWheel(screen, delta);
    RunUntilIdle();
}

void ClickWindow(HWND window, MouseButton button)
{
    // The click goes to a screen point, not to the window itself, so the centre has to be
    // uncovered.
    Click(CenterOf(window), button);
}

void ClickControl(HWND parent, int id)
{
    // An id that is not found does nothing, and the caller is not told.
    if (HWND control = FindControl(parent, id))
        ClickWindow(control);
}

void KeyDown(BYTE virtualKey)
{
    platform::desktop::InjectKey(virtualKey, true);
    RunUntilIdle();
}

void KeyUp(BYTE virtualKey)
{
    platform::desktop::InjectKey(virtualKey, false);
    RunUntilIdle();
}

// Unlike Click, this runs the loop between down and up: if the press starts a modal loop, the
// release is not injected until that loop ends.
void PressKey(BYTE virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void Type(const std::string& text)
{
    for (char character : text) {
        BYTE key = 0;
        bool shift = false;
        // A character without a key in the layout is injected as a character, with no key press
        // around it.
        if (!KeyForCharacter(character, key, shift)) {
            platform::desktop::InjectCharacter(character);
            RunUntilIdle();
            continue;
        }
        if (shift)
            platform::desktop::InjectKey(VK_SHIFT, true);
        platform::desktop::InjectKey(key, true);
        platform::desktop::InjectKey(key, false);
        if (shift)
            platform::desktop::InjectKey(VK_SHIFT, false);
        // Each character is handled before the next is injected, so a focus change made by one
        // applies to the following one.
        RunUntilIdle();
    }
}

namespace {

const CPopupMenu* OpenLevel(int level)
{
    const CMenuTracker* tracker = CMenuTracker::Active();
    if (!tracker || tracker->Cascade().IsEmpty())
        return nullptr;
    const CMenuCascade& cascade = tracker->Cascade();
    // A negative level means the innermost menu: with 3 open, -1 becomes 2. A level of 3 or more
    // gives null.
    if (level < 0)
        level = cascade.Count() - 1;
    return level < cascade.Count() ? &cascade.Level(level) : nullptr;
}

POINT CenterOfRect(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The screen rectangle of the innermost open item that `matches`.
template <class Matches>
bool FindOpenItem(Matches matches, RECT& rect)
{
    const CMenuTracker* tracker = CMenuTracker::Active();
    // Without a tracker the level starts at -1, so the loop is skipped and `rect` keeps its value.
    for (int level = tracker ? tracker->Cascade().Count() - 1 : -1; level >= 0; --level) {
        const CPopupMenu& popup = tracker->Cascade().Level(level);
        for (int i = 0; i < popup.Count(); ++i) {
            if (!popup.Item(i).IsSeparator() && matches(popup.Item(i))) {
                rect = popup.ItemScreenRect(i);
                return true;
            }
        }
    }
    return false;
}

bool FindOpenItemByText(const std::string& text, RECT& rect)
{
    return FindOpenItem([&](const CMenuItem& item) { return PlainLabel(item.m_strText) == text; }, rect);
}

} // namespace

int OpenMenuCount()
{
    const CMenuTracker* tracker = CMenuTracker::Active();
    return tracker ? tracker->Cascade().Count() : 0;
}

HWND OpenMenuWindow(int level)
{
    const CPopupMenu* popup = OpenLevel(level);
    return popup ? popup->Window() : nullptr;
}

std::vector<std::string> OpenMenuItems(int level)
{
    const CPopupMenu* popup = OpenLevel(level);
    return popup ? popup->Texts() : std::vector<std::string>{};
}

std::string HighlightedMenuItem(int level)
{
    const CPopupMenu* popup = OpenLevel(level);
    if (!popup || popup->Highlighted() < 0)
        return {};
    // This is the item's stored text, while the searches by text compare the PlainLabel form.
    return popup->Item(popup->Highlighted()).m_strText;
}

bool ChooseMenuItem(UINT commandId)
{
    RECT item{};
    // An entry that opens a submenu is passed over even if its id matches.
    if (!FindOpenItem([&](const CMenuItem& entry) { return !entry.m_hSubMenu && entry.m_nId == commandId; }, item))
        return false;
    // True means that the click was made, not that the command was carried out.
    Click(CenterOfRect(item));
    return true;
}

bool PointAtMenuItem(const std::string& text)
{
    RECT item{};
    if (!FindOpenItemByText(text, item))
        return false;
    MoveMouse(CenterOfRect(item));
    return true;
}

bool ClickMenuItem(const std::string& text)
{
    RECT item{};
    if (!FindOpenItemByText(text, item))
        return false;
    Click(CenterOfRect(item));
    return true;
}

bool MenuBarItemRect(HWND window, int position, RECT& rect)
{
    return CMenuBar::ItemScreenRect(window, position, rect);
}

bool ClickMenuBarItem(HWND window, int position)
{
    RECT item{};
    if (!MenuBarItemRect(window, position, item))
        return false;
    Click(CenterOfRect(item));
    return true;
}

bool ClickMenuBarItem(HWND window, const std::string& text)
{
    HMENU bar = GetMenu(window);
    // A window without a menu gives a count of 0, and a failed count is negative; both skip the
    // loop.
    const int count = bar ? GetMenuItemCount(bar) : 0;
    for (int i = 0; i < count; ++i) {
        char label[256] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), label, sizeof(label), MF_BYPOSITION);
        if (PlainLabel(label) == text)
            return ClickMenuBarItem(window, i);
    }
    return false;
}

int HotMenuBarItem(HWND window)
{
    return CMenuTracker::HotBarItem(window);
}

bool TaskButtonRect(HWND window, RECT& rect)
{
    for (const CTaskBar::CTaskButton& button : CTaskBar::Instance().Buttons()) {
        if (button.m_hWnd == window) {
            rect = button.m_rcButton;
            return true;
        }
    }
    return false;
}

bool NotifyIconRect(HWND window, UINT id, RECT& rect)
{
    return CTaskBar::Instance().IconRect(window, id, rect);
}

std::string NotifyIconTip(HWND window, UINT id)
{
    // An unknown icon and an icon with an empty tip give the same empty string.
    for (const CTaskBar::CNotifyIcon& icon : CTaskBar::Instance().Icons()) {
        if (icon.m_hWnd == window && icon.m_nId == id)
            return icon.m_strTip;
    }
    return {};
}

bool ClickNotifyIcon(HWND window, UINT id, MouseButton button)
{
    RECT rect{};
    if (!NotifyIconRect(window, id, rect))
        return false;
    Click(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, button);
    return true;
}

std::string ClipboardText()
{
    return platform::controls::ReadClipboardText(nullptr);
}

bool SetClipboardText(const std::string& text, HWND owner)
{
    return platform::controls::WriteClipboardText(owner, text);
}

COLORREF PixelAt(POINT screen)
{
    const SIZE size = platform::desktop::ScreenSize();
    // Checked before the index is formed, as a point off the screen would read another row's pixel
    // or outside the buffer.
    if (screen.x < 0 || screen.y < 0 || screen.x >= size.cx || screen.y >= size.cy)
        return CLR_INVALID;
    // Pending paint messages are handled first, so the pixel shows the present state of the
    // windows.
    RunUntilIdle();
    const uint32_t pixel = platform::desktop::ScreenPixels()[screen.y * size.cx + screen.x];
    // The screen keeps red in the high byte and COLORREF keeps it in the low one: 0xFF8000 becomes
    // 0x0080FF.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int BeepCount()
{
    return CInputState::Instance().BeepCount();
}

} // namespace platform::ui
