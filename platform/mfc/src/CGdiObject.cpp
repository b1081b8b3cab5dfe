/*
 * Wraps GDI objects in C++ objects that delete them on destruction. The create and load methods of
 * pens, brushes, fonts, bitmaps and regions pass a new handle to Attach, which records the wrapper
 * in the thread state's m_mapGdiObjects and then stores the handle in m_hObject. FromHandle uses
 * the same map to get from a handle back to a wrapper. Detach undoes the pairing and gives up
 * ownership, and DeleteObject builds on it. A wrapper holds one object at a time, so it must be
 * emptied before another create call.
 */
#include "AfxThreadState.h"

#include <afxwin.h>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

// --- CGdiObject ---

CGdiObject::~CGdiObject()
{
    // Destroys the object still held; call Detach first if the handle has to outlive the wrapper.
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    // The result may be a temporary wrapper, so it should not be kept beyond the current work:
    // DeleteTempMap drops those.
    return AfxGetThreadState().m_mapGdiObjects.FromHandle(hObject);
}

void CGdiObject::DeleteTempMap()
{
    AfxDeleteTempMaps();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A wrapper that already holds an object is refused, and m_hObject is set only once the map
    // has accepted the pairing.
    if (m_hObject || !AfxGetThreadState().m_mapGdiObjects.Attach(hObject, this))
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    // The map entry goes while the handle is still known; afterwards the caller is responsible for
    // deleting the returned object.
    AfxForgetPermanent(&AFX_THREAD_STATE::m_mapGdiObjects, hObject, this);
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detaching comes first because GDI can reuse a handle value once its object is deleted, and a
    // leftover map entry would then lead to the wrong wrapper.
    HGDIOBJ hObject = Detach();
    // A temporary wrapper of the same object must not outlive it.
    if (AFX_THREAD_STATE* pState = AfxTryGetThreadState()) {
        // The check against this covers a temporary wrapper deleting its own object: it must not
        // be dropped from the map in the middle of its own call.
        if (CGdiObject* pTemporary = pState->m_mapGdiObjects.LookupTemporary(hObject); pTemporary && pTemporary != this)
            pState->m_mapGdiObjects.ForgetTemporary(hObject, pTemporary);
    }
    // The wrapper is already empty here, whatever result GDI gives.
    return ::DeleteObject(hObject);
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // Stock objects are never deleted; wrap without owning: attach, and the
    // platform ignores DeleteObject of a stock object.
    return Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject()
{
    // Brush origins are set per DC on this platform; nothing to reset.
    return m_hObject != NULL;
}

// --- CPen ---

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor has no result to return, so failure is thrown as a CResourceException; the
    // Create methods return FALSE instead.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

// --- CBrush ---

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // A null bitmap gives FALSE before its handle is read.
    return pBitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // The colour is read once, so a later change of the system colours does not reach this brush.
    // The brush is a new one owned by the wrapper, not the system's shared brush.
    return CreateSolidBrush(::GetSysColor(nIndex));
}

// --- CFont ---

BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont)
{
    return Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    // Without a DC the screen's is borrowed, and it is released below only in that case.
    HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(NULL);
    // Tenths of a point at the device's vertical resolution; a negative
    // height asks for the character height.
    const int nLogPixelsY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    if (!pDC)
        ::ReleaseDC(NULL, hDC);
    LOGFONTA logFont{};
    // 720 is 72 points per inch times 10 for the tenths, and adding 360 rounds to nearest. At 96
    // pixels per inch, size 100 gives (9600 + 360) / 720 = 13 and so a height of -13.
    logFont.lfHeight = -((nPointSize * nLogPixelsY + 360) / 720);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName) {
        // Stops one short of LF_FACESIZE; the structure starts zeroed, so a name that is cut off
        // still ends in a terminator.
        for (int i = 0; i < LF_FACESIZE - 1 && lpszFaceName[i]; ++i)
            logFont.lfFaceName[i] = lpszFaceName[i];
    }
    return CreateFontIndirect(&logFont);
}

// --- CBitmap ---

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // Turns the identifier into the pointer form that the string overload takes.
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap)
{
    // A NULL instance loads one of the system's predefined bitmaps instead of a program resource.
    return Attach(::LoadBitmapA(NULL, MAKEINTRESOURCEA(nIDBitmap)));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    return Attach(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // The format follows what the DC has selected: a new memory DC still holds its 1-bit default
    // bitmap and yields a monochrome result, so pass the window or screen DC for colour.
    return pDC && Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    // The result is the number of bytes copied, 0 on failure.
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(dwCount), lpBits));
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
}

// --- CRgn ---

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
// Changes an existing region in place, so one of the create methods must have succeeded before.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    // The result is written into the region this object already holds, so it must have been
    // created, even if only as an empty rectangle. pRgn2 may be null for RGN_COPY, which uses one
    // source.
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->m_hObject),
                        pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : NULL, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    // Copies the shape into this object's own region; the two handles stay independent.
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgnSrc->m_hObject), NULL, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->m_hObject));
}

int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y); }
// The result is the region's type, such as NULLREGION for an empty one, and the box goes to
// lpRect.
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
// Right and bottom edges are outside: in a region made from 0, 0, 10, 10 the point 9, 9 is inside
// and 10, 10 is not.
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
// Any overlap is enough for TRUE; the rectangle need not lie wholly inside.
BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect); }
