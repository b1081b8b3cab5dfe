// A memory DC with a selected bitmap, for tests that draw and read pixels.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace gdi_test {

// Owns the DC and the bitmap, which stays selected for the canvas's whole life. Tests can
// therefore draw through DC() at once, but cannot select Bitmap() into another DC.
class CBitmapCanvas {
public:
    CBitmapCanvas(int nWidth, int nHeight, int nBitsPerPixel = 32, COLORREF crFill = RGB(255, 255, 255))
        : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        m_hdc = CreateCompatibleDC(nullptr);
        m_hBitmap = CreateBitmap(nWidth, nHeight, 1, static_cast<UINT>(nBitsPerPixel), nullptr);
        m_hOld = static_cast<HBITMAP>(SelectObject(m_hdc, m_hBitmap));
        // Must follow the selection, since FillRect paints whatever bitmap the DC holds.
        Fill(crFill);
    }
    ~CBitmapCanvas()
    {
        // The order matters: a selected bitmap cannot be deleted, so the old one goes back in
        // first.
        SelectObject(m_hdc, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hdc);
    }
    // A copy would release the same handles a second time.
    CBitmapCanvas(const CBitmapCanvas&) = delete;
    CBitmapCanvas& operator=(const CBitmapCanvas&) = delete;

    HDC DC() const { return m_hdc; }
    HBITMAP Bitmap() const { return m_hBitmap; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    void Fill(COLORREF cr)
    {
        HBRUSH hBrush = CreateSolidBrush(cr);
        // FillRect leaves out the right and bottom edges, so the plain width and height cover the
        // whole bitmap.
        RECT rc{0, 0, m_nWidth, m_nHeight};
        FillRect(m_hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_hdc, x, y); }

    // One character per pixel: '#' where the pixel has `crInk`, '.' elsewhere;
    // rows separated by '|'. Makes shape tests readable.
    std::string Picture(COLORREF crInk, int nLeft = 0, int nTop = 0, int nRight = -1, int nBottom = -1) const
    {
        // A negative bound stands for the canvas edge; right and bottom are excluded.
        if (nRight < 0)
            nRight = m_nWidth;
        if (nBottom < 0)
            nBottom = m_nHeight;
        std::string picture;
        for (int y = nTop; y < nBottom; ++y) {
            if (y != nTop)
                picture += '|';
            for (int x = nLeft; x < nRight; ++x)
                picture += At(x, y) == crInk ? '#' : '.';
        }
        return picture;
    }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hdc;
    HBITMAP m_hBitmap;
    HBITMAP m_hOld;
};

} // namespace gdi_test
