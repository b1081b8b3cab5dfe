/*
 * Places the items in one pass, measuring each label with the system text font and advancing x
 * along the row. Right-justified items are first placed like the others and shifted once their row
 * is complete, because only then is the free space known. Rectangles and menu items share their
 * indices, which is what lets ItemAt answer with an item position.
 */
#include "menus/CMenuBarLayout.h"

#include "painting/LabelText.h"

#include <algorithm>
#include <cstdint>

namespace platform::user {

namespace {

constexpr int ITEM_PADDING = 6;   // each side of an item's text
constexpr int EMPTY_ITEM_WIDTH = 16;

} // namespace

CMenuBarLayout CMenuBarLayout::Compute(HMENU handle, int width)
{
    CMenuBarLayout layout;
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(handle);
    if (!menu)
        return layout;
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    int x = 0;
    int row = 0;
    // SIZE_MAX stands for none; it is not below any end, so finishRow then returns at once.
    size_t justifyFrom = SIZE_MAX;   // first right-justified item of the row
    auto finishRow = [&](size_t end) {
        if (justifyFrom >= end)
            return;
        LONG right = 0;
        for (size_t i = justifyFrom; i < end; ++i)
            right = std::max(right, layout.m_items[i].right);
        // In a bar 300 wide whose row ends at 180, the items move by 120. A row that already fills
        // or exceeds the width stays put.
        const LONG shift = width - right;
        for (size_t i = justifyFrom; i < end && shift > 0; ++i) {
            if (!IsRectEmpty(&layout.m_items[i]))
                OffsetRect(&layout.m_items[i], shift, 0);
        }
    };
    for (size_t i = 0; i < menu->m_items.size(); ++i) {
        const CMenuItem& item = menu->m_items[i];
        if (item.IsSeparator()) {
            // The empty rectangle keeps the indices in step, and x does not advance.
            layout.m_items.push_back(RECT{});
            continue;
        }
        const std::string label = item.m_strText.substr(0, item.m_strText.find('\t'));
        const int itemWidth = label.empty() ? EMPTY_ITEM_WIDTH : MeasureLabel(dc, label).cx + 2 * ITEM_PADDING;
        const bool asked = (item.m_nType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
        // The first item of a row stays there even if it is too wide or asks for a break;
        // otherwise an empty row would precede it.
        if (x > 0 && (asked || x + itemWidth > width)) {
            finishRow(i);
            justifyFrom = SIZE_MAX;
            x = 0;
            ++row;
        }
        if ((item.m_nType & MFT_RIGHTJUSTIFY) && justifyFrom == SIZE_MAX)
            justifyFrom = i;
        layout.m_items.push_back(RECT{x, row * rowHeight, x + itemWidth, (row + 1) * rowHeight});
        x += itemWidth;
    }
    finishRow(layout.m_items.size());
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    layout.m_nRows = row + 1;
    return layout;
}

int CMenuBarLayout::Height() const
{
    return m_nRows * GetSystemMetrics(SM_CYMENU);
}

int CMenuBarLayout::ItemAt(POINT point) const
{
    // Right and bottom edges are exclusive, so adjoining items do not both match, and a
    // separator's empty rectangle matches no point.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const RECT& rect = m_items[i];
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace platform::user
