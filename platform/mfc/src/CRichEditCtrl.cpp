/*
 * Turns calls into messages for a rich edit window; text, selection and formats live in the
 * control, and the object caches none of them. Positions are character indexes, passed as
 * CHARRANGE pairs where a range is needed. The two text readers let the control write straight
 * into a CString buffer and then cut it to the count the control reports.
 */
#include <afxcmn.h>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // This class is registered by the rich edit 1.0 library, which must be loaded beforehand or
    // the creation fails.
    return CWnd::Create(RICHEDIT_CLASS10A, NULL, dwStyle, rect, pParentWnd, nID);
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    // A nonzero bSysColor selects the system window colour and makes the control ignore cr. The
    // previous colour is returned.
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, cr));
}

// The mask is replaced as a whole, so to add one event, combine it with GetEventMask first. The
// old mask is returned.
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask)); }
DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }

void CRichEditCtrl::SetSel(LONG nStartChar, LONG nEndChar)
{
    // A named variable is needed because the other overload takes a non-const reference. The pair
    // 0, -1 selects everything.
    CHARRANGE range{nStartChar, nEndChar};
    SetSel(range);
}

void CRichEditCtrl::SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }

void CRichEditCtrl::GetSel(LONG& nStartChar, LONG& nEndChar) const
{
    CHARRANGE range{};
    GetSel(range);
    nStartChar = range.cpMin;
    nEndChar = range.cpMax;
}

void CRichEditCtrl::GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }

void CRichEditCtrl::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE range{};
    GetSel(range);
    CString strText;
    const int nLength = static_cast<int>(range.cpMax - range.cpMin);
    // A bare caret has cpMin equal to cpMax, so there is nothing to ask for. A selection from 3 to
    // 8 gives a length of 5.
    if (nLength <= 0)
        return strText;
    // The control also writes a terminator, which lands in the slot std::string keeps after its
    // last character.
    const LRESULT lCopied = SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(strText.GetBuffer(nLength)));
    strText.ReleaseBuffer(static_cast<int>(lCopied));
    return strText;
}

LONG CRichEditCtrl::GetTextLength() const { return static_cast<LONG>(SendMessage(WM_GETTEXTLENGTH)); }

LONG CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const
{
    refString.Empty();
    // A nLast of -1 is no shorthand for the end of the text here: it gives 0 and an empty string.
    if (nLast <= nFirst)
        return 0;
    TEXTRANGEA range{{nFirst, nLast}, refString.GetBuffer(nLast - nFirst)};
    const LONG nCopied = static_cast<LONG>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    refString.ReleaseBuffer(static_cast<int>(nCopied));
    return nCopied;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    // The control tells the structure's version by its size, so it is filled in here and callers
    // need not set it.
    cf.cbSize = sizeof cf;
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof cf;
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof cf;
    // The wParam picks the source: 0 reads the default format, 1 the selection's.
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof cf;
    // The returned mask shows which attributes are the same throughout the selection; the others
    // are mixed.
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, 1, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf)
{
    pf.cbSize = sizeof pf;
    return static_cast<BOOL>(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    pf.cbSize = sizeof pf;
    return static_cast<DWORD>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

// The limit travels in lParam, which leaves room for more than 16 bits.
void CRichEditCtrl::LimitText(LONG nChars) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
LONG CRichEditCtrl::LineFromChar(LONG nIndex) const { return static_cast<LONG>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex)); }
BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
