/*
 * Keeps a track bar's numbers consistent without touching any window. Changes to the range pass
 * through SetPosition and drop ticks that no longer fit, while PositionAfter only computes a
 * target, which the caller must store itself.
 */
#include "CTrackBarModel.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::comctl {

bool CTrackBarModel::SetRange(LONG minimum, LONG maximum)
{
    if (maximum < minimum)
        std::swap(minimum, maximum);
    const bool changed = minimum != m_nMin || maximum != m_nMax;
    m_nMin = minimum;
    m_nMax = maximum;
    std::erase_if(m_anTicks, [&](LONG tick) { return tick <= m_nMin || tick >= m_nMax; });
    // SetPosition stands first so that it runs even when the range changed. With position 80,
    // SetRange(50, 0) stores 0 to 50 and moves the position to 50.
    return SetPosition(m_nPosition) || changed;
}

bool CTrackBarModel::SetPosition(LONG position)
{
    position = std::clamp(position, m_nMin, m_nMax);
    if (position == m_nPosition)
        return false;
    m_nPosition = position;
    return true;
}

bool CTrackBarModel::SetSelection(LONG start, LONG end)
{
    if (start == m_nSelectionStart && end == m_nSelectionEnd)
        return false;
    m_nSelectionStart = start;
    m_nSelectionEnd = end;
    return true;
}

LONG CTrackBarModel::SetLineSize(LONG size)
{
    std::swap(size, m_nLineSize);
    return size;
}

LONG CTrackBarModel::SetPageSize(LONG size)
{
    std::swap(size, m_nPageSize);
    return size;
}

bool CTrackBarModel::AddTick(LONG value)
{
    if (value <= m_nMin || value >= m_nMax)
        return false;
    // Inserting at the lower bound keeps the ticks sorted. A duplicate is not stored again but
    // still counts as success.
    auto place = std::lower_bound(m_anTicks.begin(), m_anTicks.end(), value);
    if (place == m_anTicks.end() || *place != value)
        m_anTicks.insert(place, value);
    return true;
}

void CTrackBarModel::SetAutomaticTicks(LONG frequency)
{
    m_nTickFrequency = std::max<LONG>(frequency, 1);
    m_anTicks.clear();
    // The 64-bit counter can't overflow when the maximum is near the LONG limit. Range 0 to 100
    // with frequency 25 gives 25, 50 and 75.
    for (long long value = static_cast<long long>(m_nMin) + m_nTickFrequency; value < m_nMax;
         value += m_nTickFrequency)
        m_anTicks.push_back(static_cast<LONG>(value));
}

LONG CTrackBarModel::PositionAfter(UINT code) const
{
    long long target = m_nPosition;
    switch (code) {
    case TB_LINEUP: target -= m_nLineSize; break;
    case TB_LINEDOWN: target += m_nLineSize; break;
    case TB_PAGEUP: target -= m_nPageSize; break;
    case TB_PAGEDOWN: target += m_nPageSize; break;
    case TB_TOP: target = m_nMin; break;
    case TB_BOTTOM: target = m_nMax; break;
    default: break;
    }
    // Position 10 with a page of 20 and TB_PAGEUP reaches -10 and is clamped to 0.
    return static_cast<LONG>(std::clamp<long long>(target, m_nMin, m_nMax));
}

} // namespace platform::comctl
