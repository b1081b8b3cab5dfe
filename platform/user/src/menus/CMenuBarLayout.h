// Where the items of a window's menu bar lie: left to right in rows as tall
// as SM_CYMENU, a new row when the next item does not fit the width (or
// asks for one with MFT_MENUBREAK), and MFT_RIGHTJUSTIFY pushing an item and
// those after it in its row to the right edge.
#pragma once

#include "menus/CMenuTable.h"

#include <vector>

namespace platform::user {

struct CMenuBarLayout {
    // One rectangle per item of the menu, relative to the bar's top-left
    // corner (empty for a separator).
    std::vector<RECT> m_items;
    int m_nRows = 1;

    // The layout of `menu` in a bar `width` pixels wide; an invalid handle
    // gives an empty bar of one row.
    static CMenuBarLayout Compute(HMENU menu, int width);

    int Height() const;
    // The item under a point relative to the bar, or -1.
    int ItemAt(POINT point) const;
};

} // namespace platform::user
