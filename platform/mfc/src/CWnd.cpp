// CWnd: handle maps, creation, attachment and subclassing. Message routing
// is in CWndRouting.cpp, the thin helpers in CWndHelpers.cpp.
#include "AfxThreadState.h"

#include <afxwin.h>

#include <cassert>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

const char kDefaultClassName[] = "AfxWnd";

// The framework's own class: its windows are routed through AfxWndProc
// from their first message on.
BOOL RegisterDefaultClass()
{
    WNDCLASSA wndClass{};
    wndClass.style = CS_DBLCLKS;
    wndClass.lpfnWndProc = AfxWndProc;
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wndClass.lpszClassName = kDefaultClassName;
    return AfxRegisterClass(&wndClass);
}

} // namespace

CWnd::CWnd() = default;

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd)
{
}

CWnd::~CWnd()
{
    AFX_THREAD_STATE* pState = AfxTryGetThreadState();
    if (!m_hWnd || !pState)
        return;
    if (pState->m_mapWindows.LookupPermanent(m_hWnd) == this) {
        // The object owns its window: the window goes with it (its
        // WM_NCDESTROY then finds no object any more).
        HWND hWnd = m_hWnd;
        pState->m_mapWindows.RemovePermanent(hWnd, this);
        m_hWnd = NULL;
        if (m_pfnSuper && IsWindow(hWnd))
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::DestroyWindow(hWnd);
    }
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return AfxGetThreadState().m_mapWindows.FromHandle(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? AfxGetThreadState().m_mapWindows.LookupPermanent(hWnd) : NULL;
}

CScrollBar* CWnd::ScrollBarFromHandle(HWND hWnd)
{
    // The handler signature says CScrollBar; the object may be any control
    // class (a track bar's), as with the framework's original.
    return reinterpret_cast<CScrollBar*>(FromHandle(hWnd));
}

void CWnd::DeleteTempMap()
{
    AfxDeleteTempMaps();
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!AfxGetThreadState().m_mapWindows.Attach(hWnd, this))
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    AfxForgetPermanent(&AFX_THREAD_STATE::m_mapWindows, hWnd, this);
    m_hWnd = NULL;
    return hWnd;
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    const WNDPROC pfnOld =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window of the framework's own class already runs through AfxWndProc;
    // its default is the platform's.
    m_pfnSuper = pfnOld == &AfxWndProc ? NULL : pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent || !pParent->m_hWnd)
        return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = NULL;
    return Detach();
}

void CWnd::HookWindowCreated(HWND hWnd)
{
    Attach(hWnd);
    PreSubclassWindow();
    const WNDPROC pfnProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    if (pfnProc != &AfxWndProc) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
        m_pfnSuper = pfnProc;
    }
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass) {
        if (!RegisterDefaultClass())
            return FALSE;
        cs.lpszClass = kDefaultClassName;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    assert(!m_hWnd && "one window per object");
    CREATESTRUCTA cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                     static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AFX_THREAD_STATE& state = AfxGetThreadState();
    CWnd* pWndInitBefore = state.m_pWndInit;
    state.m_pWndInit = this;
    HWND hWnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A class of the framework's has been hooked at its first message;
    // any other (a control class) is subclassed now.
    const BOOL bNotHooked = state.m_pWndInit == this;
    if (bNotHooked)
        state.m_pWndInit = pWndInitBefore;
    return EndWindowCreation(hWnd, bNotHooked);
}

BOOL CWnd::EndWindowCreation(HWND hWnd, BOOL bNotHooked)
{
    if (bNotHooked && hWnd && !FromHandlePermanent(hWnd))
        HookWindowCreated(hWnd);
    if (!hWnd) {
        // A window that failed while being made has gone through WM_NCDESTROY.
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    // A child window: the framework's Create is for children.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// --- The window procedure ---

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    const MSG lastBefore = state.m_lastSentMsg;
    state.m_lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    ++state.m_nTempMapLock;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (...) {
        --state.m_nTempMapLock;
        state.m_lastSentMsg = lastBefore;
        throw;
    }
    --state.m_nTempMapLock;
    state.m_lastSentMsg = lastBefore;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) {
        AFX_THREAD_STATE& state = AfxGetThreadState();
        // The first message of a window CreateEx is making for an object.
        if (state.m_pWndInit) {
            pWnd = state.m_pWndInit;
            state.m_pWndInit = nullptr;
            pWnd->HookWindowCreated(hWnd);
        }
    }
    if (!pWnd)
        return DefWindowProcA(hWnd, nMsg, wParam, lParam);
    const LRESULT lResult = AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
        // A class whose OnNcDestroy did not reach CWnd's: the object must
        // not keep naming a window that is gone.
        pWnd->Detach();
    }
    return lResult;
}
