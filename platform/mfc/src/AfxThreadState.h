// What the framework keeps per thread: the handle maps, the message being
// dispatched, and the window an object is being created for.
#pragma once

#include "CHandleMap.h"

#include <afxcmn.h>
#include <afxwin.h>

struct AFX_THREAD_STATE {
    AFX_THREAD_STATE();

    CHandleMap<HWND, CWnd> m_mapWindows;
    CHandleMap<HDC, CDC> m_mapDCs;
    CHandleMap<HGDIOBJ, CGdiObject> m_mapGdiObjects;
    CHandleMap<HMENU, CMenu> m_mapMenus;
    CHandleMap<HIMAGELIST, CImageList> m_mapImageLists;

    // Dispatching holds the temporary maps (see CHandleMap.h).
    int m_nTempMapLock = 0;
    MSG m_lastSentMsg{};
    // The message the thread's loop took last (WM_QUIT's exit code).
    MSG m_msgCur{};
    // The object CreateEx is making a window for, until its first message.
    CWnd* m_pWndInit = nullptr;
    // The dialog a CDialog is making, until the dialog procedure's first call.
    CDialog* m_pDlgInit = nullptr;
    // The window whose UpdateData runs: its control notifications are not routed.
    HWND m_hLockoutNotifyWindow = NULL;
};

AFX_THREAD_STATE& AfxGetThreadState();
// NULL once the thread's state has been destroyed (at thread or program end).
AFX_THREAD_STATE* AfxTryGetThreadState();

// Forgets a permanent object of one of the maps, unless the thread's
// state is already gone (objects destroyed at program end).
template <class THandle, class TObject>
void AfxForgetPermanent(CHandleMap<THandle, TObject> AFX_THREAD_STATE::*pMap, THandle h, TObject* pObject)
{
    if (AFX_THREAD_STATE* pState = AfxTryGetThreadState(); pState && h)
        (pState->*pMap).RemovePermanent(h, pObject);
}

// Frees the temporary objects of this thread's maps unless locked.
void AfxDeleteTempMaps();
