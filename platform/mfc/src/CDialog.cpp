/*
 * Runs dialogs, modal and modeless, from a resource or an in-memory template. Both kinds are
 * created modeless by CreateDlgIndirect, which passes the object to AfxDlgProc through the thread
 * state's m_pDlgInit so that the window is hooked at its first message. DoModal then adds the
 * modal behaviour itself: it disables the owner, runs a message loop until EndDialog stops it, and
 * returns m_nModalResult. Data is exchanged by UpdateData, towards the controls in OnInitDialog
 * and back in OnOK.
 */
#include "AfxThreadState.h"

#include <afxwin.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// The identifier is packed into the name pointer by MAKEINTRESOURCEA, so numeric and string
// templates share one lookup in FindTemplate.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    // FindTemplate prefers this pointer over a name. The template itself is not copied here, so it
    // must stay valid until DoModal has used it.
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = NULL;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != NULL;
}

LPCDLGTEMPLATE CDialog::FindTemplate() const
{
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return NULL;
    HINSTANCE hInstance = AfxGetResourceHandle();
    HRSRC hResource = FindResourceA(hInstance, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource ? LoadResource(hInstance, hResource) : NULL;
    // Memory from LockResource belongs to the loaded module and needs no release by the caller.
    return hTemplate ? static_cast<LPCDLGTEMPLATE>(LockResource(hTemplate)) : NULL;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (!lpDialogTemplate)
        return FALSE;
    AFX_THREAD_STATE& state = AfxGetThreadState();
    CDialog* pDlgInitBefore = state.m_pDlgInit;
    // The window handle does not exist yet, so the object is left here for AfxDlgProc, which
    // clears the field as it takes it.
    state.m_pDlgInit = this;
    HWND hWnd = CreateDialogIndirectParamA(AfxGetResourceHandle(), lpDialogTemplate,
                                           pParentWnd ? pParentWnd->m_hWnd : NULL, AfxDlgProc,
                                           reinterpret_cast<LPARAM>(this));
    // The dialog manager may have made the window without calling the
    // procedure yet: then it is attached now.
    const BOOL bNotHooked = state.m_pDlgInit == this;
    // Still set means that no call took the object; the earlier value goes back so that a later
    // dialog window is not hooked to this one.
    if (bNotHooked)
        state.m_pDlgInit = pDlgInitBefore;
    return EndWindowCreation(hWnd, bNotHooked);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(FindTemplate(), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = FindTemplate();
    // Checked before the owner is touched, so a missing template returns -1 with nothing to undo.
    if (!lpTemplate)
        return -1;
    CWnd* pOwner = GetSafeOwner(m_pParentWnd, &m_hWndTop);
    HWND hWndParent = pOwner ? pOwner->m_hWnd : NULL;
    const BOOL bEnableParent = DisableOwnerForModal(hWndParent);
    // This remains the result if creation fails before anything ends the dialog.
    m_nModalResult = -1;
    // Set before creation because OnInitDialog runs inside it: an EndDialog call made there
    // already takes the EndModalLoop branch, and if the flag is gone on return the loop is not
    // entered.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpTemplate, pOwner) && (m_nFlags & WF_CONTINUEMODAL)) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    // Reached whether or not the window was created, so the owner disabled above is handled on
    // both paths.
    EndModalRun(hWndParent, bEnableParent);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // Either flag marks a modal run. Its loop is RunModalLoop's and not the dialog manager's, so
    // ::EndDialog alone would not stop it.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The dialog manager's own handling (the default procedure) calls the
    // dialog procedure, which calls OnInitDialog.
    return Default();
}

BOOL CDialog::OnInitDialog()
{
    // The items are bound and filled; a failure leaves the dialog up with
    // what it has.
    UpdateData(FALSE);
    // TRUE lets the dialog manager set the initial focus; an override that sets the focus itself
    // returns FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open so that the user can correct the entry.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    // No UpdateData here, so edits still in the controls do not reach the variables.
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Keyboard and mouse input for this dialog or its items: the dialog
    // manager's navigation (Tab, arrows, Enter, Escape, mnemonics).
    const bool bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                        (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    // FALSE lets the message go on to normal translation and dispatch; this includes input for
    // windows outside the dialog.
    if (!bInput || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands (not notifications, not system commands) the dialog does not
    // handle go on to the application.
    if (nCode != CN_COMMAND || nID >= 0xF000)
        return FALSE;
    CWinThread* pThread = AfxGetThread();
    return pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// With lParam 0, wParam picks the direction: 0 moves to the next control, nonzero to the previous
// one.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

// The last argument, 1, makes wParam a window handle instead of a direction.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
// The low word holds the identifier and the high word DC_HASDEFID; the result is 0 if there is no
// default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (state.m_pDlgInit && !CWnd::FromHandlePermanent(hWnd)) {
        // The first call for a dialog a CDialog is creating: from now on its
        // messages go through the object's map first.
        CDialog* pDialog = state.m_pDlgInit;
        // Cleared before hooking, so that a second dialog created while this one starts up is not
        // mistaken for it.
        state.m_pDlgInit = nullptr;
        pDialog->HookWindowCreated(hWnd);
    }
    // FALSE leaves the message to the dialog manager's default handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    return static_cast<CDialog*>(pWnd)->OnInitDialog();
}
