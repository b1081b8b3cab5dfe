/*
 * Draws a window's frame from the outside in, using the rectangles that CNonClientLayout computes.
 * Paint shrinks one running rectangle with each bevel, moves its top below the caption and the
 * menu bar once they are drawn, and hands the scroll bars to PaintFrameScrollBars at the end. An
 * empty layout rectangle means that the part is absent and is skipped. Shapes are built from solid
 * fills in system colours, in window-relative coordinates, so the DC's origin must be the window's
 * corner.
 */
#include "painting/CFramePainter.h"

#include "resources/CIconTable.h"
#include "menus/CMenuTracker.h"
#include "painting/LabelText.h"
#include "window/FrameScrollBars.h"

namespace platform::user {

// The brush lives for this one fill and is deleted at once, so callers have no GDI object to
// manage.
void CFramePainter::FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The bottom and right lines are drawn last and therefore own the two corners shared with the top
// and left lines. Because `rect` shrinks, calls can be nested: (0,0,10,10) comes back as
// (1,1,9,9). A rectangle without width or height is neither drawn nor shrunk.
void CFramePainter::DrawBevel(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    InflateRect(&rect, -1, -1);
}

void CFramePainter::DrawCaptionBox(HDC dc, const RECT& box, int hit, bool maximized, bool enabled, bool pressed)
{
    // The bevels shrink this copy; `box` stays whole because the glyph is centred on it. Two
    // bevels take two pixels per side, leaving a 12 by 10 face in a 16 by 14 box.
    RECT face = box;
    if (pressed) {
        // Held down: sunken, and the glyph one pixel down and right.
        DrawBevel(dc, face, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawBevel(dc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        DrawBevel(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        DrawBevel(dc, face, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
    const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // A box from x 178 to 194 has its centre at 186, or 187 while pressed.
    const int cx = (box.left + box.right) / 2 + (pressed ? 1 : 0);
    const int cy = (box.top + box.bottom) / 2 + (pressed ? 1 : 0);
    switch (hit) {
    case HTCLOSE:
        // A cross two pixels thick.
        for (int i = -3; i <= 3; ++i) {
            // One row of both strokes, mirrored about the centre. With cx = 186, row -3 fills
            // pixels 182-183 and 188-189; in row 0 the strokes coincide.
            FillSolid(dc, RECT{cx + i - 1, cy + i, cx + i + 1, cy + i + 1}, ink);
            FillSolid(dc, RECT{cx - i - 1, cy + i, cx - i + 1, cy + i + 1}, ink);
        }
        break;
    case HTMINBUTTON:
        FillSolid(dc, RECT{cx - 4, cy + 2, cx + 2, cy + 4}, ink);
        break;
    case HTMAXBUTTON:
        if (maximized) {
            // The restore glyph is two overlapping windows. The back one gets just its top and
            // right lines, since the front one, drawn afterwards, covers the rest.
            RECT back{cx - 2, cy - 5, cx + 5, cy + 1};
            FillSolid(dc, RECT{back.left, back.top, back.right, back.top + 2}, ink);
            FillSolid(dc, RECT{back.right - 1, back.top, back.right, back.bottom}, ink);
            RECT front{cx - 5, cy - 2, cx + 2, cy + 4};
            FillSolid(dc, front, ink);
            InflateRect(&front, -1, -1);
            // Lowering the top of the hollow by one more pixel leaves a line two pixels thick
            // there, the glyph's title bar, against one pixel on the other sides.
            front.top += 1;
            FillSolid(dc, front, GetSysColor(COLOR_BTNFACE));
        } else {
            RECT frame{cx - 5, cy - 5, cx + 4, cy + 4};
            // Filled solid, then hollowed: of the 9 by 9 square an area 7 wide and 6 high is
            // cleared.
            FillSolid(dc, frame, ink);
            InflateRect(&frame, -1, -1);
            frame.top += 1;
            FillSolid(dc, frame, GetSysColor(COLOR_BTNFACE));
        }
        break;
    default:
        break;
    }
}

// Paints the background first, then icon and boxes, which narrow the span from textLeft to
// textRight, and the title last in what remains.
void CFramePainter::PaintCaption(const CWindow& window, const CNonClientLayout& layout, HDC dc)
{
    const RECT& caption = layout.m_rcCaption;
    const bool active = window.m_bActiveFrame;
    const COLORREF left = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF right = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // The caption fades from its colour on the left to the gradient colour.
    // Neighbouring columns mostly share a colour: each run of equal columns
    // is one fill.
    const int width = std::max<LONG>(caption.right - caption.left, 1);
    auto columnColor = [&](int x) {
        // Integer interpolation per colour component: from 0 to 200 over a width of 100, column 25
        // gets 50 and the last column, 99, gets 198, just short of the end colour.
        const int t = x - caption.left;
        return RGB(GetRValue(left) + (GetRValue(right) - GetRValue(left)) * t / width,
                   GetGValue(left) + (GetGValue(right) - GetGValue(left)) * t / width,
                   GetBValue(left) + (GetBValue(right) - GetBValue(left)) * t / width);
    };
    for (int x = caption.left; x < caption.right;) {
        const COLORREF color = columnColor(x);
        int end = x + 1;
        while (end < caption.right && columnColor(end) == color)
            ++end;
        FillSolid(dc, RECT{x, caption.top, end, caption.bottom}, color);
        x = end;
    }
    // Fills the single row under the caption, which the layout reserves but leaves out of
    // m_rcCaption.
    FillSolid(dc, RECT{caption.left, caption.bottom, caption.right, caption.bottom + 1}, GetSysColor(COLOR_BTNFACE));

    int textLeft = caption.left + 3;
    if (!IsRectEmpty(&layout.m_rcSystemIcon)) {
        // The window's own icons come before those of its class, and at both levels the small one
        // before the big one. Without an icon the space stays reserved, so the title does not
        // shift.
        HICON icon = window.m_hIconSmall ? window.m_hIconSmall : window.m_hIconBig;
        if (!icon && window.m_pClass)
            icon = window.m_pClass->m_hIconSmall ? window.m_pClass->m_hIconSmall : window.m_pClass->m_hIcon;
        if (icon)
            CIconTable::Instance().Draw(dc, icon, layout.m_rcSystemIcon.left, layout.m_rcSystemIcon.top, 16, 16);
        textLeft = layout.m_rcSystemIcon.right + 3;
    }
    int textRight = caption.right - 2;
    if (!IsRectEmpty(&layout.m_rcCloseBox)) {
        DrawCaptionBox(dc, layout.m_rcCloseBox, HTCLOSE, false, true, window.m_nPressedCaptionBox == HTCLOSE);
        textRight = layout.m_rcCloseBox.left - 2;
    }
    if (!IsRectEmpty(&layout.m_rcMaximizeBox)) {
        // The layout places both boxes if either style is present, so one test serves for the
        // pair; the box whose style is missing is drawn greyed.
        DrawCaptionBox(dc, layout.m_rcMaximizeBox, HTMAXBUTTON, (window.m_dwStyle & WS_MAXIMIZE) != 0,
                       (window.m_dwStyle & WS_MAXIMIZEBOX) != 0, window.m_nPressedCaptionBox == HTMAXBUTTON);
        DrawCaptionBox(dc, layout.m_rcMinimizeBox, HTMINBUTTON, false, (window.m_dwStyle & WS_MINIMIZEBOX) != 0,
                       window.m_nPressedCaptionBox == HTMINBUTTON);
        textRight = layout.m_rcMinimizeBox.left - 2;
    }
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    const RECT textRect{textLeft, caption.top, textRight, caption.bottom};
    const COLORREF ink = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    DrawLabel(dc, window.m_strText, textRect, ink);
    // Caption text is bold: drawn a second time one pixel to the right.
    RECT bold = textRect;
    OffsetRect(&bold, 1, 0);
    DrawLabel(dc, window.m_strText, bold, ink);
    SelectObject(dc, oldFont);
}

void CFramePainter::PaintMenuBar(const CWindow& window, const CNonClientLayout& layout, HDC dc)
{
    const RECT& bar = layout.m_rcMenuBar;
    // The bar is filled before the menu is looked up, so a menu that cannot be found still leaves
    // a clean strip.
    FillSolid(dc, bar, GetSysColor(COLOR_MENU));
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(window.m_hMenu);
    if (!menu)
        return;
    const int hot = CMenuTracker::HotBarItem(window.m_hWnd);
    HGDIOBJ oldFont = SelectObject(dc, SystemTextFont());
    // Items and their boxes are separate lists; the shorter one bounds the loop so that neither is
    // read past its end.
    const size_t count = std::min(menu->m_items.size(), layout.m_menuBar.m_items.size());
    for (size_t i = 0; i < count; ++i) {
        const CMenuItem& item = menu->m_items[i];
        RECT box = layout.m_menuBar.m_items[i];
        if (item.IsSeparator() || IsRectEmpty(&box))
            continue;
        // Item boxes are relative to the bar; this moves them into window coordinates. The right
        // side is then cut at the bar's edge.
        OffsetRect(&box, bar.left, bar.top);
        box.right = std::min(box.right, bar.right);
        const bool highlighted = static_cast<int>(i) == hot;
        if (highlighted)
            FillSolid(dc, box, GetSysColor(COLOR_HIGHLIGHT));
        const bool enabled = !(item.m_nState & (MF_GRAYED | MF_DISABLED));
        // Disabled is tested first: a greyed item keeps its grey text even when it is highlighted.
        const COLORREF ink = !enabled ? GetSysColor(COLOR_GRAYTEXT)
            : highlighted             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : GetSysColor(COLOR_MENUTEXT);
        const SIZE text = MeasureLabel(dc, item.m_strText);
        const RECT textRect{box.left + (box.right - box.left - text.cx) / 2, box.top, box.right, box.bottom};
        DrawLabel(dc, item.m_strText.substr(0, item.m_strText.find('\t')), textRect, ink);
    }
    SelectObject(dc, oldFont);
}

void CFramePainter::Paint(const CWindow& window, HDC dc)
{
    const CNonClientLayout layout = CNonClientLayout::ForWindow(window);
    RECT rect = window.WindowRectLocal();
    const DWORD style = window.m_dwStyle;
    const DWORD exStyle = window.m_dwExStyle;
    const bool raised = (style & (WS_THICKFRAME | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME);
    if (raised) {
        DrawBevel(dc, rect, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        DrawBevel(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // Two pixels are already drawn, and client and static edges come later, so just the
        // remainder is filled with face colour. A frame of 6 that includes a client edge of 2
        // leaves 6 - 2 - 2 = 2 rings.
        const int rest = layout.m_nFrame - 2 - ((exStyle & WS_EX_CLIENTEDGE) ? 2 : 0)
            - ((exStyle & WS_EX_STATICEDGE) ? 1 : 0);
        for (int i = 0; i < rest; ++i)
            DrawBevel(dc, rect, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    } else if (style & WS_BORDER) {
        DrawBevel(dc, rect, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    }
    if (!IsRectEmpty(&layout.m_rcCaption)) {
        PaintCaption(window, layout, dc);
        // The extra pixel steps over the row that PaintCaption fills under the caption.
        rect.top = layout.m_rcCaption.bottom + 1;
    }
    if (!IsRectEmpty(&layout.m_rcMenuBar)) {
        PaintMenuBar(window, layout, dc);
        rect.top = layout.m_rcMenuBar.bottom;
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        DrawBevel(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawBevel(dc, rect, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    if (exStyle & WS_EX_STATICEDGE)
        DrawBevel(dc, rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    PaintFrameScrollBars(window, layout, dc);
}

} // namespace platform::user
