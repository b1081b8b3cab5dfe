// A property sheet: a dialog made from a template built here, with the tab
// control (0x3020) and the buttons as its items, so they exist when the
// sheet's WM_INITDIALOG arrives. Its default WM_INITDIALOG inserts the tabs,
// sizes the sheet to its largest page and shows the start page; pages are
// made the first time they are shown, as children of the sheet in the one
// page area, and hidden (not destroyed) when another page is shown. Buttons
// are found by id each time, so they may be replaced or missing.
#pragma once

#include "CSheetPage.h"

#include <prsht.h>
#include <windows.h>

#include <memory>
#include <vector>

namespace platform::comctl {

class CPropertySheet {
public:
    explicit CPropertySheet(const PROPSHEETHEADERA& header);
    ~CPropertySheet();
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    // False when a page's template cannot be found.
    bool AddPages(const PROPSHEETHEADERA& header);
    // The sheet's dialog, made hidden (modal) or shown (modeless).
    HWND Create();
    // The modal loop; returns PropertySheetA's answer.
    INT_PTR RunModal();

    // For a modeless sheet: the object lives as long as its window.
    void OwnedByWindow() { m_bOwnedByWindow = true; }

private:
    static INT_PTR CALLBACK SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool Wizard() const { return (m_dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
    HWND Tabs() const { return GetDlgItem(m_hWnd, IDC_PS_TABCONTROL); }
    int Count() const { return static_cast<int>(m_apPages.size()); }

    std::vector<WORD> BuildTemplate() const;
    void Initialise();
    void LayOut();
    // In pixels of the sheet's dialog units.
    SIZE LargestPage() const;
    RECT PageArea() const;

    // Pages
    LRESULT NotifyPage(int index, UINT code, LPARAM lParam = 0);
    bool CanLeave();
    bool Activate(int index, int direction);
    int IndexOf(HWND page) const;
    int IndexOf(HPROPSHEETPAGE page) const;

    // Buttons and endings
    void OnCommand(int id);
    bool Apply(bool closing);
    void Finish(INT_PTR result);
    BOOL IsSheetMessage(MSG& message);
    void SetWizardButtons(DWORD flags);

    DWORD m_dwFlags;
    HWND m_hParent;
    HINSTANCE m_hInstance;
    std::string m_strCaption;
    UINT m_nStartPage = 0;
    std::string m_strStartPage;
    PFNPROPSHEETCALLBACK m_pfnCallback;
    std::vector<std::unique_ptr<CSheetPage>> m_apPages;
    HWND m_hWnd = nullptr;
    int m_nCurrent = -1;
    bool m_bDone = false;
    bool m_bApplied = false;
    INT_PTR m_nResult = 0;
    INT_PTR m_nRestartFlags = 0;
    bool m_bOwnedByWindow = false;
};

} // namespace platform::comctl
