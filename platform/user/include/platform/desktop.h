// The desktop as the presenters see it: the screen's frame buffer, the
// area that changed, the cursor, and the raw input they feed in.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform::desktop {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

SIZE ScreenSize();
// The frame buffer: ScreenSize().cx pixels per row, rows top-down, each
// 0x00RRGGBB. Valid until the display mode changes.
const uint32_t* ScreenPixels();
// For a presenter's own thread: copies `area` of the frame buffer into
// `target`, laid out as the screen for `targetSize`; false (nothing copied)
// when the screen is not that size (any more) or not made yet.
bool CopyScreenPixels(const RECT& area, uint32_t* target, SIZE targetSize);
// The screen area painted since the last call (empty rectangle when none).
RECT TakeDamage();

// The cursor the window system shows now, and its system shape number
// (an IDC_* value; 0 when the cursor is hidden or not a system shape).
HCURSOR CurrentCursor();
WORD CurrentCursorShape();

// Raw input at screen coordinates, delivered through the GUI thread's
// queue in the order given. Safe to call from any thread.
void InjectMouseMove(POINT point);
void InjectButton(MouseButton button, bool down, POINT point);
void InjectWheel(POINT point, int delta);
void InjectKey(BYTE virtualKey, bool down);
// A character no key of the layout types (arrives as WM_CHAR).
void InjectCharacter(char character);
// The user closed the screen: each application window that stands on its
// own gets WM_CLOSE, in turn with the input before it.
void RequestClose();

// What the presenter's window tells of itself, in order with the input:
// the mouse left it (windows under the mouse hear that it left them); the
// keyboard went to another program (menus close, captures end, as when
// another application comes to the front); the user resized it (the
// desktop takes the new size through SetDisplayMode, on the GUI thread).
void InjectPointerLeave();
void InjectFocusLost();
void InjectScreenResize(SIZE size);

// A presenter sleeps until the desktop has something new for it: the
// listener is called whenever the frame buffer gains damage, the cursor
// changes, a program moves the cursor or the screen changes size. It runs
// on whichever thread made the change, often, so it must be cheap and must
// not call back into the desktop (a presenter wakes its own thread).
using ChangeListener = void (*)(void* context);
void SetChangeListener(ChangeListener listener, void* context);
// Where a program last put the cursor (SetCursorPos) since the previous
// call; false when it did not.
bool TakeCursorWarp(POINT& point);

// Changes the screen size and colour depth and tells every top-level window
// (WM_DISPLAYCHANGE with the depth in wParam and the size in lParam).
void SetDisplayMode(int width, int height, int bitsPerPixel);

} // namespace platform::desktop
