// MessageBoxA: a real modal box on the desktop (icon, text, buttons), run
// in its own loop with the owner disabled. The test hook of
// <platform/ui_harness.h> sees every box and may answer it.
//
//   input                               | answer
//   ------------------------------------|------------------------------
//   click on a button                   | that button's id
//   Return                              | the focused (default) button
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
    bool Create();
    int Loop();
    bool HasButton(int id) const;
    int CancelAnswer() const;
    // The button MB_DEFBUTTONn names (the first one when it has no such button).
    int DefaultAnswer() const;
    void Paint(HDC dc) const;
    static LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hOwner;
    std::string m_strText;
    std::string m_strCaption;
    UINT m_nType;
    std::vector<CButton> m_buttons;
    HWND m_hWnd = nullptr;
    HICON m_hIcon = nullptr;
    RECT m_rcText{};
    int m_nAnswer = 0;
};

} // namespace platform::user
