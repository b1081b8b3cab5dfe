/*
 * Keeps one 32-bit pixel buffer for the whole screen and one rectangle bounding what changed in
 * it. The buffer is made on first use by Bitmap or Pixels, and Resize replaces it. Painting
 * reports changes through AddDamage; a presenter collects them with TakeDamage and fetches the
 * pixels with CopyOut. The buffer and the damage have separate locks, so recording damage never
 * waits for a copy.
 */
#include "painting/CScreenSurface.h"

#include "shell/CDesktopNotifier.h"
#include "painting/CPaintScheduler.h"
#include "window/CWindowManager.h"

#include <algorithm>

namespace platform::user {

CScreenSurface& CScreenSurface::Instance()
{
    static CScreenSurface surface;
    return surface;
}

void CScreenSurface::Create()
{
    const SIZE size = CWindowManager::Instance().ScreenSize();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;   // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    {
        // Size, bitmap and pixel pointer change under one lock, so CopyOut never pairs a new size
        // with old pixels. They must be set before the calls below, because AddDamage clips to
        // m_size.
        std::lock_guard lock(m_bufferMutex);
        m_size = size;
        m_hBitmap = bitmap;
        m_pPixels = static_cast<uint32_t*>(bits);
    }
    // A new frame buffer is blank: everything on it needs painting.
    CPaintScheduler::Instance().InvalidateScreenArea(RECT{0, 0, m_size.cx, m_size.cy});
    AddDamage(RECT{0, 0, m_size.cx, m_size.cy});
}

HBITMAP CScreenSurface::Bitmap()
{
    // A failed creation leaves the handle null, so the next call tries again.
    if (!m_hBitmap)
        Create();
    return m_hBitmap;
}

const uint32_t* CScreenSurface::Pixels()
{
    Bitmap();
    return m_pPixels;
}

void CScreenSurface::Resize(SIZE size)
{
    // Must come before Create, which reads the screen size back from the window manager.
    CWindowManager::Instance().SetScreenSize(size);
    {
        // A presenter may be copying from the old buffer right now.
        std::lock_guard lock(m_bufferMutex);
        if (m_hBitmap)
            DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        m_pPixels = nullptr;
    }
    Create();
    CDesktopNotifier::Instance().Notify();
}

bool CScreenSurface::CopyOut(const RECT& area, uint32_t* target, SIZE targetSize)
{
    std::lock_guard lock(m_bufferMutex);
    if (!m_pPixels)
        return false;
    if (m_size.cx != targetSize.cx || m_size.cy != targetSize.cy)
        return false;
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, m_size.cx),
                       std::min<LONG>(area.bottom, m_size.cy)};
    for (LONG y = clipped.top; y < clipped.bottom; ++y) {
        // Both buffers have the same width, so one offset serves both: at width 800, left 10 and
        // row 2 it is 1610.
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(m_size.cx) + static_cast<size_t>(clipped.left);
        std::copy_n(m_pPixels + offset, std::max<LONG>(clipped.right - clipped.left, 0), target + offset);
    }
    return true;
}

void CScreenSurface::AddDamage(const RECT& rect)
{
    RECT clipped{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, m_size.cx),
                 std::min<LONG>(rect.bottom, m_size.cy)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;
    {
        std::lock_guard lock(m_damageMutex);
        // Only one bounding box is kept: (0,0,10,10) and (90,90,100,100) become (0,0,100,100).
        if (IsRectEmpty(&m_rcDamage))
            m_rcDamage = clipped;
        else
            UnionRect(&m_rcDamage, &m_rcDamage, &clipped);
    }
    CDesktopNotifier::Instance().Notify();
}

RECT CScreenSurface::TakeDamage()
{
    std::lock_guard lock(m_damageMutex);
    // Reading and clearing under one lock keeps damage added meanwhile from being lost.
    const RECT damage = m_rcDamage;
    m_rcDamage = RECT{};
    return damage;
}

} // namespace platform::user
