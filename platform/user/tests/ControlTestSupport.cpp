/*
 * Ties a memory DC to a 32-bit bitmap for a canvas's lifetime, and converts client points to
 * screen points for pixel reads.
 */
#include "ControlTestSupport.h"

namespace user_test {

CCanvas::CCanvas(int width, int height) : m_nWidth(width), m_nHeight(height)
{
    m_hDC = CreateCompatibleDC(nullptr);
    m_hBitmap = CreateBitmap(width, height, 1, 32, nullptr);
    m_hOld = SelectObject(m_hDC, m_hBitmap);
}

CCanvas::~CCanvas()
{
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(m_hDC, m_hOld);
    DeleteObject(m_hBitmap);
    DeleteDC(m_hDC);
}

void CCanvas::Fill(COLORREF color)
{
    RECT all{0, 0, m_nWidth, m_nHeight};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(m_hDC, &all, brush);
    DeleteObject(brush);
}

COLORREF ClientPixel(HWND window, int x, int y)
{
    return platform::ui::PixelAt(platform::ui::ClientToScreenPoint(window, POINT{x, y}));
}

} // namespace user_test
