#include "AfxThreadState.h"

namespace {

// A temporary GDI wrapper of the class its object is, so that casting it
// (CBitmap::FromHandle, a derived class's FromHandle) names a real object
// of that class.
CGdiObject* MakeGdiWrapper(HGDIOBJ hObject)
{
    CGdiObject* pObject = nullptr;
    switch (GetObjectType(hObject)) {
    case OBJ_BITMAP: pObject = new CBitmap; break;
    case OBJ_BRUSH: pObject = new CBrush; break;
    case OBJ_PEN: pObject = new CPen; break;
    case OBJ_FONT: pObject = new CFont; break;
    case OBJ_REGION: pObject = new CRgn; break;
    default: pObject = new CGdiObject; break;
    }
    pObject->m_hObject = hObject;
    return pObject;
}

} // namespace

AFX_THREAD_STATE::AFX_THREAD_STATE()
    : m_mapWindows(
          [](HWND hWnd) {
              CWnd* pWnd = new CWnd;
              pWnd->m_hWnd = hWnd;
              return pWnd;
          },
          [](CWnd* pWnd) { pWnd->m_hWnd = NULL; }),
      m_mapDCs(
          [](HDC hDC) {
              CDC* pDC = new CDC;
              pDC->m_hDC = pDC->m_hAttribDC = hDC;
              return pDC;
          },
          [](CDC* pDC) { pDC->m_hDC = pDC->m_hAttribDC = NULL; }),
      m_mapGdiObjects(MakeGdiWrapper, [](CGdiObject* pObject) { pObject->m_hObject = NULL; }),
      m_mapMenus(
          [](HMENU hMenu) {
              CMenu* pMenu = new CMenu;
              pMenu->m_hMenu = hMenu;
              return pMenu;
          },
          [](CMenu* pMenu) { pMenu->m_hMenu = NULL; }),
      m_mapImageLists(
          [](HIMAGELIST hImageList) {
              CImageList* pList = new CImageList;
              pList->m_hImageList = hImageList;
              return pList;
          },
          [](CImageList* pList) { pList->m_hImageList = NULL; })
{
}

namespace {

// The state lives until the thread ends; objects destroyed later (the
// application object and its windows, after main returns) find it gone.
struct CStateHolder {
    AFX_THREAD_STATE state;
    bool bAlive = true;
    ~CStateHolder() { bAlive = false; }
};

CStateHolder& Holder()
{
    static thread_local CStateHolder holder;
    return holder;
}

} // namespace

AFX_THREAD_STATE& AfxGetThreadState()
{
    return Holder().state;
}

AFX_THREAD_STATE* AfxTryGetThreadState()
{
    CStateHolder& holder = Holder();
    return holder.bAlive ? &holder.state : nullptr;
}

void AfxDeleteTempMaps()
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (state.m_nTempMapLock > 0)
        return;
    state.m_mapWindows.DeleteTemporaries();
    state.m_mapDCs.DeleteTemporaries();
    state.m_mapGdiObjects.DeleteTemporaries();
    state.m_mapMenus.DeleteTemporaries();
    state.m_mapImageLists.DeleteTemporaries();
}
