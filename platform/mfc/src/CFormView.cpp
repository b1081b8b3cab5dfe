#include "AfxThreadState.h"

#include <afxext.h>

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CFormView, CWnd)

BEGIN_MESSAGE_MAP(CFormView, CWnd)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

namespace {

thread_local CFormView* t_pFormInit = nullptr;

} // namespace

// The form's dialog procedure: it hooks the window to its object at the
// first call and leaves everything else to the dialog manager.
INT_PTR CALLBACK AfxFormProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (t_pFormInit && !CWnd::FromHandlePermanent(hWnd)) {
        CFormView* pForm = t_pFormInit;
        t_pFormInit = nullptr;
        pForm->HookWindowCreated(hWnd);
    }
    return message == WM_INITDIALOG;   // focus the first item
}

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate))
{
}

CFormView::CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName)
{
}

CFormView::~CFormView()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void*)
{
    HINSTANCE hInstance = AfxGetResourceHandle();
    HRSRC hResource = FindResourceA(hInstance, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hGlobal = hResource ? LoadResource(hInstance, hResource) : NULL;
    const void* pTemplate = hGlobal ? LockResource(hGlobal) : NULL;
    if (!pTemplate)
        return FALSE;
    // A copy with the form's style: a child, never a frame of its own. The
    // style is the first field of both template forms after their heads.
    std::vector<unsigned char> copy(static_cast<const unsigned char*>(pTemplate),
                                    static_cast<const unsigned char*>(pTemplate) + SizeofResource(hInstance, hResource));
    const bool bExtended = copy.size() >= 4 && copy[2] == 0xFF && copy[3] == 0xFF;
    const size_t nStyleAt = bExtended ? offsetof(DLGTEMPLATEEX, style) : offsetof(DLGTEMPLATE, style);
    if (copy.size() < nStyleAt + sizeof(DWORD))
        return FALSE;
    DWORD dwTemplateStyle = 0;
    std::memcpy(&dwTemplateStyle, copy.data() + nStyleAt, sizeof dwTemplateStyle);
    // Keep how the template wants its font; drop its frame and visibility.
    dwTemplateStyle = (dwTemplateStyle & (DS_SETFONT | DS_FIXEDSYS)) | DS_CONTROL | WS_CHILD | (dwStyle & ~WS_VISIBLE);
    std::memcpy(copy.data() + nStyleAt, &dwTemplateStyle, sizeof dwTemplateStyle);

    CFormView* pBefore = t_pFormInit;
    t_pFormInit = this;
    HWND hWnd = CreateDialogIndirectParamA(hInstance, reinterpret_cast<LPCDLGTEMPLATE>(copy.data()),
                                           pParentWnd ? pParentWnd->m_hWnd : NULL, AfxFormProc, 0);
    const BOOL bNotHooked = t_pFormInit == this;
    if (bNotHooked)
        t_pFormInit = pBefore;
    if (!EndWindowCreation(hWnd, bNotHooked))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(nID));
    SetWindowPos(NULL, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(WM_INITIALUPDATE);
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

LRESULT CFormView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    const bool bKey = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    if (!bKey || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}
