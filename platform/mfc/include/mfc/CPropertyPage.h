// CPropertyPage: one page of a property sheet, a dialog made from its
// template by the sheet when the page is first shown. m_psp is the page's
// record for the sheet; the framework hooks the page's window to this
// object as it is made and answers the sheet's PSN_* notifications with
// the virtual functions below.
#pragma once

#include <mfc/CDialog.h>

#include <commctrl.h>

class CPropertyPage : public CDialog {
    DECLARE_DYNCREATE(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);

    PROPSHEETPAGEA m_psp{};

    // TRUE: the page may be shown. The default refreshes the items from the
    // members each time but the first (OnInitDialog did that).
    virtual BOOL OnSetActive();
    // TRUE: the page may be left. The default reads the items back.
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL bChanged = TRUE);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    friend UINT CALLBACK AfxPropPageCallback(HWND, UINT, LPPROPSHEETPAGEA);
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
};

UINT CALLBACK AfxPropPageCallback(HWND hWnd, UINT message, LPPROPSHEETPAGEA pPropPage);
