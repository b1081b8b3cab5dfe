// The property-sheet functions over CPropertySheet and CSheetPage.
#include "CPropertySheet.h"

#include <prsht.h>

#include <memory>

using platform::comctl::CPropertySheet;
using platform::comctl::CSheetPage;

extern "C" {

HPROPSHEETPAGE WINAPI CreatePropertySheetPageA(LPCPROPSHEETPAGEA page)
{
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CSheetPage* made = CSheetPage::Create(*page);
    if (!made) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return made->Handle();
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page)
{
    if (!page)
        return FALSE;
    // The handle stands for a heap object, so it must not be used after this call.
    delete CSheetPage::FromHandle(page);
    return TRUE;
}

INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA header)
{
    // A header is accepted if its size reaches as far as pfnCallback, so callers with a shorter
    // structure still work.
    if (!header || header->dwSize < offsetof(PROPSHEETHEADERA, pfnCallback)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto sheet = std::make_unique<CPropertySheet>(*header);
    if (!sheet->AddPages(*header))
        return -1;
    // Ownership splits here. A modeless sheet outlives this call, so it is told that its window
    // owns it before the pointer lets go; if Create fails, the pointer still frees it. A modal
    // sheet is freed when RunModal returns.
    if (header->dwFlags & PSH_MODELESS) {
        HWND window = sheet->Create();
        if (!window)
            return -1;
        sheet->OwnedByWindow();
        sheet.release();   // its window deletes it
        return reinterpret_cast<INT_PTR>(window);
    }
    return sheet->RunModal();
}

} // extern "C"
