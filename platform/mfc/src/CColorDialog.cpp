/*
 * Runs the common color chooser. The constructor fills m_cc, DoModal adds the owner and shows it,
 * and the choice comes back in m_cc.rgbResult.
 */
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

COLORREF* CColorDialog::GetSavedCustomColors()
{
    // Static, so colors the user defines in one dialog are there in the next; the chooser writes
    // them back through lpCustColors, which needs 16 entries.
    static COLORREF s_aclrCustom[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return s_aclrCustom;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    // Black is zero and leaves the flag off; the chooser starts at black anyway.
    if ((m_cc.rgbResult = clrInit) != 0)
        m_cc.Flags |= CC_RGBINIT;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    m_cc.rgbResult = clr;
}

INT_PTR CColorDialog::DoModal()
{
    CWnd* pOwner = GetSafeOwner(m_pParentWnd, &m_hWndTop);
    m_cc.hwndOwner = pOwner ? pOwner->m_hWnd : NULL;
    m_cc.hInstance = reinterpret_cast<HWND>(AfxGetResourceHandle());
    // The chooser runs its own modal loop; the application's main window
    // stays the one WM_SETMESSAGESTRING goes to.
    const BOOL bChosen = ChooseColorA(&m_cc);
    // Cancelling and a chooser that fails to open both give IDCANCEL.
    return bChosen ? IDOK : IDCANCEL;
}
