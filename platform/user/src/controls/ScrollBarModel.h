// The state and geometry of one scroll bar, shared by the SCROLLBAR control
// and the scroll bars in a window's frame: its range, page and position as
// SCROLLINFO describes them, which arrows are disabled, and where its
// arrows, page areas and thumb lie in the bar's rectangle.
#pragma once

#include <windows.h>

namespace platform::controls {

enum class EScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct tagSCROLLMODEL {
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;   // the thumb's position while it is dragged
    UINT uDisabledArrows = ESB_ENABLE_BOTH;
    bool bVertical = true;
};

// What the mouse holds while it presses on the bar.
struct tagSCROLLTRACK {
    EScrollPart part = EScrollPart::None;
    bool bOverPart = false;   // the pressed part shows pressed only under the mouse
    int nThumbPixel = -1;     // while dragging: the thumb's start in the track
};

// Applies the fields of `info` that its fMask names, with the platform's
// rules: a page of at most the range's size, a position inside what the
// page allows. Returns whether anything changed.
bool ApplyScrollInfo(tagSCROLLMODEL& model, const SCROLLINFO& info);
// Fills the fields of `info` that its fMask names.
void FillScrollInfo(const tagSCROLLMODEL& model, SCROLLINFO& info);
// The highest position the page allows (nMax - nPage + 1).
int MaxScrollPos(const tagSCROLLMODEL& model);
// Whether the range is larger than the page (a bar is needed at all).
bool NeedsScrolling(const tagSCROLLMODEL& model);

struct tagSCROLLLAYOUT {
    RECT rcFirstArrow{};    // up or left
    RECT rcSecondArrow{};   // down or right
    RECT rcTrack{};         // between the arrows
    RECT rcThumb{};         // empty when there is no thumb
    int nTrackLength = 0;
    int nThumbLength = 0;
    int nThumbStart = 0;    // in the track, from its start
};

// Lays the bar out in `bar`; a thumb pixel of 0 or more puts the thumb
// there (a drag) instead of at the position.
tagSCROLLLAYOUT LayoutScrollBar(const tagSCROLLMODEL& model, const RECT& bar, int thumbPixel = -1);
EScrollPart HitScrollBar(const tagSCROLLMODEL& model, const tagSCROLLLAYOUT& layout, POINT point);
// The position a thumb starting at `thumbPixel` in the track stands for.
int PosFromThumbPixel(const tagSCROLLMODEL& model, const tagSCROLLLAYOUT& layout, int thumbPixel);
// The WM_HSCROLL / WM_VSCROLL code a pressed part sends.
WORD ScrollCodeOf(EScrollPart part);

} // namespace platform::controls
