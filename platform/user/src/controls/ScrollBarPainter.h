// The classic look of a scroll bar: arrow buttons, a dotted track (darker
// where a page area is held) and a raised thumb. Used for SCROLLBAR
// controls and for the bars in a window's frame.
#pragma once

#include "controls/ScrollBarModel.h"

namespace platform::controls {

// `trackBrush` fills the track; NULL gives the classic dots of the
// scroll-bar and highlight colours.
void PaintScrollBar(HDC dc, const RECT& bar, const tagSCROLLMODEL& model, const tagSCROLLTRACK& track, bool enabled,
                    HBRUSH trackBrush);

} // namespace platform::controls
