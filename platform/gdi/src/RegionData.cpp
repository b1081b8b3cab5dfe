/*
 * Computes set operations, moves and queries on areas stored as rectangle lists. Combine tries the
 * direct answers of CombineSimple first. Failing that, it cuts the plane into horizontal strips at
 * the tops and bottoms of both lists, has SpansOf fetch the x spans of each operand in a strip,
 * merges them in CombineSpans, and stacks strips with equal spans back into taller rectangles. The
 * banded order is what lets SpansOf stop early, Complexity go by the count and operator== compare
 * the lists element by element.
 */
#include "RegionData.h"

#include "Coordinates.h"

#include <wingdi.h>

#include <algorithm>

namespace platform::gdi {

namespace {

// A half-open x range: left belongs to it, right does not.
struct tagSPAN {
    LONG left;
    LONG right;
};

// The spans of the band [top, bottom) of a banded list; the band must not
// cross a band edge of the list.
std::vector<tagSPAN> SpansOf(const std::vector<RECT>& vecRects, LONG top, LONG bottom)
{
    std::vector<tagSPAN> vecSpans;
    for (const RECT& rc : vecRects) {
        // The list is sorted by top, so no later rectangle can reach this band either.
        if (rc.top > top)
            break;
        // A rectangle starting at or above the band covers it fully or not at all, since no edge
        // lies inside the band; its bottom alone decides. For the band [3, 5), a row [0, 10)
        // counts and a row [0, 3) does not.
        if (rc.bottom >= bottom)
            vecSpans.push_back({rc.left, rc.right});
    }
    return vecSpans;
}

bool Keep(bool bInA, bool bInB, CRegionData::Operation operation)
{
    switch (operation) {
    case CRegionData::Operation::And: return bInA && bInB;
    case CRegionData::Operation::Or: return bInA || bInB;
    case CRegionData::Operation::Xor: return bInA != bInB;
    case CRegionData::Operation::Diff: return bInA && !bInB;
    }
    // Reached only with a value outside the enumeration; nothing is kept then.
    return false;
}

// Sweeps the x edges of both span lists and keeps what the operation keeps.
std::vector<tagSPAN> CombineSpans(const std::vector<tagSPAN>& a, const std::vector<tagSPAN>& b,
                                  CRegionData::Operation operation)
{
    std::vector<LONG> vecEdges;
    for (const tagSPAN& span : a) {
        vecEdges.push_back(span.left);
        vecEdges.push_back(span.right);
    }
    for (const tagSPAN& span : b) {
        vecEdges.push_back(span.left);
        vecEdges.push_back(span.right);
    }
    std::sort(vecEdges.begin(), vecEdges.end());
    // Without this, an edge shared by both lists would form a zero-width stretch and could yield
    // an empty span.
    vecEdges.erase(std::unique(vecEdges.begin(), vecEdges.end()), vecEdges.end());

    auto covers = [](const std::vector<tagSPAN>& spans, LONG x) {
        return std::any_of(spans.begin(), spans.end(),
                           [x](const tagSPAN& s) { return s.left <= x && x < s.right; });
    };
    std::vector<tagSPAN> vecResult;
    // Coverage cannot change between neighbouring edges, so testing x0 settles the whole stretch.
    // The bound is written i + 1 because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < vecEdges.size(); ++i) {
        const LONG x0 = vecEdges[i];
        const LONG x1 = vecEdges[i + 1];
        if (!Keep(covers(a, x0), covers(b, x0), operation))
            continue;
        // Joins touching pieces, as the banded form demands. With a = [0, 10) and b = [5, 20) the
        // edges are 0, 5, 10, 20: Or keeps three pieces that join into [0, 20), while Xor drops
        // the middle one and leaves [0, 5) and [10, 20).
        if (!vecResult.empty() && vecResult.back().right == x0)
            vecResult.back().right = x1;
        else
            vecResult.push_back({x0, x1});
    }
    return vecResult;
}

// Appends without sorting or clearing, so Combine can gather both operands in one vector.
void CollectEdges(const std::vector<RECT>& vecRects, std::vector<LONG>& vecEdges)
{
    for (const RECT& rc : vecRects) {
        vecEdges.push_back(rc.top);
        vecEdges.push_back(rc.bottom);
    }
}

bool IsEmptyRect(const RECT& rc) { return rc.left >= rc.right || rc.top >= rc.bottom; }

bool ContainsRect(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

// For rectangles that do not overlap the result is inverted, such as left 20 and right 10, so
// callers must test it with IsEmptyRect.
RECT IntersectRects(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

} // namespace

// The answers that need no sweep, for an empty region or two single
// rectangles (the usual clip and update areas); false when the sweep must
// run. Each answer is already in banded form.
bool CRegionData::CombineSimple(const CRegionData& a, const CRegionData& b, Operation operation, CRegionData& result)
{
    if (a.m_vecRects.empty() || b.m_vecRects.empty()) {
        // At least one operand is empty here: And yields nothing, Or and Xor yield the other
        // operand, and Diff yields a, whatever b is.
        const bool bKeepA = operation != Operation::And && !a.m_vecRects.empty();
        const bool bKeepB = (operation == Operation::Or || operation == Operation::Xor) && !b.m_vecRects.empty();
        result.m_vecRects = bKeepA ? a.m_vecRects : bKeepB ? b.m_vecRects : std::vector<RECT>{};
        return true;
    }
    if (a.m_vecRects.size() != 1 || b.m_vecRects.size() != 1)
        return false;
    const RECT& ra = a.m_vecRects.front();
    const RECT& rb = b.m_vecRects.front();
    const RECT overlap = IntersectRects(ra, rb);
    switch (operation) {
    case Operation::And:
        result.m_vecRects.clear();
        if (!IsEmptyRect(overlap))
            result.m_vecRects.push_back(overlap);
        return true;
    case Operation::Or:
        // Two rectangles sharing a full side also form a single one, but they are left to the
        // sweep, which joins them.
        if (!ContainsRect(ra, rb) && !ContainsRect(rb, ra))
            return false;
        result.m_vecRects = {ContainsRect(ra, rb) ? ra : rb};
        return true;
    case Operation::Diff:
        if (ContainsRect(rb, ra)) {
            result.m_vecRects.clear();
            return true;
        }
        // Apart from b, a survives unchanged. A partial overlap can leave up to four rectangles
        // and needs the sweep.
        if (IsEmptyRect(overlap)) {
            result.m_vecRects = {ra};
            return true;
        }
        return false;
    case Operation::Xor:
        return false;
    }
    return false;
}

CRegionData::CRegionData(const RECT& rect)
{
    // Emptiness is judged after clamping, so a rectangle that collapses at the range limit is
    // dropped. An inverted one is not swapped but gives an empty region.
    const RECT rc{ClampCoordinate(rect.left), ClampCoordinate(rect.top), ClampCoordinate(rect.right),
                  ClampCoordinate(rect.bottom)};
    if (rc.left < rc.right && rc.top < rc.bottom)
        m_vecRects.push_back(rc);
}

CRegionData CRegionData::Combine(const CRegionData& a, const CRegionData& b, Operation operation)
{
    CRegionData simple;
    if (CombineSimple(a, b, operation, simple))
        return simple;
    std::vector<LONG> vecEdges;
    CollectEdges(a.m_vecRects, vecEdges);
    CollectEdges(b.m_vecRects, vecEdges);
    std::sort(vecEdges.begin(), vecEdges.end());
    // With duplicates gone each strip has a positive height, and no rectangle edge falls inside
    // it, which is what SpansOf requires.
    vecEdges.erase(std::unique(vecEdges.begin(), vecEdges.end()), vecEdges.end());

    CRegionData result;
    // The spans of the band written last; prevBottom is its lower edge and nPrevStart the index of
    // its first rectangle in the result.
    std::vector<tagSPAN> vecPrevious;
    LONG prevBottom = 0;
    size_t nPrevStart = 0;
    for (size_t i = 0; i + 1 < vecEdges.size(); ++i) {
        const LONG top = vecEdges[i];
        const LONG bottom = vecEdges[i + 1];
        auto vecSpans = CombineSpans(SpansOf(a.m_vecRects, top, bottom), SpansOf(b.m_vecRects, top, bottom),
                                     operation);
        if (vecSpans.empty()) {
            // A gap ends the band, so equal spans below it start new rectangles instead of
            // stretching the old ones across the gap.
            vecPrevious.clear();
            continue;
        }
        const bool bSameAsPrevious =
            !vecPrevious.empty() && prevBottom == top && vecPrevious.size() == vecSpans.size() &&
            std::equal(vecSpans.begin(), vecSpans.end(), vecPrevious.begin(), [](const tagSPAN& x, const tagSPAN& y) {
                return x.left == y.left && x.right == y.right;
            });
        if (bSameAsPrevious) {
            // The last band's rectangles run from nPrevStart to the end of the list, so growing
            // them replaces adding a row. Or of [0, 10) x [0, 10) with the same square moved down
            // by 10 writes one rectangle, then moves its bottom from 10 to 20.
            for (size_t k = nPrevStart; k < result.m_vecRects.size(); ++k)
                result.m_vecRects[k].bottom = bottom;
        } else {
            nPrevStart = result.m_vecRects.size();
            for (const tagSPAN& span : vecSpans)
                result.m_vecRects.push_back({span.left, top, span.right, bottom});
            vecPrevious = std::move(vecSpans);
        }
        prevBottom = bottom;
    }
    return result;
}

void CRegionData::Offset(int dx, int dy)
{
    // Moved past the coordinate range, rectangles flatten to nothing.
    std::vector<RECT> vecMoved;
    for (const RECT& rc : m_vecRects) {
        // Widened before the addition, since a 32-bit sum could overflow before the clamp sees it.
        const RECT moved{ClampCoordinate(LONGLONG(rc.left) + dx), ClampCoordinate(LONGLONG(rc.top) + dy),
                         ClampCoordinate(LONGLONG(rc.right) + dx), ClampCoordinate(LONGLONG(rc.bottom) + dy)};
        if (moved.left < moved.right && moved.top < moved.bottom)
            vecMoved.push_back(moved);
    }
    m_vecRects = std::move(vecMoved);
}

BOOL CRegionData::Contains(int x, int y) const
{
    return std::any_of(m_vecRects.begin(), m_vecRects.end(), [x, y](const RECT& rc) {
        return rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom;
    });
}

BOOL CRegionData::Intersects(const RECT& rect) const
{
    // The comparisons are strict, so rectangles that merely touch do not intersect, and an empty
    // rect intersects nothing.
    return std::any_of(m_vecRects.begin(), m_vecRects.end(), [&rect](const RECT& rc) {
        return std::max(rc.left, rect.left) < std::min(rc.right, rect.right) &&
               std::max(rc.top, rect.top) < std::min(rc.bottom, rect.bottom);
    });
}

RECT CRegionData::Bounds() const
{
    // An empty list has no front element to start the box from.
    if (m_vecRects.empty())
        return RECT{0, 0, 0, 0};
    RECT box = m_vecRects.front();
    for (const RECT& rc : m_vecRects) {
        box.left = std::min(box.left, rc.left);
        box.top = std::min(box.top, rc.top);
        box.right = std::max(box.right, rc.right);
        box.bottom = std::max(box.bottom, rc.bottom);
    }
    return box;
}

int CRegionData::Complexity() const
{
    if (m_vecRects.empty())
        return NULLREGION;
    // The count suffices because a rectangular area is held as one rectangle in banded form.
    return m_vecRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool CRegionData::operator==(const CRegionData& other) const
{
    // Given both end iterators, std::equal also compares the lengths, so a list that is merely the
    // start of the other is not equal.
    return std::equal(m_vecRects.begin(), m_vecRects.end(), other.m_vecRects.begin(), other.m_vecRects.end(),
                      [](const RECT& x, const RECT& y) {
                          return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
                      });
}

} // namespace platform::gdi
