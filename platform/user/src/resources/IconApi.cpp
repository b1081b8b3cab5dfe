// Icons and cursors: loading the system's shapes, making icons from
// bitmaps, drawing and destroying them.
#include "resources/CIconTable.h"
#include "resources/ResourceDecoding.h"

using namespace platform::user;

extern "C" {

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return LoadIconResource(instance, name, false);
}

// The mask is required because the icon's size is taken from it; the colour bitmap is optional.
HICON WINAPI CreateIconIndirect(PICONINFO info)
{
    BITMAP mask{};
    if (!info || !info->hbmMask || !GetObjectA(info->hbmMask, sizeof(mask), &mask)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<CIconObject>();
    icon->m_bCursor = !info->fIcon;
    // An icon's hot spot is its centre whatever the caller passed, so a 32x32 icon gets (16, 16).
    // Only cursors use xHotspot and yHotspot.
    icon->m_ptHotspot = info->fIcon ? POINT{static_cast<LONG>(mask.bmWidth / 2), static_cast<LONG>(mask.bmHeight / 2)}
                                    : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    icon->m_size = SIZE{mask.bmWidth, mask.bmHeight};
    // The icon keeps copies; the caller still owns the bitmaps it passed.
    icon->m_hbmMask = CopyBitmapForIcon(info->hbmMask);
    icon->m_hbmColor = info->hbmColor ? CopyBitmapForIcon(info->hbmColor) : nullptr;
    return CIconTable::Instance().Add(std::move(icon));
}

// Hands out fresh copies of the bitmaps, which the caller must delete, as CopyIcon does below.
BOOL WINAPI GetIconInfo(HICON handle, PICONINFO info)
{
    // The shared_ptr keeps the object alive while its bitmaps are copied, even if the handle is
    // destroyed meanwhile.
    std::shared_ptr<CIconObject> icon = CIconTable::Instance().Find(handle);
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    info->fIcon = icon->m_bCursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(icon->m_ptHotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->m_ptHotspot.y);
    info->hbmMask = CopyBitmapForIcon(icon->m_hbmMask);
    info->hbmColor = icon->m_hbmColor ? CopyBitmapForIcon(icon->m_hbmColor) : nullptr;
    return TRUE;
}

HICON WINAPI CopyIcon(HICON handle)
{
    ICONINFO info{};
    if (!GetIconInfo(handle, &info))
        return nullptr;
    HICON copy = CreateIconIndirect(&info);
    // CreateIconIndirect made its own copies, so these intermediate ones are deleted whether or
    // not it succeeded.
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return copy;
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    return CIconTable::Instance().Destroy(icon);
}

BOOL WINAPI DestroyCursor(HCURSOR cursor)
{
    return CIconTable::Instance().Destroy(cursor);
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return CIconTable::Instance().Draw(dc, icon, x, y, 0, 0);
}

// The animation step and the drawing flags are ignored.
BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT)
{
    std::shared_ptr<CIconObject> found = CIconTable::Instance().Find(icon);
    if (!found) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // The background goes down before the image. A zero width or height means the icon's own size:
    // at x = 10 a 32-pixel icon fills columns 10 to 41.
    if (background) {
        RECT rect{x, y, x + (width ? width : found->m_size.cx), y + (height ? height : found->m_size.cy)};
        FillRect(dc, &rect, background);
    }
    return CIconTable::Instance().Draw(dc, icon, x, y, width, height);
}

} // extern "C"
