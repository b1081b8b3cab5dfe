/*
 * Turns each list box operation into one LB_ message to the control, which holds all items and
 * selection itself. Results come back as the control gave them, so callers test for LB_ERR (-1)
 * rather than an exception. Owner-draw messages travel the other way: the parent reflects them to
 * OnChildNotify, which offers them to the virtual item handlers before the base class.
 */
#include "OwnerDraw.h"
#include "ListItemText.h"

#include <afxwin.h>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

LPARAM Text(LPCSTR psz)
{
    return reinterpret_cast<LPARAM>(psz);
}

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
// An index of -1 clears the selection, and the control then answers LB_ERR although nothing went
// wrong.
int CListBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    // LB_ERR for a bad index looks the same as a stored value of -1.
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const
{
    // The buffer must hold GetTextLen(nIndex) + 1 characters, since the control is told no size.
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    AfxGetItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

int CListBox::GetTextLen(int nIndex) const
{
    return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}

// With LBS_SORT the returned index is the sorted place, not the end. An owner-drawn box without
// LBS_HASSTRINGS stores the pointer itself as item data, so what it points to must outlive the
// item.
int CListBox::AddString(LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(lpszItem))); }

int CListBox::InsertString(int nIndex, LPCSTR lpszItem)
{
    // Index -1 appends; LBS_SORT is not applied here.
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(lpszItem)));
}

// Returns the number of items left; later items move down by one index.
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }

int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const
{
    // Matches a prefix, ignoring case, from the item after nStartAfter and wraps round to the top;
    // -1 searches the whole list.
    return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(lpszFind)));
}

int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem)
{
    return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem)));
}



int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    // The index must be 0 unless the box has LBS_OWNERDRAWVARIABLE, as otherwise all items share
    // one height.
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}

int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

int CListBox::GetItemHeight(int nIndex) const
{
    return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

// Owner-drawn list boxes override these; the defaults leave the item as
// the control has it (compare: equal).
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base class sees the message just when the owner-draw step did not take it.
    return AfxReflectOwnerDraw(*this, message, lParam, pResult, true) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
