// A bitmap: 32-bit colour (B, G, R, unused) or 1-bit monochrome pixels.
#pragma once

#include "GdiObject.h"

#include <wingdi.h>

#include <memory>
#include <vector>

namespace platform::gdi {

class CBitmapObject : public CGdiObject {
public:
    enum class Layout { TopDown, BottomUp };

    // A device bitmap of 1 or 32 bits per pixel, all pixels 0. Returns
    // nullptr for other depths or sizes that do not fit in memory.
    static std::shared_ptr<CBitmapObject> Create(int nWidth, int nHeight, int nBitsPerPixel);
    // A 32-bit DIB section; bottom-up keeps the last row first in memory as
    // the platform does for a positive height.
    static std::shared_ptr<CBitmapObject> CreateDibSection(int nWidth, int nHeight, Layout layout);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int BitsPerPixel() const { return m_nBitsPerPixel; }
    BOOL IsMonochrome() const { return m_nBitsPerPixel == 1; }
    BOOL IsDibSection() const { return m_bDibSection; }
    Layout RowLayout() const { return m_layout; }
    // Bytes of one row as the platform reports them (bmWidthBytes): 32-bit
    // rows are 4 bytes a pixel, monochrome rows are padded to 16 bits.
    int WidthBytes() const { return m_nWidthBytes; }

    BYTE* Row(int y) { return m_vecPixels.data() + RowOffset(y); }
    const BYTE* Row(int y) const { return m_vecPixels.data() + RowOffset(y); }
    DWORD* Row32(int y) { return reinterpret_cast<DWORD*>(Row(y)); }
    const DWORD* Row32(int y) const { return reinterpret_cast<const DWORD*>(Row(y)); }
    BYTE* Memory() { return m_vecPixels.data(); }
    size_t MemorySize() const { return m_vecPixels.size(); }

    // Pixel as COLORREF for colour bitmaps, 0 or 1 for monochrome ones.
    DWORD GetRaw(int x, int y) const;
    void SetRaw(int x, int y, DWORD dwValue);

    void FillHeader(BITMAP& bitmap);
    void FillDibHeader(BITMAPINFOHEADER& header) const;

    // The DC the bitmap is selected into; a bitmap is in one DC at a time.
    HDC OwnerDC() const { return m_hOwnerDC; }
    void SetOwnerDC(HDC hdc) { m_hOwnerDC = hdc; }

private:
    CBitmapObject(int nWidth, int nHeight, int nBitsPerPixel, int nWidthBytes);
    size_t RowOffset(int y) const
    {
        const int nRow = m_layout == Layout::TopDown ? y : m_nHeight - 1 - y;
        return static_cast<size_t>(nRow) * static_cast<size_t>(m_nWidthBytes);
    }

    int m_nWidth;
    int m_nHeight;
    int m_nBitsPerPixel;
    int m_nWidthBytes;
    BOOL m_bDibSection = FALSE;
    Layout m_layout = Layout::TopDown;
    HDC m_hOwnerDC = nullptr;
    std::vector<BYTE> m_vecPixels;
};

// COLORREF and the 32-bit pixel differ in byte order: 0x00BBGGRR against
// bytes B, G, R in memory (0x00RRGGBB as a number).
inline DWORD ColorToPixel(COLORREF cr)
{
    return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}
inline COLORREF PixelToColor(DWORD dwPixel)
{
    return ((dwPixel & 0xFF) << 16) | (dwPixel & 0xFF00) | ((dwPixel >> 16) & 0xFF);
}

} // namespace platform::gdi
