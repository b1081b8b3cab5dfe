/*
 * Draws the system icons and cursors pixel by pixel, and keeps them and added icons in a table
 * that turns handles into objects. A first request for a system shape paints a 32 x 32 canvas,
 * converts it to a colour bitmap and a mask, and stores the result under a new handle; later
 * requests get that handle from a second map. One mutex guards both maps and the handle counter.
 * Lookups hand out shared pointers, so an icon being drawn outlives its removal from the table.
 */
#include "resources/CIconTable.h"

#include "resources/ResourceDecoding.h"

#include <cmath>
#include <vector>

namespace platform::user {

namespace {

// A drawing of one system shape: a palette index per pixel (' ' = transparent).
struct CShapeCanvas {
    int m_nSize;
    // Full colours, row by row: pixel (x, y) is at y * m_nSize + x. m_opaque uses the same index
    // and decides whether the colour counts.
    std::vector<COLORREF> m_colors;
    std::vector<bool> m_opaque;

    explicit CShapeCanvas(int size) : m_nSize(size), m_colors(size * size, 0), m_opaque(size * size, false) {}
    // Pixels outside the canvas are dropped, so the shapes need no clipping of their own. A later
    // call replaces the colour of an earlier one, and nothing makes a pixel transparent again.
    void Set(int x, int y, COLORREF color)
    {
        if (x < 0 || y < 0 || x >= m_nSize || y >= m_nSize)
            return;
        m_colors[y * m_nSize + x] = color;
        m_opaque[y * m_nSize + x] = true;
    }
    void Disc(double cx, double cy, double radius, COLORREF fill, COLORREF edge)
    {
        for (int y = 0; y < m_nSize; ++y)
            for (int x = 0; x < m_nSize; ++x) {
                // Measured from the pixel's centre, hence the 0.5. With radius 14, pixels more
                // than 12.8 and up to 14 away form the edge ring.
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= radius)
                    Set(x, y, d > radius - 1.2 ? edge : fill);
            }
    }
    // Right and bottom are excluded: Box(15, 4, 17, 28) fills columns 15 and 16, rows 4 to 27.
    void Box(int left, int top, int right, int bottom, COLORREF color)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, color);
    }
};

// The arrow cursor: a classic 11 x 19 pointer, black edge, white fill.
void DrawArrow(CShapeCanvas& canvas)
{
    for (int y = 0; y < 17; ++y) {
        const int width = y < 12 ? y + 1 : 12 - (y - 11) * 0;
        for (int x = 0; x <= std::min(width, 11); ++x) {
            const bool edge = x == 0 || x == std::min(width, 11) || y == 16;
            if (y >= 12 && x > 4 + (y - 12))
                break;
            canvas.Set(x, y, edge ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    }
}

void DrawCross(CShapeCanvas& canvas)
{
    canvas.Box(15, 4, 17, 28, RGB(0, 0, 0));
    canvas.Box(4, 15, 28, 17, RGB(0, 0, 0));
}

void DrawDoubleArrow(CShapeCanvas& canvas, bool vertical)
{
    for (int i = 0; i < 21; ++i) {
        const int along = 5 + i;
        // Half-width of the line at step i: it grows from 0 to 4 over the first five steps, stays
        // 1 along the shaft, then falls from 4 at i = 16 to 0 at i = 20. The heads are thus up to
        // 9 pixels wide and the shaft 3.
        const int spread = i < 5 ? i : (i > 15 ? 20 - i : 1);
        for (int s = -spread; s <= spread; ++s) {
            if (vertical)
                canvas.Set(16 + s, along, RGB(0, 0, 0));
            else
                canvas.Set(along, 16 + s, RGB(0, 0, 0));
        }
    }
}

void DrawBeam(CShapeCanvas& canvas)
{
    canvas.Box(15, 6, 17, 26, RGB(0, 0, 0));
    canvas.Box(12, 6, 20, 7, RGB(0, 0, 0));
    canvas.Box(12, 25, 20, 26, RGB(0, 0, 0));
}

// Paints over what the canvas already holds, so the background shape has to be drawn first. An
// unknown mark draws nothing.
void DrawGlyphMark(CShapeCanvas& canvas, char mark)
{
    const COLORREF ink = RGB(255, 255, 255);
    switch (mark) {
    case 'x':
        // Two diagonals of 2 x 2 blocks, which together cover pixels 10 to 21 both ways.
        for (int i = -5; i <= 5; ++i) {
            canvas.Box(16 + i - 1, 16 + i - 1, 16 + i + 1, 16 + i + 1, ink);
            canvas.Box(16 - i - 1, 16 + i - 1, 16 - i + 1, 16 + i + 1, ink);
        }
        break;
    case 'i':
        canvas.Box(14, 8, 18, 12, ink);
        canvas.Box(14, 14, 18, 25, ink);
        break;
    case '?':
        canvas.Box(12, 8, 20, 11, ink);
        canvas.Box(18, 8, 21, 16, ink);
        canvas.Box(14, 14, 19, 17, ink);
        canvas.Box(14, 14, 17, 20, ink);
        canvas.Box(14, 22, 17, 25, ink);
        break;
    case '!':
        // Black instead of the white ink, because this mark goes on the yellow triangle.
        canvas.Box(14, 10, 18, 21, RGB(0, 0, 0));
        canvas.Box(14, 23, 18, 27, RGB(0, 0, 0));
        break;
    default:
        break;
    }
}

void DrawTriangle(CShapeCanvas& canvas)
{
    for (int y = 3; y < 30; ++y) {
        // Half-width in whole pixels: 0 at the tip in row 3, and 26 * 14 / 27 = 13 in row 29, so
        // the base runs from x = 3 to 29.
        const int half = (y - 3) * 14 / 27;
        for (int x = 16 - half; x <= 16 + half; ++x)
            canvas.Set(x, y, (x == 16 - half || x == 16 + half || y == 29) ? RGB(0, 0, 0) : RGB(255, 220, 0));
    }
}

void DrawApplication(CShapeCanvas& canvas)
{
    // Each box covers part of the one before, so the order matters: the white one leaves a
    // one-pixel black frame, and the blue one forms a title strip in rows 5 to 8.
    canvas.Box(2, 4, 30, 28, RGB(0, 0, 0));
    canvas.Box(3, 5, 29, 27, RGB(255, 255, 255));
    canvas.Box(3, 5, 29, 9, RGB(10, 36, 106));
}

} // namespace

// Returns a new bitmap that the caller owns, or nullptr when the argument is null or not a bitmap.
HBITMAP CopyBitmapForIcon(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info))
        return nullptr;
    HBITMAP copy = nullptr;
    // A one-bit bitmap, such as a mask, stays one-bit; any other depth becomes 32 bits per pixel.
    if (info.bmBitsPixel == 1) {
        copy = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    } else {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = info.bmWidth;
        // A negative height makes the rows run from top to bottom.
        header.bmiHeader.biHeight = -info.bmHeight;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        copy = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    HGDIOBJ oldTarget = SelectObject(target, copy);
    BitBlt(target, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmaps leave the contexts before these are deleted; a bitmap still selected in one
    // context can't be selected into another.
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    return copy;
}

CIconObject::~CIconObject()
{
    if (m_hbmColor)
        DeleteObject(m_hbmColor);
    if (m_hbmMask)
        DeleteObject(m_hbmMask);
}

CIconTable& CIconTable::Instance()
{
    static CIconTable table;
    return table;
}

// Returns nullptr for an unknown id before any GDI object is made. Several ids share one drawing.
std::unique_ptr<CIconObject> CIconTable::MakeSystemShape(WORD id, bool cursor) const
{
    constexpr int SIZE_PIXELS = 32;
    CShapeCanvas canvas(SIZE_PIXELS);
    // The centre, unless a case below moves it: the arrow uses its tip at (0, 0), and 32516 the
    // upper tip of its double arrow, which starts at row 5.
    POINT hotspot{16, 16};
    if (cursor) {
        switch (id) {
        case 32512: case 32514: case 32650: case 32651: case 32649: case 32648: DrawArrow(canvas); hotspot = POINT{0, 0}; break;
        case 32513: DrawBeam(canvas); break;
        case 32515: case 32646: case 32640: DrawCross(canvas); break;
        case 32516: DrawDoubleArrow(canvas, true); hotspot = POINT{16, 5}; break;
        case 32645: DrawDoubleArrow(canvas, true); break;
        case 32644: DrawDoubleArrow(canvas, false); break;
        case 32642: case 32643: case 32641: DrawCross(canvas); break;
        default: return nullptr;
        }
    } else {
        switch (id) {
        case 32512: case 32517: DrawApplication(canvas); break;
        case 32513: canvas.Disc(16, 16, 14, RGB(200, 0, 0), RGB(96, 0, 0)); DrawGlyphMark(canvas, 'x'); break;
        case 32514: canvas.Disc(16, 16, 14, RGB(0, 64, 200), RGB(0, 0, 96)); DrawGlyphMark(canvas, '?'); break;
        case 32515: DrawTriangle(canvas); DrawGlyphMark(canvas, '!'); break;
        case 32516: canvas.Disc(16, 16, 14, RGB(0, 64, 200), RGB(0, 0, 96)); DrawGlyphMark(canvas, 'i'); break;
        default: return nullptr;
        }
    }
    auto icon = std::make_unique<CIconObject>();
    icon->m_bCursor = cursor;
    icon->m_nSystemId = id;
    icon->m_ptHotspot = hotspot;
    icon->m_size = SIZE{SIZE_PIXELS, SIZE_PIXELS};
    // Keeps Destroy from removing the icon, whose handle System goes on returning from its map.
    icon->m_bShared = true;

    uint32_t* pixels = nullptr;
    icon->m_hbmColor = MakeDibSection(SIZE_PIXELS, SIZE_PIXELS, &pixels);
    // Mask rows are padded to 16 bits.
    std::vector<BYTE> mask(SIZE_PIXELS * 4, 0);
    for (int y = 0; y < SIZE_PIXELS; ++y)
        for (int x = 0; x < SIZE_PIXELS; ++x) {
            const int index = y * SIZE_PIXELS + x;
            const COLORREF color = canvas.m_colors[index];
            // COLORREF holds red in the low byte while the bitmap wants blue there, so the two
            // swap: RGB(255, 220, 0) is stored as 0x00FFDC00. Transparent pixels must be 0, or the
            // XOR in Draw would alter the background.
            pixels[index] = canvas.m_opaque[index]
                ? (static_cast<uint32_t>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color)
                : 0;
            if (!canvas.m_opaque[index])
                mask[y * 4 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    icon->m_hbmMask = CreateBitmap(SIZE_PIXELS, SIZE_PIXELS, 1, 1, mask.data());
    return icon;
}

HICON CIconTable::System(WORD id, bool cursor)
{
    // Bit 16 lies above any WORD id, so icon 32512 (0x7F00) and cursor 32512 (0x17F00) get
    // separate entries.
    const DWORD key = id | (cursor ? 0x10000u : 0u);
    {
        // The lock ends with this block because Add takes the same mutex, which is not recursive;
        // holding it would deadlock.
        std::lock_guard lock(m_mutex);
        auto found = m_system.find(key);
        if (found != m_system.end())
            return found->second;
    }
    std::unique_ptr<CIconObject> shape = MakeSystemShape(id, cursor);
    if (!shape)
        return nullptr;
    HICON handle = Add(std::move(shape));
    std::lock_guard lock(m_mutex);
    m_system[key] = handle;
    return handle;
}

HICON CIconTable::Add(std::unique_ptr<CIconObject> icon)
{
    std::lock_guard lock(m_mutex);
    // Handles run 0x20010, 0x20014 and so on. The counter only grows, so the handle of a destroyed
    // icon is not given to a new one.
    const uintptr_t value = m_nextHandle;
    m_nextHandle += 4;
    m_icons.emplace(value, std::shared_ptr<CIconObject>(std::move(icon)));
    return reinterpret_cast<HICON>(value);
}

std::shared_ptr<CIconObject> CIconTable::Find(HICON icon) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_icons.find(reinterpret_cast<uintptr_t>(icon));
    return found == m_icons.end() ? nullptr : found->second;
}

BOOL CIconTable::Destroy(HICON icon)
{
    std::lock_guard lock(m_mutex);
    auto found = m_icons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == m_icons.end()) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (found->second->m_bShared)
        return TRUE;   // shared icons stay, as the platform keeps them
    // Drops only the table's reference; the bitmaps are deleted when the last holder from Find
    // lets go.
    m_icons.erase(found);
    return TRUE;
}

BOOL CIconTable::Draw(HDC dc, HICON handle, int x, int y, int width, int height) const
{
    std::shared_ptr<CIconObject> icon = Find(handle);
    if (!icon || !dc) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // A size of zero or less means the icon's own size, for each direction separately.
    if (width <= 0)
        width = icon->m_size.cx;
    if (height <= 0)
        height = icon->m_size.cy;
    HDC source = CreateCompatibleDC(dc);
    // A one-bit source takes the target's colours: 0 bits become the text colour, 1 bits the
    // background colour. Black and white make the AND clear covered pixels and keep the
    // transparent ones.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(source, icon->m_hbmMask);
    StretchBlt(dc, x, y, width, height, source, 0, 0, icon->m_size.cx, icon->m_size.cy, SRCAND);
    SelectObject(source, icon->m_hbmColor);
    // Must follow the AND: XOR gives the icon's true colours only on pixels already cleared to
    // black.
    StretchBlt(dc, x, y, width, height, source, 0, 0, icon->m_size.cx, icon->m_size.cy, SRCINVERT);
    SelectObject(source, old);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteDC(source);
    return TRUE;
}

} // namespace platform::user
