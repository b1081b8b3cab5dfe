// An image list: images of one size side by side in a 32-bit strip, with a
// transparency mask per pixel when made with ILC_MASK. Drawing composes in
// software against what the target DC holds, so masks and blends work on
// any DC (memory bitmaps and windows alike).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::comctl {

class CImageList {
public:
    CImageList(int cx, int cy, UINT flags, int grow);
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // The list behind a handle, NULL for anything that is not a live list.
    static CImageList* FromHandle(HIMAGELIST handle);
    HIMAGELIST Handle() { return reinterpret_cast<HIMAGELIST>(this); }
    static void Destroy(HIMAGELIST handle);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Count() const { return static_cast<int>(m_images.size()); }
    bool HasMask() const { return m_bMask; }
    COLORREF BackgroundColour() const { return m_crBackground; }
    COLORREF SetBackgroundColour(COLORREF colour);
    bool SetCount(int count);
    void SetSize(int cx, int cy);   // drops every image

    // Adds the images of a bitmap (its width cut into images); the mask is
    // a monochrome bitmap whose set (white) pixels are transparent, or
    // none. Returns the first new index, or -1.
    int Add(HBITMAP image, HBITMAP mask);
    // Adds with the pixels of `maskColour` transparent (and black in the
    // image, as the platform leaves them).
    int AddMasked(HBITMAP image, COLORREF maskColour);
    bool Replace(int index, HBITMAP image, HBITMAP mask);
    bool Remove(int index);   // -1 removes every image

    // Draws image `index` with its top-left corner at (x, y) in the DC,
    // `size` pixels of it (0 for the whole image).
    bool Draw(int index, HDC dc, int x, int y, SIZE size, COLORREF background, UINT style) const;

    // Copies of one image's pixels (0x00RRGGBB) and transparency.
    struct CImage {
        std::vector<uint32_t> m_aPixels;
        std::vector<uint8_t> m_abTransparent;
    };
    const CImage& Image(int index) const { return m_images[static_cast<size_t>(index)]; }
    // A new list holding one image of this one (the drag image).
    std::unique_ptr<CImageList> CopyOne(int index) const;
    // A bitmap of the image (or of its mask) for ImageList_GetImageInfo;
    // the list owns it until the list changes.
    HBITMAP ImageBitmap(int index, bool mask);

private:
    // The bitmap's pixels as 0x00RRGGBB, read through GDI so every kind
    // of bitmap converts as the platform converts it.
    static bool ReadBitmap(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& pixels);
    int AddPixels(const std::vector<uint32_t>& pixels, const std::vector<uint8_t>& transparent, int width, int height);
    void DropBitmaps();

    int m_nWidth;
    int m_nHeight;
    bool m_bMask;
    int m_nGrow;
    COLORREF m_crBackground = 0xFFFFFFFF;   // CLR_NONE
    std::vector<CImage> m_images;
    HBITMAP m_hInfoImage = nullptr;
    HBITMAP m_hInfoMask = nullptr;
};

} // namespace platform::comctl
