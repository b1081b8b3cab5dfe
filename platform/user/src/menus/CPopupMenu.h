// One popup menu on the screen: its items laid out from the menu, its window
// placed on the screen, drawn with the highlighted item and the arrows of
// submenus. The modal loop that drives one or more of them (a cascade) is
// CMenuTracker's.
#pragma once

#include "menus/CMenuTable.h"

#include <string>
#include <vector>

namespace platform::user {

class CPopupMenu {
public:
    // `openedBy`: the item of the parent level (or of the bar) that opened
    // this one, -1 for none.
    CPopupMenu(HMENU menu, std::shared_ptr<CMenu> data, HWND owner, int openedBy);
    ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    // Lays the items out and shows the menu with the corner or edge that the
    // TPM_* alignment names at `at`. A menu that would leave the screen
    // moves to the other side: its right edge to `flipTo.x`, or its bottom
    // edge to `flipTo.y`. False when its window cannot be made.
    bool Show(POINT at, UINT flags, POINT flipTo);

    HMENU Menu() const { return m_hMenu; }
    bool IsSystem() const { return m_pMenu->m_bSystem; }
    HWND Window() const { return m_hWnd; }
    int OpenedBy() const { return m_nOpenedBy; }
    int Count() const { return static_cast<int>(m_layout.size()); }
    const CMenuItem& Item(int index) const { return m_layout[static_cast<size_t>(index)].m_item; }

    bool Contains(POINT screen) const;
    int ItemAtScreenPoint(POINT screen) const;
    RECT ItemScreenRect(int index) const;
    // Enabled and not a separator.
    bool Selectable(int index) const;
    // An enabled item that opens a submenu.
    bool OpensSubmenu(int index) const;
    // The next selectable item from `from` in the direction of `step`
    // (wrapping); `from` itself when there is none.
    int Step(int from, int step) const;

    int Highlighted() const { return m_nHighlight; }
    void Highlight(int index);
    std::vector<std::string> Texts() const;
    std::vector<int> ItemsWithMnemonic(char letter) const;

private:
    struct CLayoutItem {
        RECT m_rcItem;
        CMenuItem m_item;   // a copy: the menu may change while it is open
    };

    void Paint(HDC dc) const;
    void DrawOwnerDrawn(HDC dc, const CLayoutItem& entry, bool highlighted) const;
    static void DrawItemBitmap(HDC dc, HBITMAP picture, const RECT& place);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HMENU m_hMenu;
    std::shared_ptr<CMenu> m_pMenu;
    HWND m_hOwner;
    HWND m_hWnd = nullptr;
    int m_nOpenedBy;
    std::vector<CLayoutItem> m_layout;
    int m_nHighlight = -1;
};

// The window class of menus ("#32768"), registered on first use.
const char* MenuWindowClass();

} // namespace platform::user
