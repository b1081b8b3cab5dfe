// What the dialog manager keeps for each dialog window beyond its
// DWLP_* extra bytes: its font and dialog base units, the default push
// button, the control that had the focus when it was deactivated, and
// whether EndDialog has been called (with what result).
#pragma once

#include <windows.h>

namespace platform::user {

struct CDialogState {
    HFONT m_hFont = nullptr;           // what WM_GETFONT answers
    HFONT m_hOwnedFont = nullptr;      // made from the template's DS_SETFONT; deleted with the dialog
    SIZE m_baseUnits{};                // horizontal and vertical dialog base units, in pixels
    UINT m_nDefaultId = 0;             // DM_SETDEFID; 0 while there is none
    HWND m_hSavedFocus = nullptr;
    bool m_bModal = false;
    bool m_bEnded = false;
    INT_PTR m_nResult = 0;
    HWND m_hDisabledOwner = nullptr;   // the owner a modal loop disabled, enabled again by EndDialog

    // The dialog's state, made on first use; nullptr for a handle that is not a window.
    static CDialogState* Of(HWND dialog);
    // The dialog's state if it has one.
    static CDialogState* Find(HWND dialog);
    // Drops it, deleting the font the dialog made (at WM_NCDESTROY).
    static void Forget(HWND dialog);
};

} // namespace platform::user
