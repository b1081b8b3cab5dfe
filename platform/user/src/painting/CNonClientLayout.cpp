/*
 * Turns window styles and a size into rectangles for the parts of the window, and a point back
 * into the part it hits. Compute works from the outside in: it takes the frame from Insets, lets a
 * running top edge move down past caption and menu bar, cuts the scroll bars off what is left, and
 * keeps the rest as the client area. Absent parts stay empty rectangles, which HitTest and the
 * painter rely on.
 */
#include "painting/CNonClientLayout.h"

#include <algorithm>

namespace platform::user {

namespace {

constexpr int CAPTION_BUTTON_WIDTH = 16;
constexpr int CAPTION_BUTTON_HEIGHT = 14;

// WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Both must be set; a test for
// non-zero would give a merely bordered window a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

} // namespace

// The right and bottom edges are outside, so adjoining parts do not both claim a pixel and an
// empty rectangle contains no point.
bool PointInRect(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

RECT CNonClientLayout::Insets(DWORD style, DWORD exStyle, bool hasMenu)
{
    int frame = 0;
    // One frame kind applies, the thickest style first, while the edges below are added to it: a
    // sizing frame of 4 with a client edge of 2 gives 6 on each side.
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        frame += GetSystemMetrics(SM_CXBORDER);
    RECT insets{frame, frame, frame, frame};
    if (HasCaption(style))
        insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // Counts a single menu row, as the width that decides on wrapping is not known here. Compute
    // therefore asks for insets without a menu and adds the real height of the bar.
    if (hasMenu && !(style & WS_CHILD))
        insets.top += GetSystemMetrics(SM_CYMENU);
    return insets;
}

CNonClientLayout CNonClientLayout::Compute(DWORD style, DWORD exStyle, HMENU menuBar, SIZE windowSize)
{
    CNonClientLayout layout;
    const RECT insets = Insets(style, exStyle, false);
    layout.m_nFrame = insets.left;
    layout.m_bThickFrame = (style & WS_THICKFRAME) != 0;
    const int frame = insets.left;
    const int right = windowSize.cx - frame;
    int top = frame;
    if (HasCaption(style)) {
        // One pixel less than the metric; the row under the caption is added back when `top` moves
        // on.
        const int captionHeight = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION) - 1;
        layout.m_rcCaption = RECT{frame, top, right, top + captionHeight};
        if (style & WS_SYSMENU) {
            const int buttonTop = top + (captionHeight - CAPTION_BUTTON_HEIGHT) / 2;
            layout.m_rcSystemIcon = RECT{frame + 2, top + 1, frame + 2 + 16, top + 1 + 16};
            // Boxes are placed from the right. With `right` at 196 the close box spans 178 to 194,
            // maximise 160 to 176 and minimise 144 to 160: a gap of 2 after close, none between
            // the other two.
            layout.m_rcCloseBox = RECT{right - 2 - CAPTION_BUTTON_WIDTH, buttonTop, right - 2, buttonTop + CAPTION_BUTTON_HEIGHT};
            if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
                layout.m_rcMaximizeBox = layout.m_rcCloseBox;
                OffsetRect(&layout.m_rcMaximizeBox, -(CAPTION_BUTTON_WIDTH + 2), 0);
                layout.m_rcMinimizeBox = layout.m_rcMaximizeBox;
                OffsetRect(&layout.m_rcMinimizeBox, -CAPTION_BUTTON_WIDTH, 0);
            }
        }
        top += captionHeight + 1;
    }
    if (menuBar && !(style & WS_CHILD)) {
        layout.m_menuBar = CMenuBarLayout::Compute(menuBar, std::max(right - frame, 0));
        layout.m_rcMenuBar = RECT{frame, top, right, top + layout.m_menuBar.Height()};
        top = layout.m_rcMenuBar.bottom;
    }
    RECT client{frame, top, right, windowSize.cy - frame};
    if (style & WS_VSCROLL) {
        layout.m_rcVerticalScroll = RECT{client.right - GetSystemMetrics(SM_CXVSCROLL), client.top, client.right, client.bottom};
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (style & WS_HSCROLL) {
        // Uses the client area already narrowed by the vertical bar. That bar is then shortened in
        // turn, so the two do not overlap and the corner square belongs to neither.
        layout.m_rcHorizontalScroll = RECT{client.left, client.bottom - GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom};
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
        if (style & WS_VSCROLL)
            layout.m_rcVerticalScroll.bottom = client.bottom;
    }
    // In a window smaller than its own frame the edges would cross; the client area collapses to
    // zero size instead of a negative one.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    layout.m_rcClient = client;
    return layout;
}

CNonClientLayout CNonClientLayout::ForWindow(const CWindow& window)
{
    const RECT local = window.WindowRectLocal();
    // For a child window the platform's menu argument is a control id, so m_hMenu is not passed on
    // as a menu bar.
    return Compute(window.m_dwStyle, window.m_dwExStyle, window.IsChild() ? nullptr : window.m_hMenu,
                   SIZE{local.right, local.bottom});
}

// Tests run from specific to general: boxes and icon lie inside the caption rectangle, so testing
// the caption earlier would hide them. A minimised window is caption throughout, whatever the
// rectangles say.
LRESULT CNonClientLayout::HitTest(POINT point, SIZE windowSize, bool minimized) const
{
    if (point.x < 0 || point.y < 0 || point.x >= windowSize.cx || point.y >= windowSize.cy)
        return HTNOWHERE;
    if (minimized)
        return HTCAPTION;
    if (PointInRect(m_rcClient, point))
        return HTCLIENT;
    if (PointInRect(m_rcCloseBox, point))
        return HTCLOSE;
    if (PointInRect(m_rcMaximizeBox, point))
        return HTMAXBUTTON;
    if (PointInRect(m_rcMinimizeBox, point))
        return HTMINBUTTON;
    if (PointInRect(m_rcSystemIcon, point))
        return HTSYSMENU;
    if (PointInRect(m_rcCaption, point))
        return HTCAPTION;
    if (PointInRect(m_rcMenuBar, point))
        return HTMENU;
    if (PointInRect(m_rcVerticalScroll, point))
        return HTVSCROLL;
    if (PointInRect(m_rcHorizontalScroll, point))
        return HTHSCROLL;
    if (m_bThickFrame) {
        // Corners reach a caption's height along each edge, as on the platform.
        const int corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = point.x < m_nFrame;
        const bool right = point.x >= windowSize.cx - m_nFrame;
        const bool top = point.y < m_nFrame;
        const bool bottom = point.y >= windowSize.cy - m_nFrame;
        const bool nearLeft = point.x < corner;
        const bool nearRight = point.x >= windowSize.cx - corner;
        const bool nearTop = point.y < corner;
        const bool nearBottom = point.y >= windowSize.cy - corner;
        // Corners come before plain edges, because a corner point is also on an edge. With a frame
        // of 4 and a caption height of 19, (10, 2) is HTTOPLEFT while (30, 2) is HTTOP.
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // Reached on frames without WS_THICKFRAME, which thus offer no sizing, and on points that no
    // part claims.
    return HTBORDER;
}

} // namespace platform::user
