// CFormView: a child window made from a dialog template, whose items are
// bound and filled in OnInitialUpdate (sent as WM_INITIALUPDATE once the
// window and its items exist). Keyboard navigation between the items is
// the dialog manager's (PreTranslateMessage).
#pragma once

#include <mfc/CDialog.h>

class CFormView : public CWnd {
    DECLARE_DYNAMIC(CFormView)
public:
    ~CFormView() override;

    // The template's own style is replaced by dwStyle (a child window);
    // rect places it in pParentWnd, nID becomes its control id.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = NULL) override;
    // The default binds and fills the items (UpdateData(FALSE)).
    virtual void OnInitialUpdate();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCSTR m_lpszTemplateName;

protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCSTR lpszTemplateName);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

private:
    friend INT_PTR CALLBACK AfxFormProc(HWND, UINT, WPARAM, LPARAM);
};
