/*
 * Works out the pixel geometry of a track bar and converts between values and pixels. The
 * constructor derives the measurements once from style, client size and thumb length, each
 * building on the one before: tick room, thumb, then channel. The queries combine them with the
 * range and position of the model passed in, so a new style or size needs a new layout object.
 */
#include "CTrackBarLayout.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::comctl {

namespace {

constexpr int EDGE_MARGIN = 2;        // between the client edge and the thumb, across
constexpr int TICK_SPACE = 4;         // a tick strip with its gap to the thumb
constexpr int CHANNEL_INSET = 4;      // between the client ends and the channel, along
constexpr int CHANNEL_THICKNESS = 4;
constexpr int MAX_THUMB_LENGTH = 21;
constexpr int MIN_THUMB_LENGTH = 6;

} // namespace

CTrackBarLayout::CTrackBarLayout(DWORD style, SIZE client, int fixedThumbLength)
{
    m_bVertical = (style & TBS_VERT) != 0;
    const bool ticks = !(style & TBS_NOTICKS);
    m_bTicksBefore = ticks && (style & (TBS_BOTH | TBS_TOP));
    // TBS_BOTTOM is zero and can't be tested for, so ticks after the thumb are the default
    // whenever TBS_TOP is absent.
    m_bTicksAfter = ticks && ((style & TBS_BOTH) || !(style & TBS_TOP));
    const int length = m_bVertical ? client.cy : client.cx;
    const int thickness = m_bVertical ? client.cx : client.cy;

    // With a client 30 high and ticks only after the thumb, tickRoom is 4, the thumb is 30 - 4 - 4
    // = 22 cut to 21 across and 21 / 2 + 1 = 11 along, and it starts at 2.
    const int tickRoom = TICK_SPACE * ((m_bTicksBefore ? 1 : 0) + (m_bTicksAfter ? 1 : 0));
    if ((style & TBS_FIXEDLENGTH) && fixedThumbLength > 0)
        m_nThumbAcross = fixedThumbLength;
    else
        m_nThumbAcross = std::clamp(thickness - 2 * EDGE_MARGIN - tickRoom, MIN_THUMB_LENGTH, MAX_THUMB_LENGTH);
    m_nThumbAlong = std::max(5, m_nThumbAcross / 2 + 1);
    const int slack = std::max(0, thickness - 2 * EDGE_MARGIN - tickRoom - m_nThumbAcross);
    m_nThumbAcrossStart = EDGE_MARGIN + (m_bTicksBefore ? TICK_SPACE : 0) + slack / 2;

    m_nChannelStart = CHANNEL_INSET;
    // A very short client gives an empty channel and a negative Travel(), which the conversions
    // below test for before they divide.
    m_nChannelEnd = std::max(m_nChannelStart, length - CHANNEL_INSET);
    // A selection needs room inside the channel to show.
    const int channelThickness = (style & TBS_ENABLESELRANGE) ? std::max(CHANNEL_THICKNESS, m_nThumbAcross / 2)
                                                             : CHANNEL_THICKNESS;
    m_nChannelAcrossStart = m_nThumbAcrossStart + (m_nThumbAcross - channelThickness) / 2;
    m_nChannelAcrossEnd = m_nChannelAcrossStart + channelThickness;
}

RECT CTrackBarLayout::Turn(int along0, int across0, int along1, int across1) const
{
    if (m_bVertical)
        return RECT{across0, along0, across1, along1};
    return RECT{along0, across0, along1, across1};
}

RECT CTrackBarLayout::Channel() const
{
    return Turn(m_nChannelStart, m_nChannelAcrossStart, m_nChannelEnd, m_nChannelAcrossEnd);
}

RECT CTrackBarLayout::ReportedChannel() const
{
    return RECT{m_nChannelStart, m_nChannelAcrossStart, m_nChannelEnd, m_nChannelAcrossEnd};
}

RECT CTrackBarLayout::Thumb(const CTrackBarModel& model) const
{
    int start = m_nChannelStart;
    const long long span = static_cast<long long>(model.Max()) - model.Min();
    // The product is formed in 64 bits because a wide range times the travel can exceed a LONG. An
    // empty range leaves the thumb at the channel's start.
    if (span > 0 && Travel() > 0)
        start += static_cast<int>((static_cast<long long>(model.Position()) - model.Min()) * Travel() / span);
    return Turn(start, m_nThumbAcrossStart, start + m_nThumbAlong, m_nThumbAcrossStart + m_nThumbAcross);
}

int CTrackBarLayout::CentreOf(const CTrackBarModel& model, LONG value) const
{
    int start = m_nChannelStart;
    const long long span = static_cast<long long>(model.Max()) - model.Min();
    if (span > 0 && Travel() > 0)
        start += static_cast<int>((static_cast<long long>(value) - model.Min()) * Travel() / span);
    return start + m_nThumbAlong / 2;
}

LONG CTrackBarLayout::ValueAtThumbStart(const CTrackBarModel& model, int along) const
{
    const long long span = static_cast<long long>(model.Max()) - model.Min();
    if (span <= 0 || Travel() <= 0)
        return model.Min();
    // With range 0 to 100, travel 181 and the thumb 90 pixels in, (9000 + 90) / 181 gives 50, the
    // value Thumb places there; plain division would give 49.
    const long long offset = std::clamp(along - m_nChannelStart, 0, Travel());
    // Rounded to the nearest value, so the thumb follows the mouse evenly.
    return static_cast<LONG>(model.Min() + (offset * span + Travel() / 2) / Travel());
}

RECT CTrackBarLayout::TicksBefore() const
{
    if (!m_bTicksBefore)
        return RECT{};
    // The one-pixel gap and TICK_LENGTH together fill the TICK_SPACE reserved by the constructor.
    const int end = m_nThumbAcrossStart - 1;
    return Turn(m_nChannelStart, end - TICK_LENGTH, m_nChannelEnd, end);
}

RECT CTrackBarLayout::TicksAfter() const
{
    if (!m_bTicksAfter)
        return RECT{};
    const int start = m_nThumbAcrossStart + m_nThumbAcross + 1;
    return Turn(m_nChannelStart, start, m_nChannelEnd, start + TICK_LENGTH);
}

} // namespace platform::comctl
