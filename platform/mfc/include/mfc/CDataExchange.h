// CDataExchange: the context of one DoDataExchange pass between a window's
// members and its dialog items (UpdateData). DDX_Control binds an item to
// a control object the first time (subclassing it), so that the object's
// message map and reflected messages apply to the item from then on.
#pragma once

#include <mfc/CWnd.h>

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;   // TRUE: items to members; FALSE: members to items
    CWnd* m_pDlgWnd;

    // The item's window, remembered as the one to focus if validation
    // fails; throws CNotSupportedException* when there is no such item.
    HWND PrepareCtrl(int nIDC);
    // Reports a failed validation: focuses the item and throws.
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = NULL;
};

// A failed exchange (validation or a missing item) ends UpdateData.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};
class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowNotSupportedException();

// Binds item nIDC to rControl (once: later passes leave it bound).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
