/*
 * Finds the menu item behind an accelerator's command and holds the command back when that item
 * cannot be chosen. The system menu is searched first and the menu bar second; a command found in
 * neither goes out at once as WM_COMMAND. For a command that is found, the item's state is read
 * only after the menu messages, so a handler can still enable or grey it in time.
 */
#include "menus/AcceleratorCommand.h"

#include "menus/CMenuTable.h"

#include <algorithm>
#include <vector>

namespace platform::user {

namespace {

// The position, in its parent menu, of the item that opens `submenu`
// (searching from `root`, each menu once); -1 when it is not below it.
int SubmenuPosition(HMENU root, HMENU submenu, std::vector<HMENU>& searched)
{
    // The list of searched menus ends the recursion when menus contain each other.
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(root);
    if (!menu || std::find(searched.begin(), searched.end(), root) != searched.end())
        return -1;
    searched.push_back(root);
    const std::vector<CMenuItem> items = menu->m_items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].m_hSubMenu == submenu)
            return static_cast<int>(i);
    }
    for (const CMenuItem& item : items) {
        if (item.m_hSubMenu) {
            // The index counts within the menu that holds the opener, not within root: an opener
            // third in a popup gives 2, wherever that popup hangs.
            const int inside = SubmenuPosition(item.m_hSubMenu, submenu, searched);
            if (inside >= 0)
                return inside;
        }
    }
    return -1;
}

} // namespace

void DeliverAcceleratorCommand(HWND window, WORD command)
{
    HMENU root = nullptr;
    HMENU holder = nullptr;
    int position = -1;
    bool system = false;
    if (GetWindowLongPtrA(window, GWL_STYLE) & WS_SYSMENU) {
        root = GetSystemMenu(window, FALSE);
        position = root ? CMenuTable::Locate(root, command, MF_BYCOMMAND, holder) : -1;
        system = position >= 0;
    }
    if (!system) {
        root = GetMenu(window);
        position = root ? CMenuTable::Locate(root, command, MF_BYCOMMAND, holder) : -1;
    }
    const UINT message = system ? WM_SYSCOMMAND : WM_COMMAND;
    if (position < 0) {
        SendMessageA(window, message, MAKEWPARAM(command, 1), 0);
        return;
    }
    if (!system && IsIconic(window))
        return;
    if (IsWindowEnabled(window) && !GetCapture()) {
        SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(root), 0);
        // An item directly on the bar has no popup to prepare, so WM_INITMENU is enough for it.
        if (holder != root || system) {
            std::vector<HMENU> searched;
            const int opener = system ? 0 : SubmenuPosition(root, holder, searched);
            SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holder), MAKELPARAM(std::max(opener, 0), system));
        }
        if (!IsWindow(window))
            return;
    }
    // GetMenuState answers -1, which has all bits set, for a position that no longer exists, so
    // the command is dropped then too.
    if (GetMenuState(holder, static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
        return;
    SendMessageA(window, message, MAKEWPARAM(command, 1), 0);
}

} // namespace platform::user
