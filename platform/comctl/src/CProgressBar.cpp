/*
 * Keeps a range, a position and a step for one window and draws the window from them. OnMessage
 * changes these fields on PBM_ messages and passes position changes through SetPosition, which
 * clamps them to the range and invalidates the window. The drawing happens later, at WM_PAINT,
 * when Paint turns the position into a pixel length with FilledLength. A range change must store
 * both limits before it calls SetPosition, so that the old position is clamped to the new range.
 */
#include "CProgressBar.h"

#include <platform/classic_look.h>
#include "ControlClasses.h"
#include "ControlWindow.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::comctl {

bool RegisterProgressBar()
{
    return RegisterControlClass(PROGRESS_CLASSA, ControlProc<CProgressBar>, CS_HREDRAW | CS_VREDRAW, COLOR_BTNFACE);
}

int CProgressBar::FilledLength(int low, int high, int position, int extent)
{
    if (high <= low || extent <= 0)
        return 0;
    // The subtraction and the product are 64-bit, since a wide range times the extent would
    // overflow an int. With range 0 to 100, position 50 and extent 193, 50 * 193 / 100 gives 96,
    // rounded down; a position at high gives the whole extent.
    const long long done = std::clamp(position, low, high) - static_cast<long long>(low);
    return static_cast<int>(done * extent / (static_cast<long long>(high) - low));
}

int CProgressBar::SetPosition(int position)
{
    const int previous = m_nPosition;
    // An upper limit below the lower one is raised to it, because std::clamp needs ordered bounds;
    // such a range pins the position to m_nLow.
    m_nPosition = std::clamp(position, m_nLow, std::max(m_nLow, m_nHigh));
    if (m_nPosition != previous)
        InvalidateRect(m_hWnd, nullptr, TRUE);
    return previous;
}

LRESULT CProgressBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE: {
        const LRESULT previous = MAKELONG(static_cast<WORD>(m_nLow), static_cast<WORD>(m_nHigh));
        m_nLow = LOWORD(lParam);
        m_nHigh = HIWORD(lParam);
        SetPosition(m_nPosition);
        // The same position fills a different length in a new range, so the window is redrawn even
        // if SetPosition changed nothing.
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return previous;
    }
    case PBM_SETRANGE32: {
        const LRESULT previous = MAKELONG(static_cast<WORD>(m_nLow), static_cast<WORD>(m_nHigh));
        m_nLow = static_cast<int>(wParam);
        m_nHigh = static_cast<int>(lParam);
        SetPosition(m_nPosition);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return previous;
    }
    case PBM_GETRANGE:
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = m_nLow;
            range->iHigh = m_nHigh;
        }
        return wParam ? m_nLow : m_nHigh;
    case PBM_SETPOS:
        return SetPosition(static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPosition(m_nPosition + static_cast<int>(wParam));
    case PBM_GETPOS:
        return m_nPosition;
    case PBM_SETSTEP: {
        const int previous = m_nStep;
        m_nStep = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        int next = m_nPosition + m_nStep;
        // From 95 with a step of 10 in 0 to 100, next is 105 and wraps to 5; landing exactly on
        // 100 stays there. Going below the low end leaves a remainder of zero or less, which
        // SetPosition clamps to m_nLow.
        if (m_nHigh > m_nLow && (next > m_nHigh || next < m_nLow))
            next = m_nLow + (next - m_nLow) % (m_nHigh - m_nLow);
        return SetPosition(next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
        COLORREF& target = message == PBM_SETBARCOLOR ? m_crBar : m_crBackground;
        const COLORREF previous = target;
        target = static_cast<COLORREF>(lParam);
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return previous;
    }
    case WM_ERASEBKGND:
        // Paint fills the background itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
        return PaintMessage(m_hWnd, wParam, [this](HDC dc) { Paint(dc); });
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CProgressBar::Paint(HDC dc) const
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const COLORREF bar = m_crBar == CLR_DEFAULT_VALUE ? GetSysColor(COLOR_HIGHLIGHT) : m_crBar;
    const COLORREF background = m_crBackground == CLR_DEFAULT_VALUE ? GetSysColor(COLOR_BTNFACE) : m_crBackground;
    RECT inner = look::Edge(dc, client, look::EEdge::SunkenThin);
    look::FillSolid(dc, inner, background);
    InflateRect(&inner, -1, -1);
    const bool vertical = (GetWindowLongA(m_hWnd, GWL_STYLE) & PBS_VERTICAL) != 0;
    const int extent = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    const int filled = FilledLength(m_nLow, m_nHigh, m_nPosition, extent);
    if (filled <= 0)
        return;
    RECT done = inner;
    if (vertical)
        done.top = inner.bottom - filled;
    else
        done.right = inner.left + filled;
    if (GetWindowLongA(m_hWnd, GWL_STYLE) & PBS_SMOOTH) {
        look::FillSolid(dc, done, bar);
        return;
    }
    // Blocks two thirds as long as the bar is thick, one pixel apart; the
    // last block is cut where the filled part ends.
    const int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const int block = std::max(2, thickness * 2 / 3);
    // At thickness 15 a block is 10 long; with 25 filled, pieces start at 0, 11 and 22, and the
    // last is 3 long.
    for (int at = 0; at < filled; at += block + 1) {
        const int size = std::min(block, filled - at);
        RECT piece = done;
        if (vertical) {
            piece.bottom = inner.bottom - at;
            piece.top = piece.bottom - size;
        } else {
            piece.left = inner.left + at;
            piece.right = piece.left + size;
        }
        look::FillSolid(dc, piece, bar);
    }
}

} // namespace platform::comctl
