/*
 * Runs a dialog as one page of a property sheet. Construct fills m_psp with the template, callback
 * and a pointer to the page; when the sheet creates the page, the callback records that object for
 * the dialog's first message. From then on the sheet's PSN_ notifications reach OnNotify, which
 * calls the matching virtual method and converts its answer to the sheet's code.
 */
#include "AfxThreadState.h"

#include <afxdlgs.h>

IMPLEMENT_DYNCREATE(CPropertyPage, CDialog)

UINT CALLBACK AfxPropPageCallback(HWND, UINT message, LPPROPSHEETPAGEA pPropPage)
{
    // The page's dialog is about to be made: its first message hooks it to
    // the page object.
    if (message == PSPCB_CREATE)
        AfxGetThreadState().m_pDlgInit = reinterpret_cast<CPropertyPage*>(pPropPage->lParam);
    // Zero in answer to PSPCB_CREATE would stop the page from being created.
    return 1;
}

CPropertyPage::CPropertyPage()
{
    Construct(0, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(nIDTemplate, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    m_lpszTemplateName = nIDTemplate ? MAKEINTRESOURCEA(nIDTemplate) : NULL;
    m_nIDHelp = nIDTemplate;
    m_psp = PROPSHEETPAGEA{};
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_USECALLBACK | PSP_HASHELP;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = m_lpszTemplateName;
    m_psp.pfnDlgProc = AfxDlgProc;
    // The callback casts this back to the page, so the object must stay at its address while the
    // sheet uses it.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    m_psp.pfnCallback = AfxPropPageCallback;
    if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
        // Points into m_strCaption, which must stay unchanged while the sheet may read it. Without
        // a loaded caption the template's own title is used.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // Copies the controls to the members; failed validation returns FALSE and so keeps the page
    // active.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    // Lets an override of OnOK run on Apply; the version here does nothing.
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

// A page is not ended like a dialog: the sheet ends.
void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    HWND hSheet = ::GetParent(m_hWnd);
    ::SendMessageA(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    // The sheet's own notifications (from the sheet window, not a control).
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        return TRUE;
    // The sheet reads nonzero as a refusal, so the answer is inverted: TRUE from OnKillActive
    // becomes 0 and lets the page go.
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        return TRUE;
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    case PSN_RESET:
        OnReset();
        return TRUE;
    // Inverted likewise: TRUE becomes 0 and allows the cancel.
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    // The sheet translates dialog keys for all its pages.
    return FALSE;
}
