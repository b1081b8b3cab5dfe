// The open popups of a menu loop, outermost first, and what the owner hears
// of them: WM_INITMENUPOPUP before a level shows (the owner may check, grey
// or destroy items then), WM_MENUSELECT as a level's highlight moves,
// WM_UNINITMENUPOPUP as a level closes. A submenu opens beside its item, on
// the other side when the screen ends there, and never a second time in the
// same cascade (a menu that holds one of its own parents).
#pragma once

#include "menus/CPopupMenu.h"

#include <memory>
#include <vector>

namespace platform::user {

class CMenuCascade {
public:
    explicit CMenuCascade(HWND owner) : m_hOwner(owner) {}

    int Count() const { return static_cast<int>(m_levels.size()); }
    bool IsEmpty() const { return m_levels.empty(); }
    CPopupMenu& Level(int index) const { return *m_levels[static_cast<size_t>(index)]; }
    CPopupMenu& Innermost() const { return *m_levels.back(); }
    // Every open level's menu still exists.
    bool MenusAlive() const;
    // The innermost level holding a screen point, or -1.
    int LevelAt(POINT screen) const;
    bool IsOpen(HMENU menu) const;

    // Shows `menu` as the next level once its owner has been told, placed as
    // CPopupMenu::Show says; false when the owner or the menu is gone by then.
    bool Open(HMENU menu, int openedBy, bool system, UINT flags, POINT at, POINT flipTo);
    // Opens the submenu of an item of a level beside it (closing deeper
    // levels first); true when it is open, already or now.
    bool OpenSubmenu(int level, int item);
    void CloseFrom(int level);

    // Highlights an item of a level (-1: none); deeper levels close unless
    // `keepDeeper`.
    void Select(int level, int item, bool byMouse, bool keepDeeper = false);
    // WM_MENUSELECT for an item: a popup item by its position, any other by
    // its command.
    static void SendMenuSelect(HWND owner, const CMenuItem& item, int index, HMENU menu, bool system, bool byMouse);

private:
    HWND m_hOwner;
    std::vector<std::unique_ptr<CPopupMenu>> m_levels;
};

} // namespace platform::user
