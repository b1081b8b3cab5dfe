/*
 * Keeps the list's items in order together with three indices into them: the selected, focused and
 * top item. Inserting and deleting go through Insert and Delete, so that the selection and focus
 * can be shifted along with the items. A sorted list asks SortedPosition for an index first and
 * then hands it to Insert.
 */
#include "controls/ListBoxModel.h"

#include "controls/ControlSupport.h"

#include <algorithm>

namespace platform::controls {

int CListBoxModel::SortedPosition(const CListItem& item, const CCompare& compare) const
{
    // upper_bound needs the items already ordered by the same compare; equal items keep the order
    // they were added in.
    auto after = std::upper_bound(m_vecItems.begin(), m_vecItems.end(), item,
                                  [&](const CListItem& a, const CListItem& b) { return compare(a, b) < 0; });
    return static_cast<int>(after - m_vecItems.begin());
}

int CListBoxModel::Insert(int index, CListItem item)
{
    if (index < 0 || index > Count())
        index = index < 0 ? Count() : -1;
    if (index < 0)
        return -1;
    m_vecItems.insert(m_vecItems.begin() + index, std::move(item));
    // Marks stay on the items they were on.
    if (m_nSelected >= index)
        ++m_nSelected;
    if (m_nFocused >= index && Count() > 1)
        ++m_nFocused;
    return index;
}

bool CListBoxModel::Delete(int index)
{
    if (!IsIndex(index))
        return false;
    m_vecItems.erase(m_vecItems.begin() + index);
    if (m_nSelected == index)
        m_nSelected = -1;
    else if (m_nSelected > index)
        --m_nSelected;
    // Focus on the deleted item passes to the one that takes its place, or to the new last one:
    // with three items, deleting focused item 2 leaves focus on 1.
    if (m_nFocused > index || m_nFocused >= Count())
        m_nFocused = std::max(0, m_nFocused - 1);
    if (m_nTop > index || m_nTop >= Count())
        m_nTop = std::max(0, m_nTop - 1);
    return true;
}

void CListBoxModel::Clear()
{
    m_vecItems.clear();
    m_nSelected = -1;
    m_nFocused = 0;
    m_nTop = 0;
}

int CListBoxModel::Find(const std::string& text, int start, bool bExact) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    // The start item is tried last: with three items and start 1 the order is 2, 0, 1.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const std::string& candidate = m_vecItems[static_cast<size_t>(index)].m_strText;
        const bool bMatch = bExact ? CompareTextNoCase(candidate, text) == 0 : StartsWithNoCase(candidate, text);
        if (bMatch)
            return index;
    }
    return -1;
}

} // namespace platform::controls
