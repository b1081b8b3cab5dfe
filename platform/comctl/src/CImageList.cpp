/*
 * Stores each image as its own pixel and transparency arrays and does the drawing in software on a
 * CPixelSurface. Bitmaps come in through ReadBitmap, which turns them into plain 32-bit pixels,
 * and AddPixels then cuts the strip into images. Draw composes the result over a copy of the
 * target and sends it back in one BitBlt. A process-wide set of live lists lets a handle be
 * checked before it is used, and the bitmaps lent out by ImageBitmap are dropped whenever the
 * images change.
 */
#include "CImageList.h"

#include "CPixelSurface.h"

#include <commctrl.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace platform::comctl {

namespace {

// Guards the set behind Live(); the constructor, the destructor and FromHandle each take it around
// their access.
std::mutex g_liveMutex;
std::set<const CImageList*>& Live()
{
    static std::set<const CImageList*> live;
    return live;
}

constexpr uint32_t WHITE = 0x00FFFFFF;

// 0x00BBGGRR to the strip's 0x00RRGGBB and back.
uint32_t FromColorRef(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// Mixes each colour channel by a share out of 256. With a share of 128, channel values 0 and 255
// give 255 * 128 >> 8 = 127.
uint32_t Blend(uint32_t pixel, uint32_t over, int overShare256)
{
    auto channel = [&](int shift) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((over >> shift) & 0xFF);
        return static_cast<uint32_t>((a * (256 - overShare256) + b * overShare256) >> 8) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

CImageList::CImageList(int cx, int cy, UINT flags, int grow)
    : m_nWidth(cx), m_nHeight(cy), m_bMask((flags & ILC_MASK) != 0), m_nGrow(grow)
{
    std::lock_guard lock(g_liveMutex);
    Live().insert(this);
}

CImageList::~CImageList()
{
    DropBitmaps();
    std::lock_guard lock(g_liveMutex);
    Live().erase(this);
}

// The handle is only compared with the live pointers and not dereferenced, so a stale or foreign
// value gives null.
CImageList* CImageList::FromHandle(HIMAGELIST handle)
{
    auto* list = reinterpret_cast<CImageList*>(handle);
    std::lock_guard lock(g_liveMutex);
    return Live().count(list) ? list : nullptr;
}

void CImageList::Destroy(HIMAGELIST handle)
{
    // An unknown handle makes this a delete of null, which does nothing.
    delete FromHandle(handle);
}

COLORREF CImageList::SetBackgroundColour(COLORREF colour)
{
    // After the swap the parameter holds the previous colour, which is what the caller gets back.
    std::swap(colour, m_crBackground);
    return colour;
}

bool CImageList::SetCount(int count)
{
    if (count < 0)
        return false;
    // Growing the list appends black, opaque images of the current size; shrinking it cuts images
    // off the end.
    CImage blank;
    blank.m_aPixels.assign(static_cast<size_t>(m_nWidth * m_nHeight), 0);
    blank.m_abTransparent.assign(static_cast<size_t>(m_nWidth * m_nHeight), 0);
    m_images.resize(static_cast<size_t>(count), blank);
    DropBitmaps();
    return true;
}

void CImageList::SetSize(int cx, int cy)
{
    m_nWidth = cx;
    m_nHeight = cy;
    m_images.clear();
    DropBitmaps();
}

bool CImageList::ReadBitmap(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& pixels)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    width = info.bmWidth;
    height = std::abs(info.bmHeight);
    CPixelSurface target(width, height);
    HDC source = CreateCompatibleDC(nullptr);
    if (!target.Valid() || !source) {
        if (source)
            DeleteDC(source);
        return false;
    }
    HGDIOBJ old = SelectObject(source, bitmap);
    // A monochrome source takes the target's colours: 0 text (black), 1
    // background (white).
    SetTextColor(target.DC(), RGB(0, 0, 0));
    SetBkColor(target.DC(), RGB(255, 255, 255));
    const bool copied = old && BitBlt(target.DC(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    if (old)
        SelectObject(source, old);
    DeleteDC(source);
    if (!copied)
        return false;
    pixels.assign(target.Bits(), target.Bits() + target.Size());
    // The top byte is cleared so that pixels compare equal to WHITE and to the keys FromColorRef
    // makes, both of which have it zero.
    for (uint32_t& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return true;
}

int CImageList::AddPixels(const std::vector<uint32_t>& pixels, const std::vector<uint8_t>& transparent, int width,
                          int height)
{
    if (m_nWidth <= 0 || m_nHeight <= 0 || width < m_nWidth)
        return -1;
    const int first = Count();
    // Only whole images count: a bitmap 50 pixels wide gives three 16-pixel images and its last
    // two columns are ignored. Rows missing from a bitmap that is too low stay black and opaque.
    const int count = width / m_nWidth;
    for (int n = 0; n < count; ++n) {
        CImage image;
        image.m_aPixels.assign(static_cast<size_t>(m_nWidth * m_nHeight), 0);
        image.m_abTransparent.assign(static_cast<size_t>(m_nWidth * m_nHeight), 0);
        for (int y = 0; y < std::min(height, m_nHeight); ++y) {
            for (int x = 0; x < m_nWidth; ++x) {
                // The source row spans the whole strip, the target row one image. In a 48-pixel
                // strip of 16-pixel images, pixel (2, 3) of image 1 is read from 3 * 48 + 18 = 162
                // and stored at 3 * 16 + 2 = 50.
                const size_t from = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(n * m_nWidth + x);
                const size_t to = static_cast<size_t>(y * m_nWidth + x);
                image.m_aPixels[to] = pixels[from];
                image.m_abTransparent[to] = m_bMask && !transparent.empty() ? transparent[from] : 0;
            }
        }
        m_images.push_back(std::move(image));
    }
    DropBitmaps();
    return first;
}

int CImageList::Add(HBITMAP image, HBITMAP mask)
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!ReadBitmap(image, width, height, pixels))
        return -1;
    std::vector<uint8_t> transparent;
    if (m_bMask && mask) {
        int maskWidth = 0, maskHeight = 0;
        std::vector<uint32_t> maskPixels;
        // The mask may be larger than the image but not smaller; the loop below therefore steps
        // through each with its own width.
        if (!ReadBitmap(mask, maskWidth, maskHeight, maskPixels) || maskWidth < width || maskHeight < height)
            return -1;
        transparent.resize(pixels.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                transparent[static_cast<size_t>(y * width + x)] = maskPixels[static_cast<size_t>(y * maskWidth + x)] == WHITE;
        }
    }
    return AddPixels(pixels, transparent, width, height);
}

int CImageList::AddMasked(HBITMAP image, COLORREF maskColour)
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!ReadBitmap(image, width, height, pixels))
        return -1;
    std::vector<uint8_t> transparent(pixels.size(), 0);
    // Without ILC_MASK, or with CLR_NONE, the key is ignored and pixels of that colour stay as
    // they are.
    if (m_bMask && maskColour != CLR_NONE) {
        const uint32_t key = FromColorRef(maskColour);
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] == key) {
                transparent[i] = 1;
                pixels[i] = 0;
            }
        }
    }
    return AddPixels(pixels, transparent, width, height);
}

bool CImageList::Replace(int index, HBITMAP image, HBITMAP mask)
{
    if (index < 0 || index >= Count())
        return false;
    // A temporary list does the conversion, so a bitmap that fails leaves the old image in place.
    // If the bitmap holds several images, the first is used.
    CImageList single(m_nWidth, m_nHeight, m_bMask ? ILC_MASK : 0, 0);
    if (single.Add(image, mask) < 0)
        return false;
    m_images[static_cast<size_t>(index)] = single.m_images.front();
    DropBitmaps();
    return true;
}

bool CImageList::Remove(int index)
{
    if (index == -1) {
        m_images.clear();
        DropBitmaps();
        return true;
    }
    if (index < 0 || index >= Count())
        return false;
    m_images.erase(m_images.begin() + index);
    DropBitmaps();
    return true;
}

bool CImageList::Draw(int index, HDC dc, int x, int y, SIZE size, COLORREF background, UINT style) const
{
    if (index < 0 || index >= Count() || !dc)
        return false;
    const int width = size.cx > 0 ? std::min<int>(size.cx, m_nWidth) : m_nWidth;
    const int height = size.cy > 0 ? std::min<int>(size.cy, m_nHeight) : m_nHeight;
    CPixelSurface work(width, height);
    if (!work.Valid())
        return false;
    // What lies under the image now, so transparent pixels keep it.
    BitBlt(work.DC(), 0, 0, width, height, dc, x, y, SRCCOPY);
    const CImage& image = m_images[static_cast<size_t>(index)];
    const bool useMask = m_bMask && !(style & ILD_IMAGE);
    // CLR_DEFAULT stands for the list's own background colour. If that is CLR_NONE, as it is in a
    // new list, transparent pixels keep what the target shows.
    const COLORREF fill = background == CLR_DEFAULT ? m_crBackground : background;
    const bool seeThrough = (style & ILD_TRANSPARENT) || fill == CLR_NONE;
    // The share of the highlight colour out of 256, half or a quarter; ILD_BLEND50 wins when both
    // flags are set.
    const int blendShare = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
    const uint32_t highlight = FromColorRef(GetSysColor(COLOR_HIGHLIGHT));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The image is read with its full width per row while the surface has the clipped
            // width, so the two indices differ once `size` cuts the drawing down.
            const size_t from = static_cast<size_t>(row * m_nWidth + column);
            uint32_t& out = work.Bits()[static_cast<size_t>(row * width + column)];
            const bool transparent = useMask && image.m_abTransparent[from];
            // Draws the mask itself: white for transparent pixels, black for the others, whatever
            // the background.
            if (style & ILD_MASK) {
                out = transparent ? WHITE : 0;
                continue;
            }
            if (transparent) {
                if (!seeThrough)
                    out = FromColorRef(fill);
                continue;
            }
            out = blendShare ? Blend(image.m_aPixels[from], highlight, blendShare) : image.m_aPixels[from];
        }
    }
    return BitBlt(dc, x, y, width, height, work.DC(), 0, 0, SRCCOPY) != FALSE;
}

std::unique_ptr<CImageList> CImageList::CopyOne(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto copy = std::make_unique<CImageList>(m_nWidth, m_nHeight, m_bMask ? ILC_MASK : 0, 0);
    copy->m_images.push_back(m_images[static_cast<size_t>(index)]);
    copy->m_crBackground = m_crBackground;
    return copy;
}

HBITMAP CImageList::ImageBitmap(int index, bool mask)
{
    if (index < 0 || index >= Count())
        return nullptr;
    HBITMAP& held = mask ? m_hInfoMask : m_hInfoImage;
    // Each call deletes the bitmap handed out before for the same kind, so a caller must be done
    // with the earlier handle before asking again.
    if (held)
        DeleteObject(held);
    const CImage& image = m_images[static_cast<size_t>(index)];
    std::vector<uint32_t> pixels = image.m_aPixels;
    if (mask) {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = image.m_abTransparent[i] ? WHITE : 0;
    }
    // The mask also goes out as a 32-bit bitmap in black and white, not as a monochrome one.
    held = CreateBitmap(m_nWidth, m_nHeight, 1, 32, pixels.data());
    return held;
}

void CImageList::DropBitmaps()
{
    // Clearing the handles after deletion keeps ImageBitmap and the destructor from deleting them
    // twice.
    for (HBITMAP* held : {&m_hInfoImage, &m_hInfoMask}) {
        if (*held)
            DeleteObject(*held);
        *held = nullptr;
    }
}

} // namespace platform::comctl
