// Makes a dialog from a template: the window in the template's font and
// dialog units, one control per item, WM_INITDIALOG and the first focus.
#pragma once

#include "resources/DialogTemplate.h"

#include <windows.h>

#include <string>

namespace platform::user {

class CDialogBuilder {
public:
    CDialogBuilder(HINSTANCE instance, const CDialogTemplate& dialogTemplate, HWND parent, DLGPROC procedure,
                   LPARAM initParam);

    // The dialog, or nullptr (last error set) when the window or a control
    // could not be made (unless DS_NOFAILCREATE) or it was destroyed while
    // it initialised. A modal dialog is left hidden for its loop to show.
    HWND Create(bool modal);

private:
    HFONT MakeFont() const;
    RECT PlaceWindow(DWORD style, DWORD exStyle, bool hasMenu) const;
    bool CreateItem(HWND dialog, const CDialogItem& item);
    void Initialise(HWND dialog);

    static std::string Ansi(const std::u16string& text);
    // A class or title field as CreateWindowExA takes it: a number as "#N".
    static std::string NameOf(const CTemplateName& name);
    static std::string ItemClassOf(const CTemplateName& name);

    HINSTANCE m_hInstance;
    const CDialogTemplate& m_template;
    HWND m_hParent;
    DLGPROC m_pfnProcedure;
    LPARAM m_lInitParam;
    HFONT m_hFont = nullptr;
    SIZE m_baseUnits{};
};

} // namespace platform::user
