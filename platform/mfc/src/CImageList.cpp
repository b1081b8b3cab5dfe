/*
 * Wraps a common-controls image list and keeps one owning object per handle in the calling
 * thread's map. Create makes a list and hands it to Attach, which enters the object as the
 * handle's permanent one; Detach undoes that, and DeleteImageList and the destructor destroy what
 * is still attached. The remaining methods pass the stored handle on, except the drag calls, which
 * work on the one drag image ImageList_BeginDrag sets up.
 */
#include "AfxThreadState.h"

#include <afxcmn.h>

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

HBITMAP BitmapOf(const CBitmap* pBitmap)
{
    return pBitmap ? static_cast<HBITMAP>(pBitmap->m_hObject) : NULL;
}

} // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    return AfxGetThreadState().m_mapImageLists.FromHandle(hImageList);
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // Refuses an object that already holds a list, a NULL handle and a handle with another
    // permanent object. The member is set after the map accepts, so a refusal leaves the object as
    // it was.
    if (m_hImageList || !AfxGetThreadState().m_mapImageLists.Attach(hImageList, this))
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    AfxForgetPermanent(&AFX_THREAD_STATE::m_mapImageLists, hImageList, this);
    m_hImageList = NULL;
    return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // A failed ImageList_Create gives NULL, which Attach turns into FALSE.
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask,
                                       IMAGE_BITMAP, 0));
}

BOOL CImageList::DeleteImageList()
{
    // Detach clears the map entry and the member before the list is destroyed, so a second call,
    // or the destructor after it, finds NULL and returns FALSE.
    return m_hImageList ? ImageList_Destroy(Detach()) : FALSE;
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

void CImageList::EndDrag() { ImageList_EndDrag(); }

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    // The point counts from the window's upper left corner, not its client area; with no window it
    // is in screen coordinates.
    return ImageList_DragEnter(pWndLock ? pWndLock->m_hWnd : NULL, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* pWndLock) { return ImageList_DragLeave(pWndLock ? pWndLock->m_hWnd : NULL); }
BOOL CImageList::DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
BOOL CImageList::DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }
