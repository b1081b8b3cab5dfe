// The demo's pages: child windows whose items are made by id, as a dialog
// template would make them, and bound to the demo's control classes with
// DDX_Control. The mixer page shows its faders' levels; the list page the
// chosen entry.
#pragma once

#include "CDemoEdit.h"
#include "CDemoFader.h"
#include "CDemoList.h"

class CDemoPage : public CWnd {
public:
    BOOL CreatePage(CWnd* pParent, const RECT& rect, UINT nID);

protected:
    // Makes the page's items (children with their ids).
    virtual void CreateItems() = 0;
    HWND MakeItem(LPCSTR lpszClass, DWORD dwStyle, const RECT& rect, int nID, LPCSTR lpszText = "");
};

class CMixerPage : public CDemoPage {
public:
    enum { ID_FADER_FIRST = 1680, FADER_COUNT = 3, ID_NAME = 1690 };
    CDemoFader m_faders[FADER_COUNT];
    CDemoEdit m_name;

protected:
    void CreateItems() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()
};

class CListPage : public CDemoPage {
public:
    enum { ID_LIST = 1700 };
    CDemoList m_list;
    CString m_strChosen;

protected:
    void CreateItems() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
