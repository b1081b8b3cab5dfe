// CWnd: message routing (maps, commands, notifications, reflection),
// pre-translation, modal loops and the walks over descendants.
#include "AfxThreadState.h"

#include <afxpriv.h>
#include <afxwin.h>

namespace {

// The seven colour messages have consecutive numbers, so a range test covers them, and subtracting
// WM_CTLCOLORMSGBOX gives the control kind from 0 to 6.
BOOL IsCtlColorMessage(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Offers a message from a child to the child's permanent object.
BOOL ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A child without a permanent object yields FALSE, so the caller goes on as if nothing had
    // been reflected.
    CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
    return pChild ? pChild->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

} // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
END_MESSAGE_MAP()

BOOL CWnd::CallMapEntry(UINT nMessage, WPARAM wParam, LPARAM lParam, void* pExtra, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(nMessage, 0, 0);
    if (!pEntry)
        return FALSE;
    // The record carries the arguments to the handler stub and brings the result back in lResult.
    // When the stub returns FALSE the message counts as unhandled and *pResult stays untouched.
    AFX_MSG_CALL call{nMessage, wParam, lParam, 0, pExtra, 0};
    if (!pEntry->pfn(this, call))
        return FALSE;
    if (pResult)
        *pResult = call.lResult;
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // Either a handler supplies the result or the default procedure does. A handler that wants
    // both has to call Default() itself.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // OnCommand reports only whether it handled the command, so a handled one answers 1.
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        // OnNotify reads the header without a check of its own, so a null header or sender has to
        // be turned away here.
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else if (IsCtlColorMessage(message)) {
        // All kinds go to the one WM_CTLCOLOR entry, with the kind.
        AFX_CTLCOLOR ctl{reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        if (!CallMapEntry(WM_CTLCOLOR, wParam, lParam, &ctl, &lResult))
            return FALSE;
    } else if (!CallMapEntry(message, wParam, lParam, NULL, &lResult)) {
        return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message stored in the thread state, not the arguments of the handler that calls it.
// Changing a handler's parameters therefore has no effect on what the default procedure receives.
LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetThreadState().m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    AFX_THREAD_STATE& state = AfxGetThreadState();
    state.m_lastSentMsg.time = GetMessageTime();
    const DWORD dwPos = GetMessagePos();
    // The coordinates are signed: on a monitor left of the primary one x may be -10, which LOWORD
    // would turn into 65526. The returned pointer refers to the thread's shared record, so it
    // describes the message only until that record is overwritten.
    state.m_lastSentMsg.pt = POINT{GET_X_LPARAM(dwPos), GET_Y_LPARAM(dwPos)};
    return &state.m_lastSentMsg;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Goes from the target window up through its parents. hWndStop itself still gets its turn,
    // since the test for it comes after the call; a stop window that is not on the path, or NULL,
    // lets the walk run to the top.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// Sorts commands by source: without a control handle it is a menu or accelerator command,
// otherwise a control notification. The control sees its own notification before this window's
// command routing does.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // Menus and accelerators (code 1) are both commands.
        if (nID == 0)
            return FALSE;
        // An accelerator arrives with code 1 and a menu item with 0; giving both CN_COMMAND lets
        // one map entry serve the two.
        nCode = CN_COMMAND;
    } else {
        // Notifications caused by UpdateData are not the user's.
        if (AfxGetThreadState().m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        if (ReflectMessage(hWndCtrl, WM_COMMAND, wParam, lParam, NULL))
            return TRUE;
        // Tested only after reflection, so a control with id 0 can still handle its own
        // notification although it cannot be routed by id.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // The control gets the first chance, and the parent's map is searched only if it declines. Its
    // id is taken from the header, not from the message's wParam.
    if (ReflectMessage(pNMHDR->hwndFrom, WM_NOTIFY, pNMHDR->idFrom, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    const UINT nID = static_cast<UINT>(pNMHDR->idFrom);
    // The notification code goes into the low word and the message into the high word, so the
    // routing can tell it from a plain command code. NM_CLICK (-2) becomes 0x004EFFFE.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(pNMHDR->code, WM_NOTIFY)), &notify, NULL);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the child's object. Adding WM_REFLECT_BASE keeps a message handed back by the parent
// apart from the same message sent to the child directly, so the two need separate map entries.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return CallMapEntry(WM_REFLECT_BASE + message, wParam, lParam, NULL, pResult);
    case WM_COMMAND:
        // The qualified call skips OnCmdMsg overrides, so a reflected notification is looked up in
        // the control's own map and does not enter a derived class's command routing. The id is 0
        // because the control is already known.
        if (CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), NULL,
                                 NULL)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, pNMHDR};
        return CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY)),
                                    &notify, NULL);
    }
    default:
        break;
    }
    if (IsCtlColorMessage(message)) {
        // The control names itself as the window to be coloured, since m_hWnd here is the child's
        // handle.
        AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        return CallMapEntry(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, lParam, &ctl, pResult);
    }
    return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // The handlers below receive unpacked arguments, while reflection needs the raw wParam and
    // lParam; the stored message still has them. Call this only while that message is being
    // handled.
    const MSG& msg = AfxGetThreadState().m_lastSentMsg;
    return ReflectMessage(hWndChild, msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxGetThreadState().m_lastSentMsg;
    // Called on the child itself, so it needs no handle lookup and goes straight to the virtual
    // OnChildNotify.
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// --- Modal loops ---

int CWnd::RunModalLoop(DWORD dwFlags)
{
    // WF_CONTINUEMODAL keeps the loop running and is what EndModalLoop clears; WF_MODALLOOP stays
    // set until the loop has really been left.
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    MSG msg{};
    while (ContinueModal()) {
        // Idle: tell the owner, show the window the first time, clean up.
        while (bIdle && !PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            // The owner is told once per idle period, because the count returns to 0 only after a
            // message has been pumped.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The messages sent above may have run a handler that called EndModalLoop.
            if (!ContinueModal())
                break;
            if (lIdleCount == 0)
                AfxDeleteTempMaps();
            // A nonzero answer to WM_KICKIDLE asks for another round with the next count. A
            // handler answering TRUE for 0 and 1 and FALSE for 2 is called three times; with
            // MLF_NOKICKIDLE nothing is sent and one round is enough.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        if (!ContinueModal())
            break;
        // Pump until the queue is empty again.
        do {
            if (!AfxPumpMessage()) {
                // WM_QUIT ends the loop; it stays for the outer loop.
                PostQuitMessage(static_cast<int>(AfxGetThreadState().m_msgCur.wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // A busy queue might never go idle, so a window that is still hidden is also shown
            // after a pumped message.
            if (bShowIdle && !(GetStyle() & WS_VISIBLE) && ContinueModal()) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                break;
            bIdle = TRUE;
            lIdleCount = 0;
        } while (PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored before the flag is cleared. A second call still replaces the result but
    // posts nothing, as the flag is already gone.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wake the loop, which may be waiting for a message.
        PostMessage(WM_NULL);
    }
}

// TRUE means that this call did the disabling. With nested dialogs the owner may already be
// disabled, and the FALSE then tells the caller not to enable it at the end.
BOOL CWnd::DisableOwnerForModal(HWND hWndOwner)
{
    if (!hWndOwner || !::IsWindowEnabled(hWndOwner))
        return FALSE;
    ::EnableWindow(hWndOwner, FALSE);
    return TRUE;
}

void CWnd::EndModalRun(HWND hWndOwner, BOOL bEnableOwner)
{
    // Hidden first, so that enabling the owner does not activate this.
    if (m_hWnd)
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, TRUE);
    // Activation is passed on only if this window still has it, so a window the user has switched
    // to meanwhile keeps it.
    if (hWndOwner && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndOwner);
    DestroyWindow();
}

void CWnd::BeginModalState()
{
    EnableWindow(FALSE);
}

void CWnd::EndModalState()
{
    EnableWindow(TRUE);
}

// --- Descendants ---

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    return GetDescendantWindow(m_hWnd, nID, bOnlyPerm);
}

// Searches depth first in Z order: a child is compared, then its whole subtree, then its next
// sibling. With bOnlyPerm a matching window without a permanent object does not end the search.
CWnd* CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(hChild) == nID) {
            // FromHandle may make a temporary object, which idle cleanup deletes, so the caller
            // must not keep this pointer.
            if (!bOnlyPerm)
                return FromHandle(hChild);
            if (CWnd* pWnd = FromHandlePermanent(hChild))
                return pWnd;
        }
        if (CWnd* pFound = GetDescendantWindow(hChild, nID, bOnlyPerm))
            return pFound;
    }
    return NULL;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild;) {
        // The next one first: a child may go away while it handles this.
        HWND hNext = ::GetNextWindow(hChild, GW_HWNDNEXT);
        if (bOnlyPerm) {
            // Permanent objects are called directly, without going through the window's procedure;
            // windows that have none are skipped, but their children are still visited.
            if (CWnd* pWnd = FromHandlePermanent(hChild))
                AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
        } else {
            ::SendMessageA(hChild, message, wParam, lParam);
        }
        // The child may have destroyed itself while handling the message, so its handle is tested
        // before the walk goes into it.
        if (bDeep && ::IsWindow(hChild) && ::GetTopWindow(hChild))
            SendMessageToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
        hChild = hNext;
    }
}

// --- Default handlers that reflect or forward ---

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // Any control can send scroll messages, so the pointer is used only as a CWnd. It is null for
    // the window's own scroll bars, which go to the default procedure.
    CWnd* pControl = reinterpret_cast<CWnd*>(pScrollBar);
    if (pControl && ReflectLastMsg(pControl->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    CWnd* pControl = reinterpret_cast<CWnd*>(pScrollBar);
    if (pControl && ReflectLastMsg(pControl->m_hWnd))
        return;
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu, hwndItem holds a menu handle and not a window, so it must not be looked up as a
    // child.
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
{
    // The item's control by its id (the message names no window).
    if (nIDCtl != 0) {
        HWND hControl = ::GetDlgItem(m_hWnd, nIDCtl);
        if (hControl && ReflectLastMsg(hControl))
            return;
    }
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // A dialog is asked for its own background with its own handle; the comparison stops it from
    // reflecting the message to itself.
    if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::OnDisplayChange(WPARAM wParam, LPARAM lParam)
{
    // Only a window that is not a child starts the deep walk. If children did so too, deeper
    // windows would get the message once for each ancestor.
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_DISPLAYCHANGE, wParam, lParam, TRUE, TRUE);
    return Default();
}

void CWnd::OnSysColorChange()
{
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
    Default();
}

void CWnd::OnNcDestroy()
{
    // The main window of the application ends the program with it.
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->m_pMainWnd == this) {
        pThread->m_pMainWnd = NULL;
        AfxPostQuitMessage(0);
    }
    const WNDPROC pfnSuper = m_pfnSuper;
    // m_pfnSuper must still be set here, because DefWindowProc uses it to reach the original
    // procedure. The handle is copied afterwards, before Detach parts it from the object.
    Default();
    HWND hWnd = m_hWnd;
    Detach();
    // The window still exists during WM_NCDESTROY, so its original procedure is put back for
    // anything that arrives once the object is detached.
    if (pfnSuper && IsWindow(hWnd))
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
    m_pfnSuper = NULL;
    // This stays last, since an override may delete the object; no member may be touched after it.
    PostNcDestroy();
}
