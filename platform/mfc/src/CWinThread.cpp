/*
 * Runs the message loop. Run alternates between idle work while the queue is empty and
 * PumpMessage, which fetches a message, offers it to PreTranslateMessage and dispatches it if
 * nobody took it. IsIdleMessage decides whether a handled message earns a new round of idle work.
 * The current message is kept in m_msgCur and copied to the thread state, and AfxGetThread simply
 * yields the application object.
 */
#include "AfxThreadState.h"

#include <afxpriv.h>
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// The last mouse position seen, so that a repeated WM_MOUSEMOVE does not
// count as activity.
POINT g_ptLastMouse{-1, -1};
UINT g_nLastMouseMessage = 0;

} // namespace

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // After the loop m_msgCur is WM_QUIT, whose wParam carries the code given to PostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage. With an empty queue OnIdle(0) returns
        // TRUE and OnIdle(1) FALSE; bIdle then drops and PumpMessage waits in GetMessageA.
        while (bIdle && !PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        // Second round: temporary wrapper objects go, so pointers from FromHandle must not be kept
        // across idle time.
        AfxDeleteTempMaps();
    }
    return lCount < 1;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd)
        return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hMain = pMainWnd ? pMainWnd->m_hWnd : NULL;
    if (CWnd::WalkPreTranslateTree(hMain, pMsg))
        return TRUE;
    // A window outside the main window's tree (a modeless dialog) still
    // gets the main window's translation last.
    if (hMain) {
        HWND hTop = pMsg->hwnd;
        while (hTop && (::GetWindowLongA(hTop, GWL_STYLE) & WS_CHILD))
            hTop = ::GetParent(hTop);
        // If the top window is the main window, the walk above has already asked it.
        if (hTop != hMain)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    if (!GetMessageA(&m_msgCur, NULL, 0, 0)) {
        AfxGetThreadState().m_msgCur = m_msgCur;
        return FALSE;
    }
    // Copied before dispatch, so that handlers reading the thread state find the message being
    // handled.
    AfxGetThreadState().m_msgCur = m_msgCur;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // The platform can send a mouse move without movement. Counting a second one at (40, 30)
        // would restart the idle updates for nothing.
        if (pMsg->message == g_nLastMouseMessage && pMsg->pt.x == g_ptLastMouse.x && pMsg->pt.y == g_ptLastMouse.y)
            return FALSE;
        g_ptLastMouse = pMsg->pt;
        g_nLastMouseMessage = pMsg->message;
        return TRUE;
    }
    // Paint and the caret's blink timer (0x0118) do not restart idle time.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

CWinThread* AfxGetThread()
{
    return AfxGetApp();
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PreTranslateMessage(pMsg);
    // No application object (a test, a tool): the message's own windows.
    return pMsg->hwnd && CWnd::WalkPreTranslateTree(NULL, pMsg);
}

BOOL AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage();
    MSG& msg = AfxGetThreadState().m_msgCur;
    if (!GetMessageA(&msg, NULL, 0, 0))
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TRUE;
}

void AfxPostQuitMessage(int nExitCode)
{
    PostQuitMessage(nExitCode);
}
