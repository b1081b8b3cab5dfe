/*
 * Owns the screen's pixels as a 32-bit DIB section and collects the area that has changed. The
 * bitmap is made on first use through Bitmap or Pixels, and Resize replaces it. AddDamage and
 * TakeDamage share one rectangle under a mutex, so they may run on different threads.
 */
#include "CScreenSurface.h"

#include "CPaintScheduler.h"
#include "CWindowManager.h"

#include <algorithm>

namespace platform::user {

CScreenSurface& CScreenSurface::Instance()
{
    static CScreenSurface surface;
    return surface;
}

void CScreenSurface::Create()
{
    m_size = CWindowManager::Instance().ScreenSize();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_size.cx;
    info.bmiHeader.biHeight = -m_size.cy;   // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_pPixels = static_cast<uint32_t*>(bits);
    // A new frame buffer is blank: everything on it needs painting.
    CPaintScheduler::Instance().InvalidateScreenArea(RECT{0, 0, m_size.cx, m_size.cy});
    AddDamage(RECT{0, 0, m_size.cx, m_size.cy});
}

HBITMAP CScreenSurface::Bitmap()
{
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
    // The new size must be stored first, because Create reads it back from the window manager.
    // Handles and pixel pointers obtained earlier are invalid after this.
    CWindowManager::Instance().SetScreenSize(size);
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pPixels = nullptr;
    Create();
}

void CScreenSurface::AddDamage(const RECT& rect)
{
    RECT clipped{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, m_size.cx),
                 std::min<LONG>(rect.bottom, m_size.cy)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;
    std::lock_guard lock(m_damageMutex);
    if (IsRectEmpty(&m_rcDamage))
        m_rcDamage = clipped;
    else
        UnionRect(&m_rcDamage, &m_rcDamage, &clipped);
}

RECT CScreenSurface::TakeDamage()
{
    std::lock_guard lock(m_damageMutex);
    // Reading and clearing under one lock means that damage added meanwhile is kept for the next
    // call.
    const RECT damage = m_rcDamage;
    m_rcDamage = RECT{};
    return damage;
}

} // namespace platform::user
