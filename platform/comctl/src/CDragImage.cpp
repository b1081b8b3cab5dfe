/*
 * Paints a one-image copy directly onto the screen and moves it along with a drag. Begin makes the
 * copy, Enter locks a window and shows it, Move repositions it, Leave hides it and frees the lock,
 * and End drops the copy. Draw reads the covered pixels into m_aSaved before painting, and Restore
 * writes them back, so the two must alternate; m_bShown records whether a Restore is due.
 */
#include "CDragImage.h"

#include "CPixelSurface.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::comctl {

namespace {

// Copies between the screen and a pixel buffer.
bool CopyScreen(int x, int y, int width, int height, std::vector<uint32_t>& pixels, bool toScreen)
{
    CPixelSurface surface(width, height);
    HDC screen = GetDC(nullptr);
    bool done = false;
    if (surface.Valid() && screen) {
        if (toScreen) {
            std::copy_n(pixels.begin(), std::min(surface.Size(), pixels.size()), surface.Bits());
            done = BitBlt(screen, x, y, width, height, surface.DC(), 0, 0, SRCCOPY) != FALSE;
        } else {
            done = BitBlt(surface.DC(), 0, 0, width, height, screen, x, y, SRCCOPY) != FALSE;
            pixels.assign(surface.Bits(), surface.Bits() + surface.Size());
        }
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    return done;
}

} // namespace

CDragImage& CDragImage::Instance()
{
    static CDragImage drag;
    return drag;
}

bool CDragImage::Begin(const CImageList& list, int index, POINT hotspot)
{
    // A drag still running is ended first, because its Restore needs the old copy's size, which
    // the next line replaces.
    End();
    m_pList = list.CopyOne(index);
    m_ptHotspot = hotspot;
    return m_pList != nullptr;
}

void CDragImage::End()
{
    if (m_bEntered)
        Leave(m_hLock);
    m_pList.reset();
}

POINT CDragImage::ScreenOf(POINT windowPoint) const
{
    // Without a lock window the rectangle stays zero, so the point is taken as screen coordinates
    // already.
    RECT window{};
    if (m_hLock)
        GetWindowRect(m_hLock, &window);
    return POINT{window.left + windowPoint.x, window.top + windowPoint.y};
}

bool CDragImage::Enter(HWND lock, POINT windowPoint)
{
    if (!m_pList || m_bEntered)
        return false;
    if (lock && !LockWindowUpdate(lock))
        return false;   // another window holds the lock
    m_hLock = lock;
    m_bEntered = true;
    m_ptScreen = ScreenOf(windowPoint);
    return Show(true);
}

bool CDragImage::Leave(HWND lock)
{
    if (!m_bEntered || lock != m_hLock)
        return false;
    Show(false);
    if (m_hLock)
        LockWindowUpdate(nullptr);
    m_bEntered = false;
    m_hLock = nullptr;
    return true;
}

bool CDragImage::Move(POINT windowPoint)
{
    if (!m_pList || !m_bEntered)
        return false;
    const bool shown = m_bShown;
    if (shown)
        Restore();
    m_ptScreen = ScreenOf(windowPoint);
    if (shown)
        Draw();
    return true;
}

bool CDragImage::Show(bool show)
{
    if (!m_pList)
        return false;
    if (show == m_bShown)
        return true;
    if (show)
        Draw();
    else
        Restore();
    return true;
}

void CDragImage::Draw()
{
    // With the pointer at (100, 50) and a hot spot of (8, 8) the image goes to (92, 42).
    m_ptDrawn = POINT{m_ptScreen.x - m_ptHotspot.x, m_ptScreen.y - m_ptHotspot.y};
    const int width = m_pList->Width();
    const int height = m_pList->Height();
    // If the covered pixels can't be read nothing is painted and m_bShown stays false, so Restore
    // has nothing to undo.
    if (!CopyScreen(m_ptDrawn.x, m_ptDrawn.y, width, height, m_aSaved, false))
        return;
    HDC screen = GetDC(nullptr);
    m_pList->Draw(0, screen, m_ptDrawn.x, m_ptDrawn.y, SIZE{}, CLR_NONE, ILD_TRANSPARENT);
    ReleaseDC(nullptr, screen);
    m_bShown = true;
}

void CDragImage::Restore()
{
    if (!m_bShown)
        return;
    CopyScreen(m_ptDrawn.x, m_ptDrawn.y, m_pList->Width(), m_pList->Height(), m_aSaved, true);
    m_bShown = false;
}

} // namespace platform::comctl
