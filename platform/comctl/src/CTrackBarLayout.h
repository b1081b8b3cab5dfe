// Where a track bar's parts lie for a style and client size. Everything is
// worked out along the track (x for a horizontal bar, y for a vertical one,
// the minimum at the left or top) and across it, then turned into client
// coordinates. The thumb travels inside the channel: at the minimum its
// leading edge meets the channel's start, at the maximum its trailing edge
// the channel's end.
#pragma once

#include "CTrackBarModel.h"

#include <windows.h>

namespace platform::comctl {

class CTrackBarLayout {
public:
    // `fixedThumbLength` is used with TBS_FIXEDLENGTH (0: the computed one).
    CTrackBarLayout(DWORD style, SIZE client, int fixedThumbLength = 0);

    bool IsVertical() const { return m_bVertical; }
    // The channel in client coordinates.
    RECT Channel() const;
    // The channel as TBM_GETCHANNELRECT reports it: for a vertical bar not
    // turned, so left/right hold the track's ends and top/bottom its extent
    // across.
    RECT ReportedChannel() const;
    RECT Thumb(const CTrackBarModel& model) const;
    // Thumb size across the track (TBM_GETTHUMBLENGTH).
    int ThumbLength() const { return m_nThumbAcross; }

    // Centre of the thumb, along the track, for a value.
    int CentreOf(const CTrackBarModel& model, LONG value) const;
    // The value whose thumb has its leading edge at `along`.
    LONG ValueAtThumbStart(const CTrackBarModel& model, int along) const;
    // Coordinate along the track of a client point.
    int Along(POINT client) const { return m_bVertical ? client.y : client.x; }

    // Tick strips on the sides that have ticks (empty when none).
    RECT TicksBefore() const;   // above a horizontal bar, left of a vertical one
    RECT TicksAfter() const;

    static constexpr int TICK_LENGTH = 3;

private:
    RECT Turn(int along0, int across0, int along1, int across1) const;
    int Travel() const { return m_nChannelEnd - m_nChannelStart - m_nThumbAlong; }

    bool m_bVertical;
    bool m_bTicksBefore;
    bool m_bTicksAfter;
    int m_nThumbAlong;
    int m_nThumbAcross;
    int m_nThumbAcrossStart;
    int m_nChannelStart;
    int m_nChannelEnd;
    int m_nChannelAcrossStart;
    int m_nChannelAcrossEnd;
};

} // namespace platform::comctl
