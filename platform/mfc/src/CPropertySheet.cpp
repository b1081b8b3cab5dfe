/*
 * Wraps the common controls' property sheet in a CWnd. Pages are collected as CPropertyPage
 * pointers, copied into one array of records just before PropertySheetA runs, and the resulting
 * window is bound to the object through a thread-local pointer that the callback consumes. DoModal
 * and Create share that path and both ask for a modeless sheet; DoModal then runs its own message
 * loop until EndDialog is called or the control reports no current page. Before the window exists,
 * page and selection calls change only m_pages and m_psh; afterwards they are sent on as PSM_
 * messages.
 */
#include "AfxThreadState.h"

#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
END_MESSAGE_MAP()

namespace {

// The sheet being made, from PropertySheetA's call to its window's hook.
thread_local CPropertySheet* t_pSheetInit = nullptr;

} // namespace

int CALLBACK AfxPropSheetCallback(HWND hWnd, UINT message, LPARAM)
{
    // The sheet's window exists (the common control calls this from its
    // initialisation): route it through its object from now on.
    if (message == PSCB_INITIALIZED && t_pSheetInit && !CWnd::FromHandlePermanent(hWnd)) {
        CPropertySheet* pSheet = t_pSheetInit;
        // Cleared before hooking, so a later PSCB_INITIALIZED on this thread cannot bind a second
        // window to the same object.
        t_pSheetInit = nullptr;
        pSheet->HookWindowCreated(hWnd);
    }
    return 0;
}

CPropertySheet::CPropertySheet()
{
    CommonConstruct(NULL, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    // The caption has to be loaded first, because CommonConstruct stores a raw pointer to its
    // characters in m_psh.
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : m_strCaption(pszCaption)
{
    CommonConstruct(pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // m_wrapTabs only borrows the tab control's handle; dropping it keeps the wrapper's own
    // destruction away from a window that belongs to the sheet.
    m_wrapTabs.m_hWnd = NULL;
    // Done here, while the object is still a CPropertySheet, so virtual calls made during the
    // window's destruction still reach this class.
    if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    m_psh = PROPSHEETHEADERA{};
    m_psh.dwSize = sizeof m_psh;
    // PSH_PROPSHEETPAGE makes the control read pages from the ppsp record array rather than from
    // page handles, and PSH_USECALLBACK is what makes it honour pfnCallback.
    m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_HASHELP;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nStartPage = iSelectPage;
    m_psh.pfnCallback = AfxPropSheetCallback;
    // Kept as an object and turned into a window handle only in DoModal; Create takes its own
    // parent instead.
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Only the pointer is stored, so the page object must outlive its stay in the sheet.
    m_pages.push_back(pPage);
    if (!m_hWnd)
        return;
    HPROPSHEETPAGE hPage = CreatePropertySheetPageA(&pPage->m_psp);
    // If the live sheet refuses the page, it is taken off again so that m_pages stays in step with
    // the tabs.
    if (!hPage || !SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage)))
        m_pages.pop_back();
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    // A page that is not in the sheet gives -1, which the index overload ignores.
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // Sent before the erase, while nPage still means the same page in the control and in m_pages.
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(nPage));
    m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    // Answering NULL for a bad index lets GetActivePage pass on the -1 of GetActiveIndex
    // unchecked.
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : NULL;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<size_t>(i)] == pPage)
            return i;
    }
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND hPage = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
    for (int i = 0; i < GetPageCount(); ++i) {
        // A page not shown yet has a null m_hWnd. Without the hPage test, a NULL answer from the
        // control would match the first such page instead of giving -1.
        if (m_pages[static_cast<size_t>(i)]->m_hWnd == hPage && hPage)
            return i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        // With no window yet, the choice is only recorded; PropertySheetA opens the sheet on this
        // page.
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    // The assignment above may have moved the characters, so the stored pointer is renewed.
    m_psh.pszCaption = m_strCaption;
    // Only the PSH_PROPTITLE bit is taken from nStyle. A call without it switches an earlier
    // setting off, and the other flags survive.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd)
        SendMessage(PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strCaption)));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    HWND hTabs = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    if (!hTabs)
        return NULL;
    // The program's own object when it bound one (a class of its own)...
    CWnd* pWnd = CWnd::FromHandlePermanent(hTabs);
    // The bound object could be of another CWnd class, for which the cast would be invalid.
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CTabCtrl)))
        return static_cast<CTabCtrl*>(pWnd);
    // ...else the sheet's plain wrapper, which is really a CTabCtrl (a
    // temporary object would be a CWnd) and owns nothing.
    m_wrapTabs.m_hWnd = hTabs;
    // Later calls reuse this one wrapper and rewrite its handle, so callers must neither delete it
    // nor keep it beyond the sheet's life.
    return &m_wrapTabs;
}

void CPropertySheet::EnableStackedTabs(BOOL bStacked)
{
    // Read by OnInitDialog, so it has to be set before DoModal or Create; an open sheet does not
    // change.
    m_bStacked = bStacked;
}

void CPropertySheet::EndDialog(int nEndID)
{
    // In a modal run only the loop is ended here, and DoModal does the rest after RunModalLoop
    // returns. A modeless sheet is destroyed at once and nEndID goes unused.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::BuildPropPageArray()
{
    // Rebuilt for each showing, so pages added or removed since the last one count. The records
    // are copies: later changes to a page's m_psp do not reach them.
    m_aPageRecords.clear();
    for (CPropertyPage* pPage : m_pages)
        m_aPageRecords.push_back(pPage->m_psp);
    m_psh.nPages = static_cast<UINT>(m_aPageRecords.size());
    // Taken only after the last push_back, since growing the vector moves its storage.
    m_psh.ppsp = m_aPageRecords.data();
}

INT_PTR CPropertySheet::DoModal()
{
    BuildPropPageArray();
    CWnd* pOwner = GetSafeOwner(m_pParentWnd);
    HWND hWndParent = pOwner ? pOwner->m_hWnd : NULL;
    m_psh.hwndParent = hWndParent;
    // Makes PropertySheetA return the window at once instead of running a loop of its own; the
    // flag is taken out again after the call.
    m_psh.dwFlags |= PSH_MODELESS;
    // The answer is kept for EndModalRun, which needs it to undo this step.
    const BOOL bEnableParent = DisableOwnerForModal(hWndParent);
    // Stands unless OnCommand sees a click on OK.
    m_nModalResult = IDCANCEL;
    t_pSheetInit = this;
    HWND hSheet = reinterpret_cast<HWND>(PropertySheetA(&m_psh));
    // Also covers a creation in which the callback never fired, so no stale pointer waits for the
    // next sheet.
    t_pSheetInit = nullptr;
    m_psh.dwFlags &= ~PSH_MODELESS;
    if (hSheet && !m_hWnd)
        HookWindowCreated(hSheet);
    INT_PTR nResult = -1;
    // The common control has initialised the sheet (tabs, layout, start
    // page) before its window reaches this object: the object's own
    // initialisation follows it.
    if (m_hWnd)
        OnInitDialog();
    // Tested again because OnInitDialog may have closed the sheet; the result is then -1.
    if (m_hWnd) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            dwFlags |= MLF_NOIDLEMSG;
        nResult = RunModalLoop(dwFlags);
    }
    // Reached without a window too, because the owner was disabled before creation.
    EndModalRun(hWndParent, bEnableParent);
    return nResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    (void)dwStyle;
    (void)dwExStyle;
    BuildPropPageArray();
    // Unlike DoModal, this neither looks for a default owner nor disables the parent.
    m_psh.hwndParent = pParentWnd ? pParentWnd->m_hWnd : NULL;
    m_psh.dwFlags |= PSH_MODELESS;
    m_bModeless = TRUE;
    t_pSheetInit = this;
    HWND hSheet = reinterpret_cast<HWND>(PropertySheetA(&m_psh));
    t_pSheetInit = nullptr;
    if (hSheet && !m_hWnd)
        HookWindowCreated(hSheet);
    if (m_hWnd)
        OnInitDialog();
    return m_hWnd != NULL;
}

BOOL CPropertySheet::OnInitDialog()
{
    if (!m_bStacked) {
        // One scrolling row of tabs.
        if (CTabCtrl* pTabs = GetTabControl())
            pTabs->ModifyStyle(TCS_MULTILINE, TCS_SINGLELINE);
    }
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    const bool bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                        (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    // Input for windows outside the sheet is left alone, so its keyboard handling cannot swallow
    // their keys.
    if (!bInput || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    // The control dispatches a message that it recognises, so TRUE here must keep the caller from
    // dispatching it again.
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // OK and Cancel close the sheet's pages: then the modal loop ends.
    return SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The button that closes the sheet is the modal result.
    const UINT nID = LOWORD(wParam);
    (void)lParam;
    if (HIWORD(wParam) == BN_CLICKED && (nID == IDOK || nID == IDCANCEL))
        m_nModalResult = static_cast<int>(nID);
    // Left unhandled on purpose, so the sheet's own window procedure still acts on the button.
    return FALSE;
}
