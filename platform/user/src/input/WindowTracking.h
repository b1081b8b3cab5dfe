// The default procedure's modal mouse loops and frame helpers.
#pragma once

#include "window/CWindow.h"

#include <functional>
#include <optional>

namespace platform::user {

enum class ETrackEnd {
    Released,      // the left button went up
    Stopped,       // the move handler asked to stop
    Cancelled,     // Escape, or the application is quitting
    CaptureLost,   // another window took the capture, or the window went away
};

// Holds the capture and reads the queue until the left button goes up.
// Mouse moves go to `onMove` (screen points) instead of their windows, and
// tracking stops when it answers false; other mouse messages are swallowed,
// everything else is dispatched as usual, so timers and painting go on.
// `releasePoint` is where the button went up or tracking stopped. With
// `onKey`, key presses go to it instead of Escape cancelling: it answers how
// tracking ends, or nothing to go on.
ETrackEnd TrackMouse(CWindow& window, const std::function<bool(POINT)>& onMove, POINT& releasePoint,
                     const std::function<std::optional<ETrackEnd>(WPARAM)>& onKey = {});

enum class ESizeMove { Move, Size };

// The modal move and size loop behind SC_MOVE and SC_SIZE; `edge` is the
// command's low bits. With the mouse it follows a drag from `start` (a
// screen point) until the button is let go; when sizing, `edge` is the
// WMSZ_* edge or corner. From the keyboard (the system menu's Move and
// Size, `edge` 0) the cursor jumps onto the
// window, arrow keys or the mouse move it (when sizing, the first step on
// each axis picks the edge), and Enter or a click ends it. Escape puts the
// window back; losing the capture leaves it where it is.
void TrackSizeMove(CWindow& window, ESizeMove kind, UINT edge, POINT start);
// Follows the mouse after a press on a caption box; true when the button
// was let go over the same box.
bool TrackCaptionBox(CWindow& window, int hit, POINT start);

// Opens the system menu of the window's top level under its caption.
void ShowSystemMenu(CWindow& window);
// The default answer to SC_MOUSEMENU and SC_KEYMENU: the system menu or the
// menu bar; and the lone Alt or F10 that enters the bar (key messages).
void MenuSystemCommand(CWindow& window, WPARAM command, LPARAM lParam);
void NoteMenuKey(CWindow& window, UINT message, WPARAM key);

// The cursor the default procedure shows for a hit-test answer.
HCURSOR CursorForHit(const CWindow& window, int hit);

// Frame and background drawing of the default procedure.
void RedrawFrame(CWindow& window);
void PaintFrame(CWindow& window);
LRESULT EraseBackground(CWindow& window, HDC dc);
void ValidateByPainting(CWindow& window);
LRESULT DefaultControlColor(HDC dc, UINT message);

} // namespace platform::user
