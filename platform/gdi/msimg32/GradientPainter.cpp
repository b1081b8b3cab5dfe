/*
 * Paints colour gradients over rectangles and triangles, working in bitmap coordinates after
 * converting the vertices from logical ones. Each shape is cut down to the bitmap's bounds and
 * split into rows, and each row goes to ModifyRow with a callback that writes the pixels.
 * Rectangles interpolate along one axis with integers; triangles solve a plane per channel and
 * step it along the row in fixed point.
 */
#include "GradientPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::gdi {

namespace {

// 16-bit channels of a vertex: red, green, blue, alpha.
struct tagCHANNELS {
    // FillTriangle relies on this order when it unpacks the four values into red, green, blue and
    // alpha.
    double a[4];
};

tagCHANNELS ChannelsOf(const TRIVERTEX& v) { return tagCHANNELS{{double(v.Red), double(v.Green), double(v.Blue), double(v.Alpha)}}; }

// A 32-bit pixel (B, G, R, A) from 16-bit channels; the high byte counts.
DWORD PixelOf(LONGLONG red, LONGLONG green, LONGLONG blue, LONGLONG alpha)
{
    // The clamp keeps a channel from spilling into its neighbour's byte; the shift truncates, so
    // 0x80FF gives 0x80.
    auto byteOf = [](LONGLONG c) { return static_cast<DWORD>(std::clamp<LONGLONG>(c, 0, 0xFFFF) >> 8); };
    return (byteOf(alpha) << 24) | (byteOf(red) << 16) | (byteOf(green) << 8) | byteOf(blue);
}

} // namespace

CGradientPainter::CGradientPainter(CDeviceContext& dc) : m_dc(dc), m_painter(dc) {}

void CGradientPainter::FillRect(const TRIVERTEX& first, const TRIVERTEX& second, bool bVertical)
{
    const POINT p1 = m_dc.LogicalToBitmap(POINT{first.x, first.y});
    const POINT p2 = m_dc.LogicalToBitmap(POINT{second.x, second.y});
    const RECT rc{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
    // Besides skipping empty rectangles, this guarantees an extent of at least 1 for the division
    // below.
    if (rc.left >= rc.right || rc.top >= rc.bottom)
        return;
    // The colour starts at the vertex nearer the left (or top) edge.
    const bool bFirstStarts = bVertical ? p1.y <= p2.y : p1.x <= p2.x;
    const TRIVERTEX& start = bFirstStarts ? first : second;
    const TRIVERTEX& end = bFirstStarts ? second : first;
    const LONGLONG nExtent = bVertical ? LONGLONG(rc.bottom) - rc.top : LONGLONG(rc.right) - rc.left;
    auto pixelAt = [&](LONGLONG i) {
        // The end colour is not reached, since the far edge is excluded: 0 to 0xFF00 over 4 pixels
        // gives the bytes 0, 63, 127 and 191.
        auto lerp = [&](COLOR16 c1, COLOR16 c2) { return c1 + (LONGLONG(c2) - c1) * i / nExtent; };
        return PixelOf(lerp(start.Red, end.Red), lerp(start.Green, end.Green), lerp(start.Blue, end.Blue),
                       lerp(start.Alpha, end.Alpha));
    };
    const int yFrom = std::max<int>(rc.top, 0);
    const int yTo = std::min<int>(rc.bottom, m_dc.Bitmap().Height());
    const int xFrom = std::max<int>(rc.left, 0);
    const int xTo = std::min<int>(rc.right, m_dc.Bitmap().Width());
    // A negative width would become a huge vector size. An empty row range needs no check, as the
    // loop below then does not run.
    if (xFrom >= xTo)
        return;
    std::vector<DWORD> vecRow(static_cast<size_t>(xTo - xFrom));
    // A horizontal gradient has the same pixels in each row, so they are computed once. Positions
    // count from rc.left, not xFrom, so cutting off the left part does not shift the colours.
    if (!bVertical)
        for (int x = xFrom; x < xTo; ++x)
            vecRow[static_cast<size_t>(x - xFrom)] = pixelAt(x - rc.left);
    for (int y = yFrom; y < yTo; ++y) {
        if (bVertical)
            std::fill(vecRow.begin(), vecRow.end(), pixelAt(y - rc.top));
        m_painter.ModifyRow(y, xFrom, xTo, [&](int x, DWORD* pixels, int nCount) {
            std::copy_n(vecRow.data() + (x - xFrom), nCount, pixels);
        });
    }
}

void CGradientPainter::FillTriangle(const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c)
{
    const POINT pa = m_dc.LogicalToBitmap(POINT{a.x, a.y});
    const POINT pb = m_dc.LogicalToBitmap(POINT{b.x, b.y});
    const POINT pc = m_dc.LogicalToBitmap(POINT{c.x, c.y});
    // Twice the signed area: zero means the corners lie on one line. Its sign follows the winding
    // and cancels out in the gradients.
    const double determinant =
        double(pb.x - pa.x) * double(pc.y - pa.y) - double(pc.x - pa.x) * double(pb.y - pa.y);
    if (determinant == 0)
        return;
    // Each channel is a plane c(x, y) = c_a + gx (x - x_a) + gy (y - y_a),
    // evaluated at integer pixel positions so a vertex's pixel has its colour.
    const tagCHANNELS ca = ChannelsOf(a);
    const tagCHANNELS cb = ChannelsOf(b);
    const tagCHANNELS cc = ChannelsOf(c);
    double gx[4];
    double gy[4];
    double lo[4];
    double hi[4];
    for (int k = 0; k < 4; ++k) {
        const double db = cb.a[k] - ca.a[k];
        const double dc = cc.a[k] - ca.a[k];
        // Cramer's rule for the plane through the three corners. With corners (0,0), (4,0), (0,4)
        // and db = 1024, dc = 0, the determinant is 16 and gx is 1024 * 4 / 16 = 256 per pixel.
        gx[k] = (db * double(pc.y - pa.y) - dc * double(pb.y - pa.y)) / determinant;
        gy[k] = (dc * double(pb.x - pa.x) - db * double(pc.x - pa.x)) / determinant;
        // Coverage is tested at pixel centres but colour is taken at integer positions, so the
        // plane can run past the corner values; these limits hold it in.
        lo[k] = std::min({ca.a[k], cb.a[k], cc.a[k]});
        hi[k] = std::max({ca.a[k], cb.a[k], cc.a[k]});
    }
    const POINT apt[3] = {pa, pb, pc};
    const int yMin = std::max<int>({std::min({pa.y, pb.y, pc.y}), 0});
    const int yMax = std::min<int>({std::max({pa.y, pb.y, pc.y}), m_dc.Bitmap().Height()});
    const int nWidth = m_dc.Bitmap().Width();
    for (int y = yMin; y < yMax; ++y) {
        const double sampleY = y + 0.5;
        double xLow = 1e300;
        double xHigh = -1e300;
        for (int i = 0; i < 3; ++i) {
            const POINT& p = apt[i];
            const POINT& q = apt[(i + 1) % 3];
            // A horizontal edge would divide by zero below, and the other two edges already bound
            // the row.
            if (p.y == q.y)
                continue;
            const double yLow = std::min(p.y, q.y);
            const double yHigh = std::max(p.y, q.y);
            if (sampleY < yLow || sampleY >= yHigh)
                continue;
            const double x = p.x + (sampleY - p.y) * (q.x - p.x) / double(q.y - p.y);
            xLow = std::min(xLow, x);
            xHigh = std::max(xHigh, x);
        }
        if (xLow > xHigh)
            continue;
        // A pixel is covered when its centre lies in [xLow, xHigh): 2.5 to 5.5 gives pixels 2, 3
        // and 4. Limiting to -1 and nWidth + 1 first trims distant crossings before the conversion
        // to int.
        const int x0 = std::max(static_cast<int>(std::ceil(std::max(xLow, -1.0) - 0.5)), 0);
        const int x1 = std::min(static_cast<int>(std::ceil(std::min(xHigh, nWidth + 1.0) - 0.5)), nWidth);
        if (x0 >= x1)
            continue;
        m_painter.ModifyRow(y, x0, x1, [&](int x, DWORD* pixels, int nCount) {
            // 16.16 fixed point along the row: one addition per channel a pixel.
            LONGLONG value[4];
            LONGLONG step[4];
            LONGLONG low[4];
            LONGLONG high[4];
            for (int k = 0; k < 4; ++k) {
                // Starts from the x the callback receives, so rounding errors in the step build up
                // only within one span.
                value[k] = std::llround((ca.a[k] + gx[k] * (x - pa.x) + gy[k] * (y - pa.y)) * 65536.0);
                step[k] = std::llround(gx[k] * 65536.0);
                low[k] = std::llround(lo[k] * 65536.0);
                high[k] = std::llround(hi[k] * 65536.0);
            }
            LONGLONG red = value[0], green = value[1], blue = value[2], alpha = value[3];
            for (int i = 0; i < nCount; ++i) {
                // Clamped to the vertex range, so the high byte is the colour.
                const DWORD r = static_cast<DWORD>((std::clamp(red, low[0], high[0]) + 32768) >> 24);
                // Adding 32768, half a unit in 16.16, rounds to the nearest 16-bit value before
                // its high byte is taken; a value just under 0x8000 through step rounding still
                // gives 0x80.
                const DWORD g = static_cast<DWORD>((std::clamp(green, low[1], high[1]) + 32768) >> 24);
                const DWORD b = static_cast<DWORD>((std::clamp(blue, low[2], high[2]) + 32768) >> 24);
                const DWORD a = static_cast<DWORD>((std::clamp(alpha, low[3], high[3]) + 32768) >> 24);
                pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
                red += step[0];
                green += step[1];
                blue += step[2];
                alpha += step[3];
            }
        });
    }
}

} // namespace platform::gdi
