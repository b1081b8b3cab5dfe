// The list box's items and which of them is selected, focused and on top,
// without any idea of how they look or where they came from.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace platform::controls {

struct CListItem {
    std::string m_strText;   // empty for owner-drawn items without strings
    ULONG_PTR m_nData = 0;
    int m_nHeight = 0;       // pixels; used by owner-drawn variable lists
};

class CListBoxModel {
public:
    // < 0 when a sorts before b.
    using CCompare = std::function<int(const CListItem& a, const CListItem& b)>;

    int Count() const { return static_cast<int>(m_vecItems.size()); }
    bool IsIndex(int index) const { return index >= 0 && index < Count(); }
    const CListItem& Item(int index) const { return m_vecItems[static_cast<size_t>(index)]; }
    CListItem& Item(int index) { return m_vecItems[static_cast<size_t>(index)]; }

    // Where a sorted list takes the item: after every item that does not sort after it.
    int SortedPosition(const CListItem& item, const CCompare& compare) const;
    // Inserts at `index` (-1: at the end); answers where it went, or -1.
    int Insert(int index, CListItem item);
    bool Delete(int index);
    void Clear();

    // The first item from after `start` on (wrapping round; -1 starts at
    // the top) whose text begins with `text` (or is `text`, ignoring case,
    // with bExact); -1 when none.
    int Find(const std::string& text, int start, bool bExact) const;

    int Selected() const { return m_nSelected; }
    void Select(int index) { m_nSelected = IsIndex(index) ? index : -1; }
    int Focused() const { return m_nFocused; }
    void Focus(int index) { m_nFocused = Count() == 0 ? 0 : std::clamp(index, 0, Count() - 1); }
    int Top() const { return m_nTop; }
    void SetTop(int index) { m_nTop = Count() == 0 ? 0 : std::clamp(index, 0, Count() - 1); }

private:
    std::vector<CListItem> m_vecItems;
    int m_nSelected = -1;
    int m_nFocused = 0;
    int m_nTop = 0;
};

} // namespace platform::controls
