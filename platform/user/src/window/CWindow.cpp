/*
 * Answers questions about a window's state and place by walking up its chain of parents.
 * Rectangles are relative to the parent's client area, so a screen position is a sum of offsets
 * along the chain, worked out afresh on each call.
 */
#include "window/CWindow.h"

namespace platform::user {

bool CWindow::IsShownOnScreen() const
{
    // A window with its own WS_VISIBLE still counts as not shown when a parent is hidden or
    // destroyed.
    for (const CWindow* window = this; window && !window->IsDesktop(); window = window->m_pParent) {
        if (!(window->m_dwStyle & WS_VISIBLE) || window->m_life == EWindowLife::Destroyed)
            return false;
    }
    return true;
}

bool CWindow::IsEnabledWithAncestors() const
{
    for (const CWindow* window = this; window && !window->IsDesktop(); window = window->m_pParent) {
        if (window->m_dwStyle & WS_DISABLED)
            return false;
    }
    return true;
}

POINT CWindow::ClientOriginOnScreen() const
{
    // A client area at (4, 23) inside a parent whose client area starts at (100, 50) gives (104,
    // 73).
    POINT origin{m_rcClient.left, m_rcClient.top};
    for (const CWindow* parent = m_pParent; parent && !parent->IsDesktop(); parent = parent->m_pParent) {
        origin.x += parent->m_rcClient.left;
        origin.y += parent->m_rcClient.top;
    }
    return origin;
}

RECT CWindow::WindowRectOnScreen() const
{
    POINT origin = m_pParent ? m_pParent->ClientOriginOnScreen() : POINT{0, 0};
    if (IsDesktop())
        origin = POINT{0, 0};
    return RECT{m_rcWindow.left + origin.x, m_rcWindow.top + origin.y, m_rcWindow.right + origin.x,
                m_rcWindow.bottom + origin.y};
}

RECT CWindow::ClientRectOnScreen() const
{
    const POINT origin = ClientOriginOnScreen();
    return RECT{origin.x, origin.y, origin.x + (m_rcClient.right - m_rcClient.left),
                origin.y + (m_rcClient.bottom - m_rcClient.top)};
}

RECT CWindow::ClientRectLocal() const
{
    return RECT{0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top};
}

RECT CWindow::WindowRectLocal() const
{
    return RECT{0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
}

CWindow* CWindow::TopLevel()
{
    CWindow* window = this;
    // A window without a parent, the desktop included, returns itself.
    while (window->m_pParent && !window->m_pParent->IsDesktop())
        window = window->m_pParent;
    return window;
}

bool CWindow::IsDescendantOf(const CWindow& ancestor) const
{
    // Starts at the parent, so a window is not its own descendant. This walk does not stop before
    // the desktop, which therefore counts as an ancestor.
    for (const CWindow* window = m_pParent; window; window = window->m_pParent) {
        if (window == &ancestor)
            return true;
    }
    return false;
}

} // namespace platform::user
