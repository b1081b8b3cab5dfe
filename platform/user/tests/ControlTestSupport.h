// Pixels for the standard controls' tests: a memory bitmap to draw on, and
// what the screen shows at a point of a window's client area.
#pragma once

#include "ControlTests.h"

namespace user_test {

// A 32-bit memory bitmap to draw on and read back.
class CCanvas {
public:
    CCanvas(int width, int height);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;
    HDC DC() const { return m_hDC; }
    void Fill(COLORREF color);
    COLORREF At(int x, int y) const { return GetPixel(m_hDC, x, y); }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

COLORREF ClientPixel(HWND window, int x, int y);

} // namespace user_test
