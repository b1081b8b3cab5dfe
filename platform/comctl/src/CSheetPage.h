// One page of a property sheet (behind an HPROPSHEETPAGE): the caller's
// PROPSHEETPAGEA copied whole (with any data of the caller's after it), the
// caption and size read from its dialog template, and the page's window
// once the sheet has shown it.
#pragma once

#include <prsht.h>
#include <windows.h>

#include <string>
#include <vector>

namespace platform::comctl {

// What a dialog template's head says (either form).
struct CTemplateHead {
    DWORD m_dwStyle = 0;
    SIZE m_sizeUnits{};   // dialog units
    std::string m_strCaption;
};
bool ReadTemplateHead(const void* data, size_t size, CTemplateHead& head);

class CSheetPage {
public:
    // NULL when the record is too short or its template cannot be found.
    static CSheetPage* Create(const PROPSHEETPAGEA& record);
    static CSheetPage* FromHandle(HPROPSHEETPAGE handle) { return reinterpret_cast<CSheetPage*>(handle); }
    HPROPSHEETPAGE Handle() { return reinterpret_cast<HPROPSHEETPAGE>(this); }
    ~CSheetPage();
    CSheetPage(const CSheetPage&) = delete;
    CSheetPage& operator=(const CSheetPage&) = delete;

    PROPSHEETPAGEA& Record() { return *reinterpret_cast<PROPSHEETPAGEA*>(m_abRecord.data()); }
    const std::string& Title() const { return m_strTitle; }
    SIZE SizeUnits() const { return m_head.m_sizeUnits; }
    HWND Window() const { return m_hWnd; }
    void Forget() { m_hWnd = nullptr; }
    // Makes the page's dialog as a child of the sheet; false when the
    // page's callback or its dialog refuses.
    bool MakeWindow(HWND sheet);

private:
    CSheetPage() = default;

    std::vector<unsigned char> m_abRecord;   // the caller's record, dwSize bytes, 8-byte aligned
    const DLGTEMPLATE* m_pTemplate = nullptr;
    CTemplateHead m_head;
    std::string m_strTitle;
    HWND m_hWnd = nullptr;
};

} // namespace platform::comctl
