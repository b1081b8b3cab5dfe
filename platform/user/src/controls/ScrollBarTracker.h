// The mouse on a scroll bar, from press to release, in a loop of its own
// as on the platform: arrows and page areas repeat on a timer while held
// under the mouse, the thumb follows the mouse with SB_THUMBTRACK and ends
// with SB_THUMBPOSITION; SB_ENDSCROLL closes every press.
//
//   held part   event                         action
//   arrow/page  press                         code once, timer (first delay)
//   arrow/page  timer, mouse over the part    code again, timer (repeat delay)
//   arrow/page  timer, mouse elsewhere        nothing (a page stops under the thumb)
//   arrow/page  mouse off / back on           shown raised / pressed
//   thumb       mouse moves                   SB_THUMBTRACK with the new position
//   any         release                       (thumb: SB_THUMBPOSITION), SB_ENDSCROLL
//   any         capture lost                  SB_ENDSCROLL
#pragma once

#include "controls/ScrollBarModel.h"

namespace platform::controls {

// What a scroll bar is to the tracking loop: the window that takes the
// capture and the timer, its bar on the screen, its values, its look and
// whom it tells.
class IScrollBarSite {
public:
    virtual ~IScrollBarSite() = default;
    virtual HWND Window() const = 0;
    virtual RECT BarOnScreen() const = 0;
    virtual tagSCROLLMODEL Model() const = 0;
    // Stores what is held (and the drag's position) and repaints the bar.
    virtual void ShowTrack(const tagSCROLLTRACK& track, int trackPos) = 0;
    virtual void Notify(WORD code, int position) = 0;
};

constexpr UINT SCROLL_FIRST_DELAY_MS = 250;
constexpr UINT SCROLL_REPEAT_DELAY_MS = 50;

// Runs the loop for a press at `screenPoint`; returns when the button is
// let go or the capture is lost. Does nothing when the press misses every
// part or hits a disabled one.
void TrackScrollBar(IScrollBarSite& site, POINT screenPoint);

} // namespace platform::controls
