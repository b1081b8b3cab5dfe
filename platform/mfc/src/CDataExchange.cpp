/*
 * Moves data between a window's controls and program variables. UpdateData builds a CDataExchange
 * and passes it to DoDataExchange, whose overrides call the DDX functions; these find their
 * control through PrepareCtrl. m_bSaveAndValidate gives the direction: true reads controls into
 * variables, false fills controls from them. A step that cannot go on throws a heap-allocated
 * exception, which ends the exchange at that item and makes UpdateData return FALSE.
 */
#include "AfxThreadState.h"

#include <afxwin.h>

#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!hControl)
        AfxThrowNotSupportedException();
    // Remembered so that Fail can put the focus back on the control that was being read.
    m_hWndLastControl = hControl;
    return hControl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl)
        ::SetFocus(m_hWndLastControl);
    // This throws, so Fail never returns to its caller; the integer DDX_Text relies on that to
    // leave its variable untouched.
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An exchange may run many times over the same object, but binding happens just once.
    if (rControl.m_hWnd)
        return;
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hControl))
        AfxThrowNotSupportedException();   // bound to another object already
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextA(hControl, value);
        return;
    }
    // The length excludes the terminator, hence the extra 1 in the size passed to GetWindowTextA.
    const int nLength = ::GetWindowTextLengthA(hControl);
    ::GetWindowTextA(hControl, value.GetBuffer(nLength), nLength + 1);
    value.ReleaseBuffer();
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 is
        // enough.
        char szText[16];
        std::snprintf(szText, sizeof szText, "%d", value);
        ::SetWindowTextA(hControl, szText);
        return;
    }
    BOOL bTranslated = FALSE;
    const UINT nValue = pDX->m_pDlgWnd->GetDlgItemInt(nIDC, &bTranslated, TRUE);
    if (!bTranslated) {
        AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    // The signed result arrives in a UINT: "-5" comes back as 0xFFFFFFFB, and the cast turns it
    // into -5 again.
    value = static_cast<int>(nValue);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hControl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(hControl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// --- CWnd's side ---

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // Items changed by the exchange notify this window; those notifications
    // are not the user's and are not routed.
    AFX_THREAD_STATE& state = AfxGetThreadState();
    // Saved rather than assumed empty, so that an UpdateData running inside another one gives the
    // outer lockout back.
    const HWND hLockoutBefore = state.m_hLockoutNotifyWindow;
    state.m_hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* pException) {
        // Validation failed: the user has been told already.
        pException->Delete();
    } catch (CNotSupportedException* pException) {
        // A missing control or a failed subclassing ends here: the caller gets FALSE, with no
        // message shown by this code.
        pException->Delete();
    }
    state.m_hLockoutNotifyWindow = hLockoutBefore;
    return bOK;
}
