/*
 * Draws a scroll bar in one pass and keeps no state between calls. LayoutScrollBar turns the
 * model, the bar rectangle and the tracked thumb pixel into rectangles; the arrows are drawn
 * first, then the track on either side of the thumb, then the thumb. What is held comes in through
 * the track argument, so the caller must repaint to show a press or a drag.
 */
#include "controls/ScrollBarPainter.h"

#include "controls/ControlPaint.h"

namespace platform::controls {

namespace {

// Every other pixel in `dots`, the rest in `base`, as the classic track.
void FillDotted(HDC dc, const RECT& rect, COLORREF base, COLORREF dots)
{
    FillSolid(dc, rect, base);
    // The dots fall where x + y is even, whatever the rectangle, so the areas on both sides of the
    // thumb share one pattern. With left 3 and y 4 the row starts at x 4.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left + ((rect.left + y) & 1); x < rect.right; x += 2)
            SetPixelV(dc, x, y, dots);
}

void PaintPage(HDC dc, const RECT& rect, bool held, HBRUSH trackBrush)
{
    // The area before the thumb is empty when the thumb sits at the start of the track.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // A held area is drawn dark even when the caller gives a brush.
    if (held)
        FillDotted(dc, rect, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else if (trackBrush)
        FillRect(dc, &rect, trackBrush);
    else
        FillDotted(dc, rect, GetSysColor(COLOR_SCROLLBAR), GetSysColor(COLOR_BTNHIGHLIGHT));
}

} // namespace

void PaintScrollBar(HDC dc, const RECT& bar, const tagSCROLLMODEL& model, const tagSCROLLTRACK& track, bool enabled,
                    HBRUSH trackBrush)
{
    const tagSCROLLLAYOUT layout = LayoutScrollBar(model, bar, track.nThumbPixel);
    const bool scrolls = enabled && NeedsScrolling(model);
    // Inactive wins over pushed, and a held arrow looks pushed only while the mouse is over it.
    auto arrowState = [&](EScrollPart part, UINT direction, UINT disabledBit) {
        UINT state = direction;
        if (!scrolls || (model.uDisabledArrows & disabledBit))
            state |= DFCS_INACTIVE;
        else if (track.part == part && track.bOverPart)
            state |= DFCS_PUSHED;
        return state;
    };
    RECT first = layout.rcFirstArrow;
    RECT second = layout.rcSecondArrow;
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     arrowState(EScrollPart::LineUp, model.bVertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP));
    DrawFrameControl(dc, &second, DFC_SCROLL,
                     arrowState(EScrollPart::LineDown, model.bVertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
                                ESB_DISABLE_RTDN));
    // A disabled bar shows no thumb.
    if (IsRectEmpty(&layout.rcThumb) || !enabled) {
        PaintPage(dc, layout.rcTrack, false, trackBrush);
        return;
    }
    RECT before = layout.rcTrack;
    RECT after = layout.rcTrack;
    if (model.bVertical) {
        before.bottom = layout.rcThumb.top;
        after.top = layout.rcThumb.bottom;
    } else {
        before.right = layout.rcThumb.left;
        after.left = layout.rcThumb.right;
    }
    PaintPage(dc, before, track.part == EScrollPart::PageUp && track.bOverPart, trackBrush);
    PaintPage(dc, after, track.part == EScrollPart::PageDown && track.bOverPart, trackBrush);
    RECT thumb = layout.rcThumb;
    DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}

} // namespace platform::controls
