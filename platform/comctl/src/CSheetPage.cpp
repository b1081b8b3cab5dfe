/*
 * Turns a caller's page record into an object the sheet can keep, and makes the page's dialog when
 * it is asked for. Creation copies the record, finds the dialog template and reads size and
 * caption from its head; the caption is the title unless the record brings its own. The window
 * comes later and is handed the address of the copied record, as is the caller's callback.
 * Destruction makes the callback's release call, lowers the caller's page counter and destroys a
 * window that still exists.
 */
#include "CSheetPage.h"

#include <algorithm>
#include <cstring>

namespace platform::comctl {

namespace {

// Steps over a menu, class or caption field; a string is copied out.
const WORD* ReadField(const WORD* at, const WORD* end, std::string* text)
{
    // Null means the field runs past the end of the template; any other result is where the next
    // field starts.
    if (at >= end)
        return nullptr;
    if (*at == 0)
        return at + 1;
    // 0xFFFF announces an ordinal in the following word, so two words are stepped over and text
    // stays as it was.
    if (*at == 0xFFFF)
        return at + 2 <= end ? at + 2 : nullptr;
    const WORD* start = at;
    while (at < end && *at)
        ++at;
    if (at >= end)
        return nullptr;
    if (text) {
        std::vector<WCHAR> wide(start, at);
        wide.push_back(0);
        char converted[256] = {};
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), -1, converted, sizeof(converted), nullptr, nullptr);
        *text = converted;
    }
    return at + 1;
}

} // namespace

bool ReadTemplateHead(const void* data, size_t size, CTemplateHead& head)
{
    if (!data || size < sizeof(DLGTEMPLATE))
        return false;
    const auto* words = static_cast<const WORD*>(data);
    const WORD* end = words + size / sizeof(WORD);
    const WORD* fields = nullptr;
    // The words 1 and 0xFFFF open the extended form, whose head has another layout and length, so
    // the fields after it start elsewhere.
    if (size >= sizeof(DLGTEMPLATEEX) && words[0] == 1 && words[1] == 0xFFFF) {
        DLGTEMPLATEEX extended{};
        std::memcpy(&extended, data, sizeof(extended));
        head.m_dwStyle = extended.style;
        head.m_sizeUnits = SIZE{extended.cx, extended.cy};
        fields = words + sizeof(DLGTEMPLATEEX) / sizeof(WORD);
    } else {
        DLGTEMPLATE plain{};
        std::memcpy(&plain, data, sizeof(plain));
        head.m_dwStyle = plain.style;
        head.m_sizeUnits = SIZE{plain.cx, plain.cy};
        fields = words + sizeof(DLGTEMPLATE) / sizeof(WORD);
    }
    fields = ReadField(fields, end, nullptr);   // menu
    fields = fields ? ReadField(fields, end, nullptr) : nullptr;   // class
    return fields && ReadField(fields, end, &head.m_strCaption);
}

CSheetPage* CSheetPage::Create(const PROPSHEETPAGEA& record)
{
    if (record.dwSize < offsetof(PROPSHEETPAGEA, pfnCallback))
        return nullptr;
    auto* page = new CSheetPage();
    // Whole, with what the caller keeps after the record; the copy is what
    // the page's dialog and callback are given.
    page->m_abRecord.resize(std::max<size_t>(record.dwSize, sizeof(PROPSHEETPAGEA)), 0);
    std::memcpy(page->m_abRecord.data(), &record, record.dwSize);
    PROPSHEETPAGEA& copy = page->Record();
    copy.dwSize = record.dwSize;
    if (record.dwSize < sizeof(PROPSHEETPAGEA))
        copy.pcRefParent = nullptr;
    size_t templateSize = 0;
    if (copy.dwFlags & PSP_DLGINDIRECT) {
        // Only the pointer is kept, so the caller's template must stay in place until MakeWindow
        // has used it.
        page->m_pTemplate = copy.pResource;
        templateSize = 64 * 1024;   // the caller's memory; the head is all that is read of it
    } else if (HRSRC found = FindResourceA(copy.hInstance, copy.pszTemplate, RT_DIALOG)) {
        page->m_pTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(copy.hInstance, found)));
        templateSize = SizeofResource(copy.hInstance, found);
    }
    if (!page->m_pTemplate || !ReadTemplateHead(page->m_pTemplate, templateSize, page->m_head)) {
        delete page;
        return nullptr;
    }
    page->m_strTitle = page->m_head.m_strCaption;
    if ((copy.dwFlags & PSP_USETITLE) && copy.pszTitle) {
        if (IS_INTRESOURCE(copy.pszTitle)) {
            char text[256] = {};
            LoadStringA(copy.hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(copy.pszTitle)), text, sizeof(text));
            page->m_strTitle = text;
        } else {
            page->m_strTitle = copy.pszTitle;
        }
    }
    // Counted only once the template has been read, and matched by the decrement in the
    // destructor.
    if ((copy.dwFlags & PSP_USEREFPARENT) && copy.pcRefParent)
        ++*copy.pcRefParent;
    return page;
}

CSheetPage::~CSheetPage()
{
    PROPSHEETPAGEA& copy = Record();
    if ((copy.dwFlags & PSP_USECALLBACK) && copy.pfnCallback)
        copy.pfnCallback(nullptr, PSPCB_RELEASE, &copy);
    if ((copy.dwFlags & PSP_USEREFPARENT) && copy.pcRefParent && *copy.pcRefParent)
        --*copy.pcRefParent;
    // A child window dies with its parent, so the handle may outlive the window it named. The
    // record is a member and still exists while the dialog handles its last messages.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

bool CSheetPage::MakeWindow(HWND sheet)
{
    if (m_hWnd)
        return true;
    PROPSHEETPAGEA& copy = Record();
    // Zero from the callback refuses the page. m_hWnd then stays null, so a later call asks again.
    if ((copy.dwFlags & PSP_USECALLBACK) && copy.pfnCallback && !copy.pfnCallback(nullptr, PSPCB_CREATE, &copy))
        return false;
    m_hWnd = CreateDialogIndirectParamA(copy.hInstance, m_pTemplate, sheet, copy.pfnDlgProc,
                                        reinterpret_cast<LPARAM>(&copy));
    return m_hWnd != nullptr;
}

} // namespace platform::comctl
