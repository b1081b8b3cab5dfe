// A top-down 32-bit DIB section selected into its own memory DC: the
// scratch surface image lists compose in and drags save the screen into.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace platform::comctl {

// The constructor reports no failure itself, so callers check Valid() before they use DC() or
// Bits(). The surface owns both the bitmap and the DC, and copying is deleted because a second
// owner would free them twice.
class CPixelSurface {
public:
    CPixelSurface(int width, int height) : m_nWidth(width), m_nHeight(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from the top down, so the pixel at x, y is Bits()[y
        // * width + x]; rows of 32-bit pixels need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pBits = static_cast<uint32_t*>(bits);
        m_hDC = CreateCompatibleDC(nullptr);
        if (m_hDC && m_hBitmap)
            m_hOld = SelectObject(m_hDC, m_hBitmap);
    }
    ~CPixelSurface()
    {
        // The old bitmap goes back first, because a bitmap still selected into a DC cannot be
        // deleted.
        if (m_hDC) {
            if (m_hOld)
                SelectObject(m_hDC, m_hOld);
            DeleteDC(m_hDC);
        }
        if (m_hBitmap)
            DeleteObject(m_hBitmap);
    }
    CPixelSurface(const CPixelSurface&) = delete;
    CPixelSurface& operator=(const CPixelSurface&) = delete;

    bool Valid() const { return m_pBits && m_hDC && m_hOld; }
    HDC DC() const { return m_hDC; }
    uint32_t* Bits() const { return m_pBits; }
    // Counted in pixels, not bytes: 16 by 16 gives 256.
    size_t Size() const { return static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight); }

private:
    int m_nWidth;
    int m_nHeight;
    HBITMAP m_hBitmap = nullptr;
    uint32_t* m_pBits = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

} // namespace platform::comctl
