// CRichEditCtrl: the framework's wrapper of a rich edit control. The
// control's module is loaded by AfxInitRichEdit.
#pragma once

#include <mfc/CWnd.h>

#include <richedit.h>

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // bSysColor: the window colour of the system; else cr. The previous one.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    DWORD SetEventMask(DWORD dwEventMask);
    DWORD GetEventMask() const;
    void SetSel(LONG nStartChar, LONG nEndChar);
    void SetSel(CHARRANGE& cr);
    void GetSel(LONG& nStartChar, LONG& nEndChar) const;
    void GetSel(CHARRANGE& cr) const;
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    CString GetSelText() const;
    LONG GetTextLength() const;
    LONG GetTextRange(int nFirst, int nLast, CString& refString) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetParaFormat(PARAFORMAT& pf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    void LimitText(LONG nChars = 0);
    LONG LineFromChar(LONG nIndex) const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void HideSelection(BOOL bHide, BOOL bPerm);
};
