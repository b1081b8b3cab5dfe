// Where the parts of a window's non-client area lie: frame, caption, its
// icon and boxes, menu bar and scroll bars. One computation serves the
// default WM_NCCALCSIZE, WM_NCHITTEST, AdjustWindowRectEx and frame drawing.
#pragma once

#include "menus/CMenuBarLayout.h"
#include "window/CWindow.h"

namespace platform::user {

struct CNonClientLayout {
    // All in coordinates relative to the window's top-left corner.
    RECT m_rcClient{};
    RECT m_rcCaption{};       // empty without WS_CAPTION
    RECT m_rcSystemIcon{};    // empty without WS_SYSMENU
    RECT m_rcCloseBox{};
    RECT m_rcMaximizeBox{};   // empty unless a minimise or maximise box is shown
    RECT m_rcMinimizeBox{};
    RECT m_rcMenuBar{};       // as many rows as the bar's items need
    CMenuBarLayout m_menuBar; // its items, relative to m_rcMenuBar
    RECT m_rcVerticalScroll{};
    RECT m_rcHorizontalScroll{};
    int m_nFrame = 0;         // width of the frame on each side
    bool m_bThickFrame = false;

    // `menuBar` is the window's menu (nullptr for none; children have none).
    static CNonClientLayout Compute(DWORD style, DWORD exStyle, HMENU menuBar, SIZE windowSize);
    static CNonClientLayout ForWindow(const CWindow& window);

    // The thickness on each side that the frame, caption and menu take.
    static RECT Insets(DWORD style, DWORD exStyle, bool hasMenu);
    // The default WM_NCHITTEST answer for a point relative to the window.
    LRESULT HitTest(POINT point, SIZE windowSize, bool minimized) const;
};

bool PointInRect(const RECT& rect, POINT point);

} // namespace platform::user
