// The items of a list view and their states, apart from any window: kept in
// order (sorted by text when the style asks for it), with the focus, the
// selection mark and the LVNI_* searches.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::comctl {

struct CListItem {
    std::string m_strText;
    bool m_bCallbackText = false;
    int m_nImage = -1;
    UINT m_nState = 0;
    LPARAM m_lParam = 0;
    int m_nIndent = 0;
};

enum class ESortOrder { None, Ascending, Descending };

class CListItems {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    CListItem& At(int index) { return m_items[static_cast<size_t>(index)]; }
    const CListItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }

    // Inserts at `index` (clamped), or where the text sorts; returns where.
    int Insert(int index, CListItem item, ESortOrder order);
    void Erase(int index);
    void Clear() { m_items.clear(); }
    // Stable sort by a comparison of item data (LVM_SORTITEMS).
    void Sort(const std::function<int(LPARAM, LPARAM)>& compare);

    // The next item after `start` (-1: from the first) whose state has all
    // of `stateMask`; 0 for any item. -1 when none.
    int Next(int start, UINT stateMask) const;
    int CountWith(UINT stateMask) const;

    // Case-insensitive search from `start + 1`, wrapping when asked.
    int FindText(int start, const char* text, bool partial, bool wrap) const;
    int FindData(int start, LPARAM data, bool wrap) const;

    // Text comparison of the sorted styles.
    static int Compare(const std::string& a, const std::string& b);

private:
    std::vector<CListItem> m_items;
};

} // namespace platform::comctl
