// The desktop's frame buffer: one 32-bit top-down DIB section the size of
// the screen, which every window paints into through surface DCs, and the
// area changed since a presenter last looked.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>

namespace platform::user {

class CScreenSurface {
public:
    static CScreenSurface& Instance();

    HBITMAP Bitmap();
    const uint32_t* Pixels();    // rows top-down, SIZE.cx pixels per row
    SIZE Size() const { return m_size; }
    // Makes a new frame buffer of another size (display mode change).
    void Resize(SIZE size);
    // For a presenter's thread: copies `area` into `target`, a buffer of
    // `targetSize` laid out as the screen; false when the screen is no
    // longer that size. Safe while the GUI thread changes the mode.
    bool CopyOut(const RECT& area, uint32_t* target, SIZE targetSize);
    int BitsPerPixel() const { return m_nBitsPerPixel; }
    void SetBitsPerPixel(int bitsPerPixel) { m_nBitsPerPixel = bitsPerPixel; }

    // Records that pixels inside `rect` (screen coordinates) changed.
    void AddDamage(const RECT& rect);
    // The changed area since the last call, and forgets it; empty when none.
    RECT TakeDamage();

private:
    CScreenSurface() = default;
    void Create();

    HBITMAP m_hBitmap = nullptr;
    uint32_t* m_pPixels = nullptr;
    SIZE m_size{};
    int m_nBitsPerPixel = 32;
    std::mutex m_bufferMutex;   // the frame buffer against its replacement
    std::mutex m_damageMutex;
    RECT m_rcDamage{};
};

// Owns a region handle.
class CRegion {
public:
    CRegion() : m_hRegion(CreateRectRgn(0, 0, 0, 0)) {}
    explicit CRegion(const RECT& rect) : m_hRegion(CreateRectRgnIndirect(&rect)) {}
    explicit CRegion(HRGN region) : m_hRegion(region) {}
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;
    ~CRegion()
    {
        if (m_hRegion)
            DeleteObject(m_hRegion);
    }
    HRGN Get() const { return m_hRegion; }
    HRGN Release()
    {
        HRGN region = m_hRegion;
        m_hRegion = nullptr;
        return region;
    }
    bool IsEmpty() const
    {
        RECT box{};
        return GetRgnBox(m_hRegion, &box) == NULLREGION;
    }

private:
    HRGN m_hRegion;
};

} // namespace platform::user
