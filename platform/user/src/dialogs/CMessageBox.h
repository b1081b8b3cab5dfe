// MessageBoxA: a modal dialog of the dialog class with an icon (a STATIC),
// the text (a STATIC) and a row of push buttons (BUTTONs), run in the
// dialog manager's modal loop with the owner disabled. The test hook of
// <platform/ui_harness.h> sees every box and may answer it.
//
//   input                               | answer
//   ------------------------------------|------------------------------
//   click on a button, Space on it      | that button's id
//   Return                              | the focused button (at first the default one)
//   Escape or the close box             | IDCANCEL when the box has Cancel, IDOK for MB_OK, else nothing
//   the hook returns a button's id      | that id
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::user {

class CMessageBox {
public:
    static int Run(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

private:
    struct CButton {
        int m_nId;
        const char* m_pszText;
    };

    CMessageBox(HWND owner, std::string text, std::string caption, UINT type);
    HWND Create();
    bool HasButton(int id) const;
    int CancelAnswer() const;
    // The button MB_DEFBUTTONn names (the first one when it has no such button).
    int DefaultAnswer() const;
    BOOL OnInitDialog(HWND dialog);
    BOOL OnCommand(HWND dialog, int id);
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hOwner;
    std::string m_strText;
    std::string m_strCaption;
    UINT m_nType;
    std::vector<CButton> m_buttons;
    HICON m_hIcon = nullptr;
};

} // namespace platform::user
