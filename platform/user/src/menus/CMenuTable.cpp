/*
 * Maps menu handles to shared menu objects in one process-wide table, and finds items by command
 * or position. The mutex guards the map and the next handle value, not the contents of a menu. A
 * caller of Find holds a shared_ptr, so the object outlives a Destroy that happens meanwhile,
 * though its handle no longer resolves.
 */
#include "menus/CMenuTable.h"

#include <algorithm>

namespace platform::user {

CMenuTable& CMenuTable::Instance()
{
    static CMenuTable table;
    return table;
}

HMENU CMenuTable::Create(bool popup)
{
    auto menu = std::make_shared<CMenu>();
    menu->m_bPopup = popup;
    std::lock_guard lock(m_mutex);
    // Values climb by 4, as in 0x30010 and then 0x30014, and Destroy does not give them back, so a
    // stale handle does not match a newer menu.
    const uintptr_t value = m_nextHandle;
    m_nextHandle += 4;
    m_menus.emplace(value, std::move(menu));
    return reinterpret_cast<HMENU>(value);
}

std::shared_ptr<CMenu> CMenuTable::Find(HMENU menu) const
{
    // A miss leaves the last error untouched; FindOrFail is the variant that sets it.
    std::lock_guard lock(m_mutex);
    auto found = m_menus.find(reinterpret_cast<uintptr_t>(menu));
    return found == m_menus.end() ? nullptr : found->second;
}

std::shared_ptr<CMenu> CMenuTable::FindOrFail(HMENU menu) const
{
    std::shared_ptr<CMenu> found = Find(menu);
    if (!found)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return found;
}

BOOL CMenuTable::Destroy(HMENU handle)
{
    std::shared_ptr<CMenu> menu;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_menus.find(reinterpret_cast<uintptr_t>(handle));
        if (found == m_menus.end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        menu = found->second;
        // Erased before its submenus are visited, so a menu that contains one of its parents ends
        // the recursion. The lock is released first too, because each nested Destroy takes this
        // non-recursive mutex again.
        m_menus.erase(found);
    }
    for (const CMenuItem& item : menu->m_items) {
        if (item.m_hSubMenu)
            Destroy(item.m_hSubMenu);
    }
    return TRUE;
}

int CMenuTable::Locate(HMENU handle, UINT item, UINT flags, HMENU& holder)
{
    std::vector<HMENU> searched;
    return LocateOnce(handle, item, flags, holder, searched);
}

int CMenuTable::LocateOnce(HMENU handle, UINT item, UINT flags, HMENU& holder, std::vector<HMENU>& searched)
{
    std::shared_ptr<CMenu> menu = Instance().Find(handle);
    if (!menu || std::find(searched.begin(), searched.end(), handle) != searched.end())
        return -1;
    searched.push_back(handle);
    if (flags & MF_BYPOSITION) {
        // The holder is set even when the position is out of range and the result is -1.
        holder = handle;
        return item < menu->m_items.size() ? static_cast<int>(item) : -1;
    }
    for (size_t i = 0; i < menu->m_items.size(); ++i) {
        const CMenuItem& entry = menu->m_items[i];
        if (!entry.m_hSubMenu && !entry.IsSeparator() && entry.m_nId == item) {
            holder = handle;
            return static_cast<int>(i);
        }
    }
    // Submenus are searched too; a popup item also answers to its own id.
    for (size_t i = 0; i < menu->m_items.size(); ++i) {
        const CMenuItem& entry = menu->m_items[i];
        if (!entry.m_hSubMenu)
            continue;
        // The inside of a submenu is tried before the popup item's own id: if a popup item has id
        // 5 and holds a command 5, the inner command is found.
        const int inside = LocateOnce(entry.m_hSubMenu, item, flags, holder, searched);
        if (inside >= 0)
            return inside;
        if (entry.m_nId == item) {
            holder = handle;
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace platform::user
