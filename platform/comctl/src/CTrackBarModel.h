// What a track bar holds, apart from how it looks: range, position, line
// and page steps, the selection and the interior tick values.
#pragma once

#include <windows.h>

#include <vector>

namespace platform::comctl {

class CTrackBarModel {
public:
    LONG Min() const { return m_nMin; }
    LONG Max() const { return m_nMax; }
    LONG Position() const { return m_nPosition; }
    LONG LineSize() const { return m_nLineSize; }
    LONG PageSize() const { return m_nPageSize; }
    LONG SelectionStart() const { return m_nSelectionStart; }
    LONG SelectionEnd() const { return m_nSelectionEnd; }

    // Each returns whether anything changed (so callers repaint only then).
    // The position is kept inside the range.
    bool SetRange(LONG minimum, LONG maximum);
    bool SetPosition(LONG position);
    bool SetSelection(LONG start, LONG end);
    bool SetSelectionStart(LONG start) { return SetSelection(start, m_nSelectionEnd); }
    bool SetSelectionEnd(LONG end) { return SetSelection(m_nSelectionStart, end); }
    LONG SetLineSize(LONG size);   // returns the previous size
    LONG SetPageSize(LONG size);

    // Interior ticks, ascending, each strictly inside the range.
    const std::vector<LONG>& Ticks() const { return m_anTicks; }
    bool AddTick(LONG value);
    void ClearTicks() { m_anTicks.clear(); }
    // Automatic ticks every `frequency` units from the minimum.
    void SetAutomaticTicks(LONG frequency);
    LONG TickFrequency() const { return m_nTickFrequency; }

    // The position a movement code leads to (TB_LINEUP ... TB_BOTTOM).
    LONG PositionAfter(UINT code) const;

private:
    LONG m_nMin = 0;
    LONG m_nMax = 100;
    LONG m_nPosition = 0;
    LONG m_nLineSize = 1;
    LONG m_nPageSize = 20;   // a fifth of the default range
    LONG m_nSelectionStart = 0;
    LONG m_nSelectionEnd = 0;
    LONG m_nTickFrequency = 1;
    std::vector<LONG> m_anTicks;
};

} // namespace platform::comctl
