#include "ShapeRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi {

namespace {

// Per row, the inclusive pixel range of a convex shape; empty rows have
// xLeft > xRight.
struct tagROW_RANGE {
    int xLeft;
    int xRight;
};

// Rows of the ellipse with centre (cx, cy) and radii a, b (continuous
// coordinates, pixel i covering [i, i + 1)): a pixel belongs when its centre
// lies inside.
std::vector<tagROW_RANGE> EllipseRows(double cx, double cy, double a, double b, int top, int nRows)
{
    std::vector<tagROW_RANGE> rows(static_cast<size_t>(std::max(nRows, 0)), tagROW_RANGE{1, 0});
    if (a <= 0 || b <= 0)
        return rows;
    for (int i = 0; i < nRows; ++i) {
        const double dy = top + i + 0.5 - cy;
        if (std::fabs(dy) > b)
            continue;
        const double dx = a * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (b * b)));
        // Clamped so that boxes far beyond the coordinate range stay exact numbers.
        const double xLeft = std::clamp(std::ceil(cx - dx - 0.5), -1e9, 1e9);
        const double xRight = std::clamp(std::floor(cx + dx - 0.5), -1e9, 1e9);
        rows[static_cast<size_t>(i)] = tagROW_RANGE{static_cast<int>(xLeft), static_cast<int>(xRight)};
    }
    return rows;
}

// The ellipse of a bounding box, grown by `grow` pixels on every side. The
// radii sit a little inside the box edges, which keeps the flat runs at the
// ends short as the platform's are; a box of one pixel in either direction
// is a straight run.
std::vector<tagROW_RANGE> BoxRows(const RECT& box, double grow, int yFrom, int yTo, int& yFirst)
{
    constexpr double INSET = 0.2;
    const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    const double a = std::max((static_cast<double>(box.right) - box.left) / 2.0 - INSET, 0.3) + grow;
    const double b = std::max((static_cast<double>(box.bottom) - box.top) / 2.0 - INSET, 0.3) + grow;
    const int nGrow = static_cast<int>(std::ceil(grow));
    yFirst = std::max<LONGLONG>(static_cast<LONGLONG>(box.top) - nGrow, yFrom);
    const LONGLONG yEnd = std::min<LONGLONG>(static_cast<LONGLONG>(box.bottom) + nGrow, yTo);
    auto rows = EllipseRows(cx, cy, a, b, yFirst, static_cast<int>(std::max<LONGLONG>(yEnd - yFirst, 0)));
    for (auto& row : rows) {
        if (row.xLeft > row.xRight)
            continue;
        row.xLeft = static_cast<int>(std::max<LONGLONG>(row.xLeft, static_cast<LONGLONG>(box.left) - nGrow));
        row.xRight = static_cast<int>(std::min<LONGLONG>(row.xRight, static_cast<LONGLONG>(box.right) - 1 + nGrow));
    }
    return rows;
}

// Removes the pixels that have a 4-neighbour outside the shape.
std::vector<tagROW_RANGE> Peel(const std::vector<tagROW_RANGE>& rows)
{
    std::vector<tagROW_RANGE> peeled(rows.size(), tagROW_RANGE{1, 0});
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        const auto& above = rows[i - 1];
        const auto& row = rows[i];
        const auto& below = rows[i + 1];
        if (row.xLeft > row.xRight || above.xLeft > above.xRight || below.xLeft > below.xRight)
            continue;
        peeled[i] = tagROW_RANGE{std::max({row.xLeft + 1, above.xLeft, below.xLeft}),
                                 std::min({row.xRight - 1, above.xRight, below.xRight})};
    }
    return peeled;
}

// Appends the part of [xLeft, xRight] inside the limit.
void AppendRange(CShapeRasterizer::Spans& spans, int y, int xLeft, int xRight, const RECT& rcLimit)
{
    xLeft = std::max<int>(xLeft, rcLimit.left);
    xRight = std::min<int>(xRight, rcLimit.right - 1);
    if (xLeft <= xRight && y >= rcLimit.top && y < rcLimit.bottom)
        spans.push_back(tagPIXEL_SPAN{y, xLeft, xRight + 1});
}

} // namespace

std::vector<POINT> CShapeRasterizer::LinePoints(POINT from, POINT to, const RECT& rcLimit)
{
    // Point k of the line steps once along the major axis and rounds the
    // minor one to the nearest pixel, so any stretch of the line can be
    // produced on its own: only the steps inside the limit are made.
    std::vector<POINT> points;
    const LONGLONG dx = static_cast<LONGLONG>(to.x) - from.x;
    const LONGLONG dy = static_cast<LONGLONG>(to.y) - from.y;
    const LONGLONG nSteps = std::max(std::llabs(dx), std::llabs(dy));
    if (nSteps == 0)
        return points;
    const bool bXMajor = std::llabs(dx) >= std::llabs(dy);
    const LONGLONG major = bXMajor ? dx : dy;
    const LONGLONG minor = bXMajor ? dy : dx;
    const LONGLONG majorStart = bXMajor ? from.x : from.y;
    const LONGLONG limitLow = bXMajor ? rcLimit.left : rcLimit.top;
    const LONGLONG limitHigh = bXMajor ? rcLimit.right : rcLimit.bottom; // exclusive
    const int sign = major > 0 ? 1 : -1;
    // Steps k with majorStart + sign * k inside [limitLow, limitHigh).
    LONGLONG kFirst = sign > 0 ? limitLow - majorStart : majorStart - (limitHigh - 1);
    LONGLONG kLast = sign > 0 ? limitHigh - 1 - majorStart : majorStart - limitLow;
    kFirst = std::max<LONGLONG>(kFirst, 0);
    kLast = std::min<LONGLONG>(kLast, nSteps - 1);
    // Coordinates span up to 2^32, so the products need 128 bits.
    auto floorDivide = [](__int128 n, __int128 d) {
        const __int128 q = n / d;
        return static_cast<LONGLONG>((n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q);
    };
    const LONGLONG absMajor = std::llabs(major);
    for (LONGLONG k = kFirst; k <= kLast; ++k) {
        const LONGLONG m = majorStart + sign * k;
        const LONGLONG n = (bXMajor ? from.y : from.x) + floorDivide(__int128(2) * k * minor + absMajor, __int128(2) * absMajor);
        const LONGLONG x = bXMajor ? m : n;
        const LONGLONG y = bXMajor ? n : m;
        if (x >= rcLimit.left && x < rcLimit.right && y >= rcLimit.top && y < rcLimit.bottom)
            points.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
    }
    return points;
}

CShapeRasterizer::Spans CShapeRasterizer::WideLine(POINT from, POINT to, int nWidth, const RECT& rcLimit)
{
    // The pen's tip swept along the line: a disc of the pen's width, a
    // square for the narrow pens whose discs would look like crosses.
    const RECT disc{-(nWidth / 2), -(nWidth / 2), nWidth - nWidth / 2, nWidth - nWidth / 2};
    int yDiscFirst = disc.top;
    std::vector<tagROW_RANGE> discRows(static_cast<size_t>(nWidth), tagROW_RANGE{disc.left, disc.right - 1});
    if (nWidth > 3)
        discRows = BoxRows(disc, 0, disc.top, disc.bottom, yDiscFirst);
    const RECT rcCentres{rcLimit.left - disc.right, rcLimit.top - disc.bottom, rcLimit.right - disc.left,
                         rcLimit.bottom - disc.top};
    auto points = LinePoints(from, to, rcCentres);
    if (to.x >= rcCentres.left && to.x < rcCentres.right && to.y >= rcCentres.top && to.y < rcCentres.bottom)
        points.push_back(to);
    Spans spans;
    if (points.empty())
        return spans;
    int yMin = points[0].y;
    int yMax = points[0].y;
    for (const POINT& pt : points) {
        yMin = std::min<int>(yMin, pt.y);
        yMax = std::max<int>(yMax, pt.y);
    }
    yMin += disc.top;
    yMax += disc.bottom - 1;
    std::vector<tagROW_RANGE> rows(static_cast<size_t>(yMax - yMin + 1), tagROW_RANGE{1, 0});
    for (const POINT& pt : points) {
        for (size_t i = 0; i < discRows.size(); ++i) {
            const auto& disk = discRows[i];
            if (disk.xLeft > disk.xRight)
                continue;
            auto& row = rows[static_cast<size_t>(pt.y + yDiscFirst + static_cast<int>(i) - yMin)];
            const int xLeft = pt.x + disk.xLeft;
            const int xRight = pt.x + disk.xRight;
            if (row.xLeft > row.xRight) {
                row = tagROW_RANGE{xLeft, xRight};
            } else {
                row.xLeft = std::min(row.xLeft, xLeft);
                row.xRight = std::max(row.xRight, xRight);
            }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i)
        AppendRange(spans, yMin + static_cast<int>(i), rows[i].xLeft, rows[i].xRight, rcLimit);
    return spans;
}

CShapeRasterizer::Spans CShapeRasterizer::EllipseArea(const RECT& box, const RECT& rcLimit)
{
    Spans spans;
    if (box.right <= box.left || box.bottom <= box.top)
        return spans;
    int yFirst = 0;
    const auto rows = BoxRows(box, 0, rcLimit.top, rcLimit.bottom, yFirst);
    for (size_t i = 0; i < rows.size(); ++i)
        AppendRange(spans, yFirst + static_cast<int>(i), rows[i].xLeft, rows[i].xRight, rcLimit);
    return spans;
}

void CShapeRasterizer::EllipseOutline(const RECT& box, int nWidth, const RECT& rcLimit, Spans& outline, Spans& inside)
{
    outline.clear();
    inside.clear();
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    const double grow = (nWidth - 1) / 2.0;
    // One row beyond the limit matters for peeling; one empty row at each
    // end lets peeling see the edges.
    const int yFrom = rcLimit.top - 2;
    const int yTo = rcLimit.bottom + 2;
    int yFirst = 0;
    auto outer = BoxRows(box, grow, yFrom, yTo, yFirst);
    outer.insert(outer.begin(), tagROW_RANGE{1, 0});
    outer.push_back(tagROW_RANGE{1, 0});
    --yFirst;
    std::vector<tagROW_RANGE> inner;
    if (nWidth == 1) {
        // The thin outline: the pixels with a 4-neighbour outside.
        inner = Peel(outer);
    } else {
        // A wide pen's inner edge is the ellipse shrunk by the pen's width,
        // which keeps the ring equally thick all round.
        int yInner = 0;
        const auto rows = BoxRows(box, grow - nWidth, yFrom, yTo, yInner);
        inner.assign(outer.size(), tagROW_RANGE{1, 0});
        for (size_t i = 0; i < rows.size(); ++i) {
            const LONGLONG index = LONGLONG(yInner) + LONGLONG(i) - yFirst;
            if (index >= 0 && index < LONGLONG(inner.size()))
                inner[static_cast<size_t>(index)] = rows[i];
        }
    }
    for (size_t i = 0; i < outer.size(); ++i) {
        const int y = yFirst + static_cast<int>(i);
        const auto& o = outer[i];
        const auto& n = inner[i];
        if (n.xLeft > n.xRight) {
            AppendRange(outline, y, o.xLeft, o.xRight, rcLimit);
            continue;
        }
        AppendRange(outline, y, o.xLeft, n.xLeft - 1, rcLimit);
        AppendRange(outline, y, n.xRight + 1, o.xRight, rcLimit);
        AppendRange(inside, y, n.xLeft, n.xRight, rcLimit);
    }
}

CShapeRasterizer::Spans CShapeRasterizer::ArcPart(const Spans& outline, const RECT& box, POINT start, POINT end)
{
    const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    // Angles grow counter-clockwise on the screen, so y points up here.
    auto angleOf = [cx, cy](double x, double y) {
        double angle = std::atan2(-(y - cy), x - cx);
        return angle < 0 ? angle + 2 * M_PI : angle;
    };
    const double startAngle = angleOf(start.x, start.y);
    double span = angleOf(end.x, end.y) - startAngle;
    if (span <= 0)
        span += 2 * M_PI;
    Spans part;
    for (const tagPIXEL_SPAN& s : outline) {
        int nRunStart = 0;
        bool bInRun = false;
        for (int x = s.x0; x <= s.x1; ++x) {
            bool bKeep = false;
            if (x < s.x1) {
                double offset = angleOf(x + 0.5, s.y + 0.5) - startAngle;
                if (offset < 0)
                    offset += 2 * M_PI;
                bKeep = offset <= span + 1e-9;
            }
            if (bKeep && !bInRun) {
                nRunStart = x;
                bInRun = true;
            } else if (!bKeep && bInRun) {
                part.push_back(tagPIXEL_SPAN{s.y, nRunStart, x});
                bInRun = false;
            }
        }
    }
    return part;
}

CShapeRasterizer::Spans CShapeRasterizer::PolygonArea(const std::vector<POINT>& points, bool bWinding,
                                                      const RECT& rcLimit)
{
    Spans spans;
    if (points.size() < 3)
        return spans;
    int yMin = points[0].y;
    int yMax = points[0].y;
    for (const POINT& pt : points) {
        yMin = std::min<int>(yMin, pt.y);
        yMax = std::max<int>(yMax, pt.y);
    }
    yMin = std::max<int>(yMin, rcLimit.top);
    yMax = std::min<int>(yMax, rcLimit.bottom);
    struct tagCROSSING {
        double x;
        int nDirection;
    };
    std::vector<tagCROSSING> crossings;
    for (int y = yMin; y < yMax; ++y) {
        const double sampleY = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % points.size()];
            if (a.y == b.y)
                continue;
            const bool bDown = b.y > a.y;
            const double yLow = bDown ? a.y : b.y;
            const double yHigh = bDown ? b.y : a.y;
            if (sampleY < yLow || sampleY >= yHigh)
                continue;
            const double x = a.x + (sampleY - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.push_back(tagCROSSING{x, bDown ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const tagCROSSING& l, const tagCROSSING& r) { return l.x < r.x; });
        int nWinding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            nWinding += crossings[i].nDirection;
            const bool bInside = bWinding ? nWinding != 0 : (i % 2) == 0;
            if (!bInside)
                continue;
            // Pixels whose centres lie in [x0, x1).
            const double xLow = std::clamp(crossings[i].x, rcLimit.left - 1.0, rcLimit.right + 1.0);
            const double xHigh = std::clamp(crossings[i + 1].x, rcLimit.left - 1.0, rcLimit.right + 1.0);
            const int x0 = static_cast<int>(std::ceil(xLow - 0.5));
            const int x1 = static_cast<int>(std::ceil(xHigh - 0.5));
            if (x0 < x1)
                spans.push_back(tagPIXEL_SPAN{y, x0, x1});
        }
    }
    return spans;
}

} // namespace platform::gdi
