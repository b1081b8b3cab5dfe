// CDialog: a dialog box made from a template (a resource of the module,
// or one in memory with InitModalIndirect), modal (DoModal) or modeless
// (Create). The framework routes the dialog's messages through its map,
// calls OnInitDialog, whose default binds the items (UpdateData(FALSE)),
// and ends a modal dialog with EndDialog from OnOK / OnCancel.
//
// DoModal runs the dialog modeless under the framework's own modal loop
// (RunModalLoop), so that PreTranslateMessage of the dialog and its
// controls sees every message, and disables the owner meanwhile.
#pragma once

#include <mfc/CWnd.h>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // A modal dialog from a template in memory (kept by the caller).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
    // IDOK, IDCANCEL or EndDialog's result; -1 when the dialog cannot be
    // created.
    virtual INT_PTR DoModal();
    // Modeless.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    LPCSTR m_lpszTemplateName = NULL;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = NULL;
    CWnd* m_pParentWnd = NULL;
    HWND m_hWndTop = NULL;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    // The template: in memory, or the resource named by m_lpszTemplateName.
    LPCDLGTEMPLATE FindTemplate() const;
    // Creates the window through the dialog manager, hooked to this object.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd);

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// The dialog procedure of every framework dialog: it hands WM_INITDIALOG
// to OnInitDialog; everything else goes through the window's map.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
