// A popup menu on the screen and its modal loop (TrackPopupMenu): laid out
// from the menu's items, highlighted under the mouse or the arrow keys,
// ended by a choice, Escape or a click elsewhere.
//
//   event                         | result
//   ------------------------------|------------------------------------------
//   mouse moves over an item      | highlight it (separators and grey items too, not chosen)
//   button up over enabled item   | choose it (right button only with TPM_RIGHTBUTTON)
//   button down outside the menu  | cancel
//   Up / Down                     | highlight the previous / next enabled item
//   Return                        | choose the highlighted item
//   Escape                        | cancel
//   the owner window dies         | cancel
#pragma once

#include "CMenuTable.h"

#include <vector>

namespace platform::user {

class CPopupMenu {
public:
    // Runs the menu at (x, y) with the TPM_* flags; the chosen command id,
    // or 0 when cancelled.
    static UINT Track(HMENU menu, UINT flags, POINT at, HWND owner);

    // While a menu is open: its window, and where an item lies on screen.
    static HWND OpenWindow();
    static bool ItemScreenRect(UINT commandId, RECT& rect);
    static std::vector<std::string> OpenItemTexts();

private:
    struct CLayoutItem {
        RECT m_rcItem;
        CMenuItem m_item;   // a copy: the menu may change while it is open
    };

    CPopupMenu(HMENU menu, std::shared_ptr<CMenu> data, UINT flags, HWND owner);
    void Layout(POINT at);
    UINT Run();
    int ItemAtScreenPoint(POINT point) const;
    bool Selectable(int index) const;
    void Highlight(int index);
    void Paint(HDC dc) const;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HMENU m_hMenu;
    std::shared_ptr<CMenu> m_pMenu;
    UINT m_nFlags;
    HWND m_hOwner;
    HWND m_hWnd = nullptr;
    std::vector<CLayoutItem> m_layout;
    int m_nHighlight = -1;
};

} // namespace platform::user
