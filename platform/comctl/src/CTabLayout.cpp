#include "CTabLayout.h"

#include <algorithm>
#include <numeric>

namespace platform::comctl {

namespace {

int Gap(const CTabLayoutInput& input)
{
    return input.m_bButtons ? BUTTON_GAP : 0;
}

CTabLayoutResult SingleLine(const CTabLayoutInput& input)
{
    CTabLayoutResult result;
    const int count = static_cast<int>(input.m_anWidths.size());
    const int gap = Gap(input);
    const int total = std::accumulate(input.m_anWidths.begin(), input.m_anWidths.end(), 0) + gap * std::max(0, count - 1);
    const int room = input.m_nClientWidth - TAB_ROW_LEFT;
    result.m_bOverflow = total > room;
    // With the arrows shown the row is shorter; the last useful first tab
    // is the one from which the rest fits.
    const int shownRoom = result.m_bOverflow ? room - input.m_nScrollRoom : room;
    int tail = 0;
    result.m_nLastFirstVisible = count > 0 ? count - 1 : 0;
    for (int i = count - 1; i >= 0; --i) {
        tail += input.m_anWidths[static_cast<size_t>(i)] + (i < count - 1 ? gap : 0);
        if (tail > shownRoom)
            break;
        result.m_nLastFirstVisible = i;
    }
    const int first = result.m_bOverflow ? std::clamp(input.m_nFirstVisible, 0, result.m_nLastFirstVisible) : 0;
    int x = TAB_ROW_LEFT;
    for (int i = 0; i < first; ++i)
        x -= input.m_anWidths[static_cast<size_t>(i)] + gap;
    for (int i = 0; i < count; ++i) {
        const int width = input.m_anWidths[static_cast<size_t>(i)];
        result.m_arcTabs.push_back(RECT{x, TAB_ROW_TOP, x + width, TAB_ROW_TOP + input.m_nTabHeight});
        x += width + gap;
    }
    result.m_nRows = count > 0 ? 1 : 0;
    result.m_nRowsBottom = TAB_ROW_TOP + (count > 0 ? input.m_nTabHeight : 0);
    return result;
}

CTabLayoutResult MultiLine(const CTabLayoutInput& input)
{
    CTabLayoutResult result;
    const int count = static_cast<int>(input.m_anWidths.size());
    const int gap = Gap(input);
    // Fill rows left to right; a tab wider than the row gets a row alone.
    std::vector<int> rowOf(static_cast<size_t>(count), 0);
    std::vector<int> xOf(static_cast<size_t>(count), 0);
    int row = 0;
    int x = TAB_ROW_LEFT;
    for (int i = 0; i < count; ++i) {
        const int width = input.m_anWidths[static_cast<size_t>(i)];
        if (x > TAB_ROW_LEFT && x + width > input.m_nClientWidth) {
            ++row;
            x = TAB_ROW_LEFT;
        }
        rowOf[static_cast<size_t>(i)] = row;
        xOf[static_cast<size_t>(i)] = x;
        x += width + gap;
    }
    result.m_nRows = count > 0 ? row + 1 : 0;
    // Tabs (not buttons) move the selected tab's row next to the page, the
    // rows keeping their order otherwise.
    const int selectedRow = (!input.m_bButtons && input.m_nSelected >= 0 && input.m_nSelected < count)
                                ? rowOf[static_cast<size_t>(input.m_nSelected)]
                                : result.m_nRows - 1;
    const int rowPitch = input.m_nTabHeight + gap;
    for (int i = 0; i < count; ++i) {
        // Row r is drawn at line (r - selectedRow - 1) mod rows, so the
        // selected row lands on the last line.
        const int line = ((rowOf[static_cast<size_t>(i)] - selectedRow - 1) % result.m_nRows + result.m_nRows) % result.m_nRows;
        const int top = TAB_ROW_TOP + line * rowPitch;
        const int left = xOf[static_cast<size_t>(i)];
        result.m_arcTabs.push_back(RECT{left, top, left + input.m_anWidths[static_cast<size_t>(i)], top + input.m_nTabHeight});
    }
    result.m_nRowsBottom = TAB_ROW_TOP + result.m_nRows * rowPitch - (result.m_nRows > 0 ? gap : 0);
    return result;
}

} // namespace

CTabLayoutResult LayOutTabs(const CTabLayoutInput& input)
{
    return input.m_bMultiLine ? MultiLine(input) : SingleLine(input);
}

} // namespace platform::comctl
