/*
 * Holds the items in one vector and does the ordering and searching on it. Positions are plain
 * indices, so an insert, erase or sort can shift them, and a caller that keeps an index has to
 * adjust it afterwards. The item states are only read here, as bit masks.
 */
#include "CListItems.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::comctl {

int CListItems::Compare(const std::string& a, const std::string& b)
{
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        // The cast keeps characters above 127 from reaching tolower as negative values, for which
        // it is undefined.
        const int left = std::tolower(static_cast<unsigned char>(a[i]));
        const int right = std::tolower(static_cast<unsigned char>(b[i]));
        if (left != right)
            return left < right ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CListItems::Insert(int index, CListItem item, ESortOrder order)
{
    if (order != ESortOrder::None) {
        // After the items that sort before or equal to it, so equal texts
        // keep the order they came in.
        auto place = std::find_if(m_items.begin(), m_items.end(), [&](const CListItem& other) {
            const int compared = Compare(item.m_strText, other.m_strText);
            return order == ESortOrder::Ascending ? compared < 0 : compared > 0;
        });
        index = static_cast<int>(place - m_items.begin());
    } else {
        index = std::clamp(index, 0, Count());
    }
    m_items.insert(m_items.begin() + index, std::move(item));
    return index;
}

void CListItems::Erase(int index)
{
    if (Valid(index))
        m_items.erase(m_items.begin() + index);
}

void CListItems::Sort(const std::function<int(LPARAM, LPARAM)>& compare)
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const CListItem& a, const CListItem& b) { return compare(a.m_lParam, b.m_lParam) < 0; });
}

int CListItems::Next(int start, UINT stateMask) const
{
    for (int i = std::max(start + 1, 0); i < Count(); ++i) {
        if ((At(i).m_nState & stateMask) == stateMask)
            return i;
    }
    return -1;
}

int CListItems::CountWith(UINT stateMask) const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [&](const CListItem& item) { return (item.m_nState & stateMask) == stateMask; }));
}

int CListItems::FindText(int start, const char* text, bool partial, bool wrap) const
{
    if (!text)
        return -1;
    const std::string wanted = text;
    for (int step = 0; step < Count(); ++step) {
        // Starting from 3 in five items with wrapping, the order is 4, 0, 1, 2, 3, so the start
        // item is tried last.
        const int i = start + 1 + step;
        if (i >= Count() && !wrap)
            break;
        const CListItem& item = At(i % Count());
        // A partial search cuts the item's text to the wanted length, so "read" finds "Readme"; an
        // empty wanted text matches the first item tried.
        const std::string candidate = partial ? item.m_strText.substr(0, wanted.size()) : item.m_strText;
        if (Compare(candidate, wanted) == 0)
            return i % Count();
    }
    return -1;
}

int CListItems::FindData(int start, LPARAM data, bool wrap) const
{
    for (int step = 0; step < Count(); ++step) {
        const int i = start + 1 + step;
        if (i >= Count() && !wrap)
            break;
        if (At(i % Count()).m_lParam == data)
            return i % Count();
    }
    return -1;
}

} // namespace platform::comctl
