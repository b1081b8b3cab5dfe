/*
 * Holds the arithmetic of a scroll bar: limiting its values and converting between positions and
 * pixels. ApplyScrollInfo is the one function here that changes a model, and it leaves page and
 * position within the range. LayoutScrollBar turns the model into rectangles, which HitScrollBar
 * and PosFromThumbPixel then read, so they need a layout made from the same model and bar.
 */
#include "controls/ScrollBarModel.h"

#include <algorithm>

namespace platform::controls {

namespace {

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// Both ends count, so 0 to 100 has size 101. The sum is done in 64 bits because the full int range
// would overflow an int.
long long RangeSize(const tagSCROLLMODEL& model) { return static_cast<long long>(model.nMax) - model.nMin + 1; }

} // namespace

int MaxScrollPos(const tagSCROLLMODEL& model)
{
    // Range 0 to 100 with page 10 gives 91, where the page shows 91 to 100. Pages of 0 and 1 both
    // give nMax.
    const long long top = static_cast<long long>(model.nMax) - std::max<long long>(static_cast<long long>(model.nPage) - 1, 0);
    return static_cast<int>(std::max<long long>(top, model.nMin));
}

bool NeedsScrolling(const tagSCROLLMODEL& model)
{
    return model.nMax > model.nMin && static_cast<long long>(model.nPage) < RangeSize(model);
}

bool ApplyScrollInfo(tagSCROLLMODEL& model, const SCROLLINFO& info)
{
    const tagSCROLLMODEL before = model;
    if (info.fMask & SIF_RANGE) {
        model.nMin = info.nMin;
        // A maximum below the minimum collapses to a range of one value, so the later steps never
        // see a reversed range.
        model.nMax = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        model.nPage = info.nPage;
    // Checked even when only the range was given, since a smaller range can leave the old page too
    // large. It must come before the position is limited, because MaxScrollPos depends on the
    // page.
    if (model.nPage > RangeSize(model))
        model.nPage = static_cast<UINT>(RangeSize(model));
    if (info.fMask & SIF_POS)
        model.nPos = info.nPos;
    // Also runs without SIF_POS: a new range or page can push the existing position out of bounds.
    model.nPos = Clamp(model.nPos, model.nMin, MaxScrollPos(model));
    return model.nMin != before.nMin || model.nMax != before.nMax || model.nPage != before.nPage
        || model.nPos != before.nPos;
}

void FillScrollInfo(const tagSCROLLMODEL& model, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = model.nMin;
        info.nMax = model.nMax;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = model.nPage;
    if (info.fMask & SIF_POS)
        info.nPos = model.nPos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = model.nTrackPos;
}

tagSCROLLLAYOUT LayoutScrollBar(const tagSCROLLMODEL& model, const RECT& bar, int thumbPixel)
{
    tagSCROLLLAYOUT layout;
    const int length = model.bVertical ? bar.bottom - bar.top : bar.right - bar.left;
    int arrow = GetSystemMetrics(model.bVertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    // A bar too short for two full arrows splits its length between them: at length 20 with
    // 17-pixel arrows each gets 10, the track is 0 and no thumb fits.
    if (2 * arrow > length)
        arrow = length / 2;
    const int trackStart = (model.bVertical ? bar.top : bar.left) + arrow;
    layout.nTrackLength = std::max(0, length - 2 * arrow);
    if (model.bVertical) {
        layout.rcFirstArrow = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
        layout.rcSecondArrow = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
        layout.rcTrack = RECT{bar.left, trackStart, bar.right, trackStart + layout.nTrackLength};
    } else {
        layout.rcFirstArrow = RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
        layout.rcSecondArrow = RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
        layout.rcTrack = RECT{trackStart, bar.top, trackStart + layout.nTrackLength, bar.bottom};
    }
    // No thumb when nothing can scroll, when both arrows are off, or when
    // it would not fit.
    const int fixed = GetSystemMetrics(model.bVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    // Without a page the thumb has the system's fixed size. With one it takes the page's share of
    // the track, but at least half the fixed size so it can still be grabbed: a 200-pixel track,
    // range 0 to 99 and page 10 give 20 pixels.
    int thumb = fixed;
    if (model.nPage)
        thumb = std::max(fixed / 2, static_cast<int>(layout.nTrackLength * static_cast<long long>(model.nPage)
                                                      / RangeSize(model)));
    const int span = MaxScrollPos(model) - model.nMin;
    if (!NeedsScrolling(model) || model.uDisabledArrows == ESB_DISABLE_BOTH || thumb >= layout.nTrackLength
        || span <= 0)
        return layout;
    layout.nThumbLength = thumb;
    // The thumb's start can move over what is left of the track. With 180 pixels of room and
    // positions 0 to 90, position 45 starts the thumb at pixel 90.
    const int room = layout.nTrackLength - thumb;
    if (thumbPixel >= 0)
        layout.nThumbStart = Clamp(thumbPixel, 0, room);
    else
        layout.nThumbStart = static_cast<int>(static_cast<long long>(room) * (model.nPos - model.nMin) / span);
    const int start = trackStart + layout.nThumbStart;
    layout.rcThumb = model.bVertical ? RECT{bar.left, start, bar.right, start + thumb}
                                     : RECT{start, bar.top, start + thumb, bar.bottom};
    return layout;
}

EScrollPart HitScrollBar(const tagSCROLLMODEL& model, const tagSCROLLLAYOUT& layout, POINT point)
{
    if (PtInRect(&layout.rcFirstArrow, point))
        return EScrollPart::LineUp;
    if (PtInRect(&layout.rcSecondArrow, point))
        return EScrollPart::LineDown;
    // Without a thumb there is no page area either, so a press on the bare track hits nothing.
    if (!PtInRect(&layout.rcTrack, point) || IsRectEmpty(&layout.rcThumb))
        return EScrollPart::None;
    if (PtInRect(&layout.rcThumb, point))
        return EScrollPart::Thumb;
    const int along = model.bVertical ? point.y : point.x;
    const int thumbStart = model.bVertical ? layout.rcThumb.top : layout.rcThumb.left;
    return along < thumbStart ? EScrollPart::PageUp : EScrollPart::PageDown;
}

int PosFromThumbPixel(const tagSCROLLMODEL& model, const tagSCROLLLAYOUT& layout, int thumbPixel)
{
    const int room = layout.nTrackLength - layout.nThumbLength;
    const int span = MaxScrollPos(model) - model.nMin;
    if (room <= 0 || span <= 0)
        return model.nMin;
    // Adding half the room rounds to the nearest position: with room 180 and span 90, pixel 91
    // gives 46 instead of 45. Pixel 0 gives nMin and the last pixel gives the highest position.
    const long long offset = (static_cast<long long>(Clamp(thumbPixel, 0, room)) * span + room / 2) / room;
    return model.nMin + static_cast<int>(offset);
}

WORD ScrollCodeOf(EScrollPart part)
{
    switch (part) {
    case EScrollPart::LineUp: return SB_LINEUP;
    case EScrollPart::PageUp: return SB_PAGEUP;
    case EScrollPart::PageDown: return SB_PAGEDOWN;
    case EScrollPart::LineDown: return SB_LINEDOWN;
    case EScrollPart::Thumb: return SB_THUMBTRACK;
    // None, where no part is held, maps to the code that ends a scroll.
    default: return SB_ENDSCROLL;
    }
}

} // namespace platform::controls
