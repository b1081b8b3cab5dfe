// DrawEdge, DrawFocusRect and DrawFrameControl: the platform's classic 3-D
// parts (edges, focus dots, push faces, check boxes, radio buttons, scroll
// arrows, caption and menu glyphs), in the system colours.
//
// Index: edges / focus rectangle / glyphs / button parts / scroll parts /
// caption and menu parts / DrawFrameControl.
#include "controls/ControlPaint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::controls;

namespace {

// --- Edges ---

struct tagRING {
    int topLeft;       // system colour indices
    int bottomRight;
};

// One ring of an edge: the top-left sides first, then the bottom-right ones
// over the corners they share, as the platform draws them.
void DrawRing(HDC dc, RECT& rect, const tagRING& ring, UINT sides)
{
    const COLORREF topLeft = GetSysColor(ring.topLeft);
    const COLORREF bottomRight = GetSysColor(ring.bottomRight);
    if (sides & BF_TOP)
        FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    if (sides & BF_LEFT)
        FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    if (sides & BF_BOTTOM)
        FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    if (sides & BF_RIGHT)
        FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    if (sides & BF_TOP)
        ++rect.top;
    if (sides & BF_LEFT)
        ++rect.left;
    if (sides & BF_BOTTOM)
        --rect.bottom;
    if (sides & BF_RIGHT)
        --rect.right;
}

// The colours of the outer and inner ring for the edge bits; a ring whose
// bits are absent is not drawn (colour -1).
void EdgeRings(UINT edge, UINT flags, tagRING& outer, tagRING& inner)
{
    outer = inner = tagRING{-1, -1};
    if (flags & (BF_FLAT | BF_MONO)) {
        const int outerColor = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
        const int innerColor = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
        if (edge & BDR_OUTER)
            outer = tagRING{outerColor, outerColor};
        if (edge & BDR_INNER)
            inner = tagRING{innerColor, innerColor};
        return;
    }
    // Soft edges put the brightest line outside (push buttons).
    const bool soft = (flags & BF_SOFT) != 0;
    if (edge & BDR_RAISEDOUTER)
        outer = tagRING{soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    else if (edge & BDR_SUNKENOUTER)
        outer = tagRING{soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    if (edge & BDR_RAISEDINNER)
        inner = tagRING{soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    else if (edge & BDR_SUNKENINNER)
        inner = tagRING{soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// --- Glyphs ---

// A glyph as rows of a pixel picture ('#' set), drawn centred in `box`.
void DrawPicture(HDC dc, const RECT& box, const char* const* rows, int count, COLORREF color, int dx = 0, int dy = 0)
{
    const int width = static_cast<int>(std::strlen(rows[0]));
    const int left = box.left + (box.right - box.left - width) / 2 + dx;
    const int top = box.top + (box.bottom - box.top - count) / 2 + dy;
    for (int y = 0; y < count; ++y) {
        for (int x = 0; x < width;) {
            if (rows[y][x] != '#') {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && rows[y][end] == '#')
                ++end;
            FillSolid(dc, RECT{left + x, top + y, left + end, top + y + 1}, color);
            x = end;
        }
    }
}

// A glyph in its colour, or engraved (highlight below-right, then shadow)
// for an inactive part.
void DrawGlyph(HDC dc, const RECT& box, const char* const* rows, int count, COLORREF color, bool inactive,
               int shift = 0)
{
    if (inactive) {
        DrawPicture(dc, box, rows, count, GetSysColor(COLOR_BTNHIGHLIGHT), 1, 1);
        DrawPicture(dc, box, rows, count, GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    DrawPicture(dc, box, rows, count, color, shift, shift);
}

// A filled triangle pointing in `direction` (DFCS_SCROLLUP ... RIGHT), its
// size following the box as the platform's arrows do.
void DrawArrow(HDC dc, const RECT& box, UINT direction, COLORREF color, int shift)
{
    const int side = std::min(box.right - box.left, box.bottom - box.top);
    const int height = std::max(2, (side - 4) / 3 + 1);   // 16 px: 5 rows, 9 across
    const int cx = (box.left + box.right) / 2 + shift;
    const int cy = (box.top + box.bottom) / 2 + shift;
    for (int i = 0; i < height; ++i) {
        const int half = i;   // row i (from the tip) is 2i+1 wide
        switch (direction) {
        case DFCS_SCROLLUP:
            FillSolid(dc, RECT{cx - half, cy - height / 2 + i, cx + half + 1, cy - height / 2 + i + 1}, color);
            break;
        case DFCS_SCROLLDOWN:
            FillSolid(dc, RECT{cx - half, cy + height / 2 - i, cx + half + 1, cy + height / 2 - i + 1}, color);
            break;
        case DFCS_SCROLLLEFT:
            FillSolid(dc, RECT{cx - height / 2 + i, cy - half, cx - height / 2 + i + 1, cy + half + 1}, color);
            break;
        default:
            FillSolid(dc, RECT{cx + height / 2 - i, cy - half, cx + height / 2 - i + 1, cy + half + 1}, color);
            break;
        }
    }
}

const char* const CHECK_MARK[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};
const char* const BULLET[] = {".##.", "####", "####", ".##."};
const char* const CLOSE_CROSS[] = {
    "##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##",
};
const char* const MINIMIZE_BAR[] = {"......", "......", "......", "......", "......", "######", "######"};
const char* const MAXIMIZE_BOX[] = {
    "#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########",
};
const char* const RESTORE_BOXES[] = {
    "..######", "..######", "..#....#", "######.#", "######.#", "#....###", "#....#..", "#....#..", "######..",
};
const char* const HELP_MARK[] = {
    "..####..", ".##..##.", ".....##.", "....##..", "...##...", "...##...", "........", "...##...",
};
const char* const MENU_ARROW[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};

// --- Button parts ---

// Whether (x, y) lies in the disc of diameter `side` in a side x side box,
// by whole-pixel row spans (12 px gives the platform's classic circle).
bool InDisc(int side, int x, int y)
{
    if (x < 0 || y < 0 || x >= side || y >= side)
        return false;
    const double radius = side / 2.0;
    const double dy = y + 0.5 - radius;
    const int half = static_cast<int>(std::floor(std::sqrt(std::max(0.0, radius * radius - dy * dy)) + 0.5));
    const int centre = side / 2;
    return x >= centre - half && x < centre + half + (side & 1);
}

// The radio circle: two rings lit from the top left, the well and the dot.
// A ring is the edge of what is left of the disc inside the rings before.
void DrawRadio(HDC dc, const RECT& rect, UINT state)
{
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const int left = rect.left + (rect.right - rect.left - side) / 2;
    const int top = rect.top + (rect.bottom - rect.top - side) / 2;
    const bool mask = (state & 0x000F) == DFCS_BUTTONRADIOMASK;
    const bool flat = (state & (DFCS_FLAT | DFCS_MONO)) != 0;
    const COLORREF well = GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
    const COLORREF dot = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    const int dotSide = std::max(2, side / 3);
    const int dotOffset = (side - dotSide) / 2;
    auto ring = [side](int x, int y) {
        // 0: outer ring, 1: inner ring, 2: inside.
        auto edge = [side](int px, int py, auto inside) {
            return inside(px, py) && (!inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1));
        };
        auto disc = [side](int px, int py) { return InDisc(side, px, py); };
        if (edge(x, y, disc))
            return 0;
        auto inner = [&](int px, int py) { return disc(px, py) && !edge(px, py, disc); };
        return edge(x, y, inner) ? 1 : 2;
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!InDisc(side, x, y))
                continue;   // outside the circle the background shows
            COLORREF color = well;
            const bool upperLeft = x + y < side - 1;
            const int part = ring(x, y);
            if (mask)
                color = RGB(0, 0, 0);
            else if (part == 0)
                color = GetSysColor(flat || upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            else if (part == 1 && !flat)
                color = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
            else if ((state & DFCS_CHECKED) && InDisc(dotSide, x - dotOffset, y - dotOffset))
                color = dot;
            SetPixelV(dc, left + x, top + y, color);
        }
    }
}

void DrawCheckBox(HDC dc, RECT rect, UINT state)
{
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    RECT box{rect.left + (rect.right - rect.left - side) / 2, rect.top + (rect.bottom - rect.top - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    const UINT flat = (state & DFCS_MONO) ? BF_MONO : (state & DFCS_FLAT) ? BF_FLAT : 0;
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | flat);
    const bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    FillSysColor(dc, box, grey ? COLOR_BTNFACE : COLOR_WINDOW);
    if (!(state & DFCS_CHECKED))
        return;
    const bool dim = (state & (DFCS_INACTIVE | DFCS_BUTTON3STATE)) != 0;
    DrawPicture(dc, box, CHECK_MARK, 7, GetSysColor(dim ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

void DrawPushFace(HDC dc, RECT& rect, UINT state)
{
    if (state & DFCS_MONO) {
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_MONO | BF_ADJUST | BF_MIDDLE);
    } else if (state & DFCS_FLAT) {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_FLAT | BF_ADJUST | BF_MIDDLE);
    } else if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    } else {
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST | BF_MIDDLE);
    }
    // A checked, unpressed face is dithered with the highlight colour.
    if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left + ((y + rect.left) & 1); x < rect.right; x += 2)
                SetPixelV(dc, x, y, light);
    }
}

BOOL DrawButtonPart(HDC dc, LPRECT rect, UINT state)
{
    const UINT kind = state & 0x001F;
    if (kind & DFCS_BUTTONPUSH) {
        RECT face = *rect;
        DrawPushFace(dc, face, state);
        if (state & DFCS_ADJUSTRECT)
            *rect = face;
        return TRUE;
    }
    if ((kind & ~DFCS_BUTTON3STATE) == DFCS_BUTTONCHECK) {
        DrawCheckBox(dc, *rect, state);
        return TRUE;
    }
    if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE || kind == DFCS_BUTTONRADIOMASK) {
        DrawRadio(dc, *rect, state);
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// --- Scroll parts ---

// Diagonal stripes towards the corner the grip sits in: highlight, shadow,
// shadow, face, repeated.
void DrawSizeGrip(HDC dc, const RECT& rect, bool bottomRight)
{
    FillSysColor(dc, rect, COLOR_BTNFACE);
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const int left = rect.right - side;
    const int top = rect.bottom - side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int fromCorner = (bottomRight ? side - 1 - x : x) + (side - 1 - y);
            if (fromCorner < 1 || fromCorner >= side)
                continue;
            const int phase = (fromCorner - 1) % 4;
            if (phase == 3)
                continue;
            SetPixelV(dc, (bottomRight ? left : rect.left) + x, top + y,
                      GetSysColor(phase == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        }
    }
}

BOOL DrawScrollPart(HDC dc, LPRECT rect, UINT state)
{
    const UINT kind = state & 0x00FF;
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        DrawSizeGrip(dc, *rect, kind == DFCS_SCROLLSIZEGRIP);
        return TRUE;
    }
    if (kind > DFCS_SCROLLRIGHT && kind != DFCS_SCROLLCOMBOBOX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT face = *rect;
    // A pressed arrow is flat with its glyph moved down and right.
    const bool pushed = (state & DFCS_PUSHED) != 0;
    DrawPushFace(dc, face, pushed ? (state | DFCS_FLAT) & ~DFCS_PUSHED : state);
    const UINT direction = kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : kind;
    if (state & DFCS_INACTIVE) {
        DrawArrow(dc, *rect, direction, GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        DrawArrow(dc, *rect, direction, GetSysColor(COLOR_BTNSHADOW), 0);
    } else {
        DrawArrow(dc, *rect, direction, GetSysColor(COLOR_BTNTEXT), pushed ? 1 : 0);
    }
    return TRUE;
}

// --- Caption and menu parts ---

BOOL DrawCaptionPart(HDC dc, LPRECT rect, UINT state)
{
    const char* const* glyph = nullptr;
    int rows = 0;
    switch (state & 0x00FF) {
    case DFCS_CAPTIONCLOSE: glyph = CLOSE_CROSS; rows = 7; break;
    case DFCS_CAPTIONMIN: glyph = MINIMIZE_BAR; rows = 7; break;
    case DFCS_CAPTIONMAX: glyph = MAXIMIZE_BOX; rows = 8; break;
    case DFCS_CAPTIONRESTORE: glyph = RESTORE_BOXES; rows = 9; break;
    case DFCS_CAPTIONHELP: glyph = HELP_MARK; rows = 8; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    RECT face = *rect;
    DrawPushFace(dc, face, state & ~DFCS_CHECKED);
    DrawGlyph(dc, *rect, glyph, rows, GetSysColor(COLOR_BTNTEXT), (state & DFCS_INACTIVE) != 0,
              (state & DFCS_PUSHED) ? 1 : 0);
    return TRUE;
}

// Menu glyphs are masks: black on white, for the caller to colour.
BOOL DrawMenuPart(HDC dc, LPRECT rect, UINT state)
{
    const char* const* glyph = nullptr;
    int rows = 0;
    switch (state & 0x00FF) {
    case DFCS_MENUARROW: glyph = MENU_ARROW; rows = 7; break;
    case DFCS_MENUCHECK: glyph = CHECK_MARK; rows = 7; break;
    case DFCS_MENUBULLET: glyph = BULLET; rows = 4; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    FillSolid(dc, *rect, RGB(255, 255, 255));
    DrawPicture(dc, *rect, glyph, rows, RGB(0, 0, 0));
    return TRUE;
}

} // namespace

extern "C" {

BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Diagonal edges (BF_DIAGONAL) are not drawn by this library.
    if (flags & BF_DIAGONAL) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    tagRING outer{};
    tagRING inner{};
    EdgeRings(edge, flags, outer, inner);
    RECT inside = *rect;
    const UINT sides = flags & BF_RECT;
    if (outer.topLeft >= 0)
        DrawRing(dc, inside, outer, sides);
    if (inner.topLeft >= 0)
        DrawRing(dc, inside, inner, sides);
    if (flags & BF_MIDDLE)
        FillSysColor(dc, inside, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect)
{
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every other pixel of the outline is inverted, so a second call with
    // the same rectangle takes the dots away again.
    const RECT r = *rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    auto invert = [dc](int x, int y) {
        if (((x + y) & 1) == 0)
            PatBlt(dc, x, y, 1, 1, DSTINVERT);
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top)
            invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left)
            invert(r.right - 1, y);
    }
    return TRUE;
}

BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (type) {
    case DFC_BUTTON: return DrawButtonPart(dc, rect, state);
    case DFC_SCROLL: return DrawScrollPart(dc, rect, state);
    case DFC_CAPTION: return DrawCaptionPart(dc, rect, state);
    case DFC_MENU:
    case DFC_POPUPMENU: return DrawMenuPart(dc, rect, state);
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

} // extern "C"
