// The test harness of the window system: drive the desktop as a person
// would (mouse and keyboard at screen coordinates, controls found by id),
// run the message loop until nothing is left, move the virtual clock so
// timers fire exactly, and read back pixels.
//
// Modal loops (dialogs, menus, message boxes, drags) run inside the code
// under test; WhenIdle schedules a step for the moment such a loop waits.
#pragma once

#include <platform/desktop.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

using platform::desktop::MouseButton;

// Destroys this thread's windows, drops pending input, posted messages and
// thread timers, and resets focus, capture, keys and cursor: a fresh desktop.
void Reset();

// Dispatches messages (input, posted, paint, due timers) until the queue is
// empty; returns how many it dispatched. Stops after `limit` messages.
int RunUntilIdle(int limit = 100000);
// Moves the virtual clock forward (switching to it if needed), stopping at
// every timer deadline on the way to run the loop, so each tick is delivered
// at its exact time. Inside a WhenIdle step it only moves the clock, and the
// modal loop that waits delivers what fell due.
void AdvanceClock(DWORD milliseconds);
// Runs `step` the next time a message loop on this thread has nothing to do.
// Inside a step, the gestures below only queue their input: the modal loop
// that waits reads it once the step returns (schedule another step to look
// at the outcome), and RunUntilIdle does nothing.
void WhenIdle(std::function<void()> step);
// Schedules the steps to run one after another, each the next time a loop
// waits, so that each sees what the input of the one before it did.
void InSteps(std::vector<std::function<void()>> steps);

// Screen points of a window: its centre, or a point of its client area.
POINT CenterOf(HWND window);
POINT ClientToScreenPoint(HWND window, POINT client);
// The descendant of `parent` with the control id, at any depth (NULL if none).
HWND FindControl(HWND parent, int id);

void MoveMouse(POINT screen);
void Press(POINT screen, MouseButton button = MouseButton::Left);
void Release(POINT screen, MouseButton button = MouseButton::Left);
// A press and release; each step is processed before the next.
void Click(POINT screen, MouseButton button = MouseButton::Left);
void DoubleClick(POINT screen);
// Press at `from`, move in `steps` even steps to `to`, release there.
void Drag(POINT from, POINT to, int steps = 4);
void Wheel(POINT screen, int delta);
void ClickWindow(HWND window, MouseButton button = MouseButton::Left);
void ClickControl(HWND parent, int id);

void KeyDown(BYTE virtualKey);
void KeyUp(BYTE virtualKey);
void PressKey(BYTE virtualKey);
// Types the text with the keys that make it (Shift as needed).
void Type(const std::string& text);

// --- Message boxes ---
// Every MessageBoxA is logged; a hook, when set, is called once the box is
// on the screen and its loop waits. Answering a button id the box has
// closes it with that answer; answering 0 leaves it open for scripted input
// (its buttons are children with the ids IDOK, IDCANCEL, ...).
struct MessageBoxRequest {
    HWND m_hBox;
    HWND m_hOwner;
    std::string m_strText;
    std::string m_strCaption;
    UINT m_nType;
};
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);
std::vector<MessageBoxRequest> MessageBoxesShown();
void ClearMessageBoxLog();

// --- Menus while one is open (TrackPopupMenu or a menu bar) ---
// Levels are counted from the outermost popup (0); -1 is the innermost.
// How many popups are open (a cascade has more than one).
int OpenMenuCount();
HWND OpenMenuWindow(int level = -1);
// The texts of an open popup's items ("-" for a separator).
std::vector<std::string> OpenMenuItems(int level = -1);
// The highlighted item's text in an open popup ("" when none).
std::string HighlightedMenuItem(int level = -1);
// Clicks the item with the command id, looking from the innermost popup
// out; false if no open popup has it.
bool ChooseMenuItem(UINT commandId);
// The mouse onto, or a click on, the item shown with the text ('&' marks
// and accelerators left out), innermost popup first; false if none shows it.
bool PointAtMenuItem(const std::string& text);
bool ClickMenuItem(const std::string& text);

// --- Menu bars ---
// Screen rectangle of a bar item by position; false if there is none.
bool MenuBarItemRect(HWND window, int position, RECT& rect);
// Clicks a bar item by position or by its text as shown.
bool ClickMenuBarItem(HWND window, int position);
bool ClickMenuBarItem(HWND window, const std::string& text);
// The bar item a menu loop has highlighted, or -1.
int HotMenuBarItem(HWND window);

// --- The task bar ---
// Screen rectangles of a window's task-bar button and of a notification
// icon; false when there is none.
bool TaskButtonRect(HWND window, RECT& rect);
bool NotifyIconRect(HWND window, UINT id, RECT& rect);
// The tip of a notification icon ("" when there is no such icon).
std::string NotifyIconTip(HWND window, UINT id);
// Mouse on a notification icon (a click: press and release).
bool ClickNotifyIcon(HWND window, UINT id, MouseButton button = MouseButton::Left);

// --- The clipboard ---
// Its CF_TEXT ("" when it holds none, or another thread has it open).
std::string ClipboardText();
// Empties it and puts `text` on it as CF_TEXT, owned by `owner`.
bool SetClipboardText(const std::string& text, HWND owner = nullptr);

COLORREF PixelAt(POINT screen);
// How many times MessageBeep has sounded since Reset.
int BeepCount();

} // namespace platform::ui
