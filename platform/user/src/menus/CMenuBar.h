// A window's menu bar as a menu loop and the harness see it: its items on
// the screen, which of them opens a popup or is a command, the letters they
// answer to, and the item a loop has highlighted.
#pragma once

#include "menus/CMenuTable.h"

#include <vector>

namespace platform::user {

class CMenuBar {
public:
    CMenuBar(HWND owner, HMENU menu) : m_hOwner(owner), m_hMenu(menu) {}

    HMENU Menu() const { return m_hMenu; }
    HWND Owner() const { return m_hOwner; }
    // Still a menu, and still the owner's.
    bool IsValid() const;
    int Count() const;
    // A copy of the item at a position; false when there is none.
    bool Item(int index, CMenuItem& item) const;
    // Enabled, not a separator, without a popup: a command of its own.
    bool IsCommand(int index, UINT& command) const;
    // The popup an enabled item opens, or nullptr.
    HMENU PopupOf(int index) const;
    // The next item that is not a separator from `from` in the direction of
    // `step` (wrapping).
    int Step(int from, int step) const;
    std::vector<int> ItemsWithMnemonic(char letter) const;

    int ItemAtScreenPoint(POINT screen) const { return ItemAtScreenPoint(m_hOwner, screen); }
    bool ItemScreenRect(int index, RECT& rect) const { return ItemScreenRect(m_hOwner, index, rect); }

    int Hot() const { return m_nHot; }
    // Highlights an item (-1: none) and redraws the bar.
    void SetHot(int index);

    // The same for any top-level window's own bar.
    static int ItemAtScreenPoint(HWND window, POINT screen);
    static bool ItemScreenRect(HWND window, int index, RECT& rect);

private:
    HWND m_hOwner;
    HMENU m_hMenu;
    int m_nHot = -1;
};

} // namespace platform::user
