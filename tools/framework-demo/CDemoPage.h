// The demo's pages: property pages made from the dialog templates of the
// program's resources, whose items are bound to the demo's control classes
// with DDX_Control. The mixer page shows its faders' levels; the list page
// the chosen entry.
#pragma once

#include "CDemoEdit.h"
#include "CDemoFader.h"
#include "CDemoList.h"

#include <afxdlgs.h>

class CMixerPage : public CPropertyPage {
public:
    enum { IDD = 101, ID_FADER_FIRST = 1680, FADER_COUNT = 3, ID_NAME = 1690 };
    CMixerPage() : CPropertyPage(IDD) {}
    CDemoFader m_faders[FADER_COUNT];
    CDemoEdit m_name;
    CString m_strName = "Studio A";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Leaving the page ends a fader's hover: a hidden fader must not keep
    // the mouse, nor the message bar its text.
    BOOL OnKillActive() override;
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    // Where a fader's name and level show: under the fader.
    CRect LabelRect(int nFader) const;
};

class CListPage : public CPropertyPage {
public:
    enum { IDD = 102, ID_LIST = 1700 };
    CListPage() : CPropertyPage(IDD) {}
    CDemoList m_list;
    CString m_strChosen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CRect TextRect() const;
};
