// CWinThread: a thread's message loop with idle processing, and the
// routing of messages through PreTranslateMessage before dispatch.
#pragma once

#include <mfc/CCmdTarget.h>

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    CWnd* m_pMainWnd = NULL;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    // The loop: idle processing while the queue is empty, then messages
    // until WM_QUIT, then ExitInstance's result.
    virtual int Run();
    virtual int ExitInstance();
    // lCount counts the calls since the last message. The first (0) lets
    // windows update their command states (WM_IDLEUPDATECMDUI); the next
    // frees the temporary objects. Nonzero: more idle calls are wanted.
    virtual BOOL OnIdle(LONG lCount);
    // The message's windows, from its own up to the main window, get
    // PreTranslateMessage first; TRUE when one consumed it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // One message: FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    // FALSE for messages that should not restart idle processing (a
    // repeated mouse move, paint, the caret's timer).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();
};

// The thread object of the program (its application), or NULL.
CWinThread* AfxGetThread();
// One message through the thread's PreTranslateMessage and dispatch, for
// the modal loops; FALSE at WM_QUIT. Works without an application object.
BOOL AfxPumpMessage();
BOOL AfxPreTranslateMessage(MSG* pMsg);
void AfxPostQuitMessage(int nExitCode);
