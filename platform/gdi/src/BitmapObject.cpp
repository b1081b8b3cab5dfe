/*
 * Allocates bitmaps and gives access to their pixels. Create checks size and depth and is the one
 * place that allocates; CreateDibSection builds on it and then sets the row layout. The pixel and
 * header functions go by that layout and depth, so callers count rows from the top whichever way
 * they lie in memory.
 */
#include "BitmapObject.h"

#include <cstring>
#include <new>

namespace platform::gdi {

namespace {
// Larger bitmaps are refused: 32767 is the platform's coordinate limit and
// 256 MB keeps a hostile size from exhausting memory.
constexpr int MAX_BITMAP_SIDE = 32767;
constexpr size_t MAX_BITMAP_BYTES = size_t(256) << 20;

int WidthBytesFor(int nWidth, int nBitsPerPixel)
{
    // A monochrome row of 17 pixels needs two 16-bit words, so 4 bytes.
    if (nBitsPerPixel == 1)
        return ((nWidth + 15) / 16) * 2;
    return nWidth * 4;
}
} // namespace

CBitmapObject::CBitmapObject(int nWidth, int nHeight, int nBitsPerPixel, int nWidthBytes)
    : CGdiObject(OBJ_BITMAP), m_nWidth(nWidth), m_nHeight(nHeight), m_nBitsPerPixel(nBitsPerPixel),
      m_nWidthBytes(nWidthBytes)
{
}

std::shared_ptr<CBitmapObject> CBitmapObject::Create(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_BITMAP_SIDE || nHeight > MAX_BITMAP_SIDE)
        return nullptr;
    if (nBitsPerPixel != 1 && nBitsPerPixel != 32)
        return nullptr;
    const int nWidthBytes = WidthBytesFor(nWidth, nBitsPerPixel);
    const size_t nBytes = static_cast<size_t>(nWidthBytes) * static_cast<size_t>(nHeight);
    // The product is taken in size_t because two sides within the limit can still exceed it; 8192
    // x 8192 at 32 bits is exactly 256 MB and passes.
    if (nBytes > MAX_BITMAP_BYTES)
        return nullptr;
    std::shared_ptr<CBitmapObject> spBitmap(new CBitmapObject(nWidth, nHeight, nBitsPerPixel, nWidthBytes));
    try {
        spBitmap->m_vecPixels.assign(nBytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return spBitmap;
}

std::shared_ptr<CBitmapObject> CBitmapObject::CreateDibSection(int nWidth, int nHeight, Layout layout)
{
    auto spBitmap = Create(nWidth, nHeight, 32);
    if (spBitmap) {
        // Changing the layout after allocation moves no data, since all pixels are still 0.
        spBitmap->m_bDibSection = TRUE;
        spBitmap->m_layout = layout;
    }
    return spBitmap;
}

DWORD CBitmapObject::GetRaw(int x, int y) const
{
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. Coordinates are not
    // checked here or in SetRaw, so callers must keep them inside the bitmap.
    if (m_nBitsPerPixel == 1)
        return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
    return PixelToColor(Row32(y)[x] & 0x00FFFFFF);
}

void CBitmapObject::SetRaw(int x, int y, DWORD dwValue)
{
    // Any non-zero value sets the bit; the other seven pixels in the byte are kept.
    if (m_nBitsPerPixel == 1) {
        BYTE& byte = Row(y)[x >> 3];
        const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        byte = dwValue ? (byte | mask) : (byte & ~mask);
        return;
    }
    Row32(y)[x] = ColorToPixel(dwValue);
}

void CBitmapObject::FillHeader(BITMAP& bitmap)
{
    bitmap.bmType = 0;
    bitmap.bmWidth = m_nWidth;
    bitmap.bmHeight = m_nHeight;
    bitmap.bmWidthBytes = m_nWidthBytes;
    bitmap.bmPlanes = 1;
    bitmap.bmBitsPixel = static_cast<WORD>(m_nBitsPerPixel);
    // Only a DIB section shows where its pixels are.
    bitmap.bmBits = m_bDibSection ? m_vecPixels.data() : nullptr;
}

void CBitmapObject::FillDibHeader(BITMAPINFOHEADER& header) const
{
    std::memset(&header, 0, sizeof(header));
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = m_nWidth;
    // In a DIB header a negative height marks top-down rows.
    header.biHeight = m_layout == Layout::TopDown ? -m_nHeight : m_nHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(m_nBitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(m_vecPixels.size());
}

} // namespace platform::gdi
