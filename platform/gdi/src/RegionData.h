// The area of a region as y-x banded rectangles: rows of equal top and
// bottom, sorted top to bottom, each row's rectangles sorted left to right
// and neither overlapping nor touching. Every operation keeps that form, so
// two equal areas have equal rectangle lists.
#pragma once

#include <windef.h>

#include <vector>

namespace platform::gdi {

class CRegionData {
public:
    CRegionData() = default;
    explicit CRegionData(const RECT& rect);

    enum class Operation { And, Or, Xor, Diff };
    static CRegionData Combine(const CRegionData& a, const CRegionData& b, Operation operation);

    void Offset(int dx, int dy);
    BOOL IsEmpty() const { return m_vecRects.empty(); }
    BOOL Contains(int x, int y) const;
    BOOL Intersects(const RECT& rect) const;
    RECT Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    const std::vector<RECT>& Rects() const { return m_vecRects; }
    bool operator==(const CRegionData& other) const;

private:
    static bool CombineSimple(const CRegionData& a, const CRegionData& b, Operation operation, CRegionData& result);

    std::vector<RECT> m_vecRects;
};

} // namespace platform::gdi
