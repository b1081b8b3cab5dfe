// CPropertySheet: the framework's property sheet over the common controls'
// one. DoModal runs the sheet modeless under the framework's modal loop,
// which ends when the sheet has no current page any more
// (PSM_GETCURRENTPAGEHWND answers NULL once OK or Cancel closed it) or
// EndDialog is called; keyboard input goes through PSM_ISDIALOGMESSAGE.
#pragma once

#include <mfc/CPropertyPage.h>
#include <mfc/CTabCtrl.h>

#include <vector>

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADERA m_psh{};

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;
    // FALSE: one row of tabs that scrolls instead of stacked rows.
    void EnableStackedTabs(BOOL bStacked);
    void EndDialog(int nEndID);

    virtual INT_PTR DoModal();
    BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    // Called once the common control has set the sheet up (its tabs, size
    // and start page); the default makes the tabs one scrolling row when
    // stacked tabs are off.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    friend int CALLBACK AfxPropSheetCallback(HWND, UINT, LPARAM);
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    // The page records for the common control, in page order.
    void BuildPropPageArray();

    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEA> m_aPageRecords;
    CString m_strCaption;
    CWnd* m_pParentWnd = NULL;
    BOOL m_bStacked = TRUE;
    BOOL m_bModeless = FALSE;
    mutable CTabCtrl m_wrapTabs;   // GetTabControl's answer when no object is bound
};

int CALLBACK AfxPropSheetCallback(HWND hWnd, UINT message, LPARAM lParam);
