/*
 * Draws the classic control look with plain GDI calls: solid fills, one-pixel frames, two-tone
 * edges, dotted focus rectangles, arrows and text. FillSolid is the base that Frame and Arrow
 * build on, and Edge layers Frame calls in system colours. Nothing is kept between calls; callers
 * pass the DC, and the text functions put back what they select into it. Rectangles follow the GDI
 * rule that right and bottom lie just outside the area.
 */
#include <platform/classic_look.h>

#include <algorithm>
#include <cstring>

namespace platform::comctl::look {

// An empty or inverted rectangle draws nothing. Frame relies on this, because its top strip has no
// width when the frame is one pixel wide.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    // The brush lives for one fill; without this each call would leak a GDI handle.
    DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    // The first two strips stop one pixel short, so the top-right and bottom-left corners belong
    // to the bottomRight colour. In a 1 x 1 frame both strips are empty and just bottomRight
    // shows.
    FillSolid(dc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

// Draws the border and returns the area inside it, leaving that area unpainted. The two-ring edges
// take two pixels from each side and the thin ones take one: a 20 x 10 rectangle comes back as 16
// x 6 for Raised and 18 x 8 for RaisedThin.
RECT Edge(HDC dc, const RECT& rect, EEdge edge)
{
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF highlight = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    RECT inner = rect;
    switch (edge) {
    case EEdge::Raised:
        Frame(dc, inner, light, dark);
        InflateRect(&inner, -1, -1);
        Frame(dc, inner, highlight, shadow);
        break;
    case EEdge::Sunken:
        Frame(dc, inner, shadow, highlight);
        InflateRect(&inner, -1, -1);
        Frame(dc, inner, dark, light);
        break;
    case EEdge::RaisedThin:
        Frame(dc, inner, highlight, shadow);
        break;
    case EEdge::SunkenThin:
        Frame(dc, inner, shadow, highlight);
        break;
    }
    InflateRect(&inner, -1, -1);
    return inner;
}

// Sets every second pixel in solid ink rather than inverting, so drawing the rectangle again does
// not erase it as DrawFocusRect would.
void FocusRectangle(HDC dc, const RECT& rect)
{
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    for (int x = rect.left; x < rect.right; x += 2) {
        SetPixelV(dc, x, rect.top, ink);
        SetPixelV(dc, x, rect.bottom - 1, ink);
    }
    for (int y = rect.top; y < rect.bottom; y += 2) {
        SetPixelV(dc, rect.left, y, ink);
        SetPixelV(dc, rect.right - 1, y, ink);
    }
}

// Builds the triangle from one-pixel strips, starting at the tip. In a 16 x 10 rectangle, Up has
// min(8, 10) - 1 = 7, clamped to a depth of 4; with the centre at (8, 5) the strips lie at y = 3
// to 6 and are 1, 3, 5 and 7 pixels wide.
void Arrow(HDC dc, const RECT& rect, EArrow direction, COLORREF colour)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const bool vertical = direction == EArrow::Up || direction == EArrow::Down;
    // Depth of the triangle; its base is twice that minus one, so it stays
    // symmetric on the pixel grid.
    const int depth = std::clamp((vertical ? std::min(width / 2, height) : std::min(height / 2, width)) - 1, 1, 4);
    const int cx = rect.left + width / 2;
    const int cy = rect.top + height / 2;
    for (int step = 0; step < depth; ++step) {
        const int half = step;   // row `step` from the tip is 2*step+1 wide
        switch (direction) {
        case EArrow::Up:
            FillSolid(dc, RECT{cx - half, cy - depth / 2 + step, cx + half + 1, cy - depth / 2 + step + 1}, colour);
            break;
        case EArrow::Down:
            FillSolid(dc, RECT{cx - half, cy + depth / 2 - step, cx + half + 1, cy + depth / 2 - step + 1}, colour);
            break;
        case EArrow::Left:
            FillSolid(dc, RECT{cx - depth / 2 + step, cy - half, cx - depth / 2 + step + 1, cy + half + 1}, colour);
            break;
        case EArrow::Right:
            FillSolid(dc, RECT{cx + depth / 2 - step, cy - half, cx + depth / 2 - step + 1, cy + half + 1}, colour);
            break;
        }
    }
}

// The rectangle is passed by value, so a format with DT_CALCRECT changes just this copy;
// MeasureLabel is the way to get a size.
void Label(HDC dc, const char* text, RECT rect, UINT format, COLORREF colour, HFONT font)
{
    if (!text || !*text)
        return;
    HGDIOBJ oldFont = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextA(dc, text, -1, &rect, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

SIZE MeasureLabel(HDC dc, const char* text, HFONT font)
{
    SIZE size{};
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    if (text && *text)
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    // Empty or null text still gets the font's line height, with a width of 0, so a layout based
    // on it keeps its row.
    size.cy = std::max<LONG>(size.cy, metrics.tmHeight);
    SelectObject(dc, oldFont);
    return size;
}

} // namespace platform::comctl::look
