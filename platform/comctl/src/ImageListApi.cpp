// The image-list functions over CImageList and the drag image.
#include "CDragImage.h"
#include "CImageList.h"

#include <commctrl.h>

using platform::comctl::CDragImage;
using platform::comctl::CImageList;

namespace {

// Gate for the handle-taking functions below: a handle that FromHandle does not recognise gives
// null and sets the last error, so callers need only return their own failure value.
CImageList* Checked(HIMAGELIST handle)
{
    CImageList* list = CImageList::FromHandle(handle);
    if (!list)
        SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

} // namespace

extern "C" {

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    (void)initial;   // storage grows as images come
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller holds the new list through its handle until ImageList_Destroy.
    return (new CImageList(cx, cy, flags, grow))->Handle();
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list)
{
    if (!Checked(list))
        return FALSE;
    // A drag running on this list has to end while the list still exists; otherwise the drag image
    // would go on referring to a destroyed list.
    if (CDragImage::Instance().List() == CImageList::FromHandle(list))
        CDragImage::Instance().End();
    CImageList::Destroy(list);
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST list)
{
    CImageList* images = Checked(list);
    // A bad handle and an empty list both give 0; the last error set by Checked marks the bad
    // handle.
    return images ? images->Count() : 0;
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST list, UINT count)
{
    CImageList* images = Checked(list);
    return images && images->SetCount(static_cast<int>(count));
}

int WINAPI ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    CImageList* images = Checked(list);
    // Failure is -1 because 0 is a valid result, the index of the first image in an empty list.
    return images ? images->Add(image, mask) : -1;
}

int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    CImageList* images = Checked(list);
    return images ? images->AddMasked(image, maskColor) : -1;
}

BOOL WINAPI ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask)
{
    CImageList* images = Checked(list);
    return images && images->Replace(index, image, mask);
}

BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index)
{
    CImageList* images = Checked(list);
    return images && images->Remove(index);
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    CImageList* images = Checked(list);
    // CLR_NONE is also an ordinary value, meaning no background colour, so the result alone does
    // not prove that the handle was bad.
    return images ? images->SetBackgroundColour(color) : CLR_NONE;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list)
{
    CImageList* images = Checked(list);
    return images ? images->BackgroundColour() : CLR_NONE;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    CImageList* images = Checked(list);
    // Both pointers are required; if either is null, neither output is written.
    if (!images || !cx || !cy)
        return FALSE;
    *cx = images->Width();
    *cy = images->Height();
    return TRUE;
}

BOOL WINAPI ImageList_SetIconSize(HIMAGELIST list, int cx, int cy)
{
    CImageList* images = Checked(list);
    if (!images || cx <= 0 || cy <= 0)
        return FALSE;
    images->SetSize(cx, cy);
    return TRUE;
}

BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info)
{
    CImageList* images = Checked(list);
    // The index must be below Count before a bitmap is asked for, and a failed call leaves the
    // caller's record untouched.
    if (!images || !info || index < 0 || index >= images->Count())
        return FALSE;
    info->hbmImage = images->ImageBitmap(index, false);
    info->hbmMask = images->HasMask() ? images->ImageBitmap(index, true) : nullptr;
    // The rectangle starts at the origin for any index, because the bitmaps above are fetched per
    // image and not as one strip.
    info->rcImage = RECT{0, 0, images->Width(), images->Height()};
    return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    CImageList* images = Checked(list);
    // The zero size and CLR_DEFAULT leave the extent and the background to the list, so a colour
    // set with ImageList_SetBkColor takes effect here. ImageList_DrawEx passes the caller's own
    // values instead.
    return images && images->Draw(index, dc, x, y, SIZE{}, CLR_DEFAULT, style);
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                             COLORREF foreground, UINT style)
{
    (void)foreground;   // blends use the highlight colour
    CImageList* images = Checked(list);
    return images && images->Draw(index, dc, x, y, SIZE{dx, dy}, background, style);
}

// Loads a bitmap as a horizontal strip and cuts it into images cx wide and as high as the bitmap.
// An 8 x 4 bitmap with cx = 4 gives two 4 x 4 images.
HIMAGELIST WINAPI ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColor, UINT type,
                                       UINT flags)
{
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, flags));
    if (!bitmap)
        return nullptr;
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    HIMAGELIST list = nullptr;
    // The strip must hold at least one whole image: the 8-pixel bitmap with cx = 16 is refused.
    if (cx > 0 && info.bmWidth >= cx) {
        // CLR_NONE as the mask colour means the list is made without a mask. AddMasked still
        // serves below, since a list without a mask takes the colour as an ordinary one.
        list = ImageList_Create(cx, std::abs(info.bmHeight), maskColor == CLR_NONE ? 0 : ILC_MASK, 0, grow);
        if (list && ImageList_AddMasked(list, bitmap, maskColor) < 0) {
            // A list that could not take the strip is destroyed here, so the caller gets either a
            // filled list or null.
            ImageList_Destroy(list);
            list = nullptr;
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    // The loaded bitmap is freed on success and failure alike; the list draws from its own storage
    // afterwards.
    DeleteObject(bitmap);
    return list;
}

BOOL WINAPI ImageList_BeginDrag(HIMAGELIST track, int index, int dxHotspot, int dyHotspot)
{
    CImageList* images = Checked(track);
    // The hot spot is measured from the image's top-left corner, so (2, 2) is the middle of a 4 x
    // 4 image.
    return images && CDragImage::Instance().Begin(*images, index, POINT{dxHotspot, dyHotspot});
}

void WINAPI ImageList_EndDrag()
{
    CDragImage::Instance().End();
}

BOOL WINAPI ImageList_DragEnter(HWND lock, int x, int y)
{
    return CDragImage::Instance().Enter(lock, POINT{x, y});
}

BOOL WINAPI ImageList_DragLeave(HWND lock)
{
    return CDragImage::Instance().Leave(lock);
}

BOOL WINAPI ImageList_DragMove(int x, int y)
{
    return CDragImage::Instance().Move(POINT{x, y});
}

BOOL WINAPI ImageList_DragShowNolock(BOOL show)
{
    return CDragImage::Instance().Show(show != FALSE);
}

HIMAGELIST WINAPI ImageList_GetDragImage(POINT* position, POINT* hotspot)
{
    CDragImage& drag = CDragImage::Instance();
    // With no drag under way, neither output is written.
    if (!drag.List())
        return nullptr;
    if (position)
        *position = drag.Position();
    if (hotspot)
        *hotspot = drag.Hotspot();
    // This is the handle of the list the drag is using, not a new list; passing it to
    // ImageList_Destroy ends the drag.
    return drag.List()->Handle();
}

} // extern "C"
