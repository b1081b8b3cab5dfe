// Where a tab control's tabs lie: one row that may scroll, or as many rows
// as the tabs need with the selected tab's row next to the page. Pure
// arithmetic on the tab widths, so it is testable without a window.
#pragma once

#include <windows.h>

#include <vector>

namespace platform::comctl {

struct CTabLayoutInput {
    std::vector<int> m_anWidths;   // wanted width of each tab
    int m_nClientWidth = 0;
    int m_nTabHeight = 0;
    bool m_bMultiLine = false;
    bool m_bButtons = false;
    int m_nSelected = -1;
    int m_nFirstVisible = 0;       // single line: the first tab shown at the left
    int m_nScrollRoom = 0;         // single line: width the scroll arrows take when shown
};

struct CTabLayoutResult {
    std::vector<RECT> m_arcTabs;   // in client coordinates; scrolled-off tabs lie left of 0
    int m_nRows = 0;
    bool m_bOverflow = false;      // single line: not every tab fits
    int m_nLastFirstVisible = 0;   // single line: the largest useful first visible tab
    int m_nRowsBottom = 0;         // where the rows end (the page area starts below)
};

CTabLayoutResult LayOutTabs(const CTabLayoutInput& input);

constexpr int TAB_ROW_TOP = 2;     // gap above the first row
constexpr int TAB_ROW_LEFT = 2;
constexpr int BUTTON_GAP = 3;      // between buttons (TCS_BUTTONS)

} // namespace platform::comctl
