/*
 * Keeps a stack of open popups and tells the owner window as levels open, change highlight and
 * close. Open pushes a level, CloseFrom pops from the innermost outwards, and OpenSubmenu combines
 * them: it highlights the parent item, drops deeper levels and opens the new one beside the
 * parent. The owner is told through SendMessageA, so its handlers run in the middle of these
 * methods and may destroy menus or the owner itself, which is why handles are tested again after a
 * send.
 */
#include "menus/CMenuCascade.h"

namespace platform::user {

namespace {

constexpr int SUBMENU_OVERLAP = 3;   // a submenu covers its parent's edge by this much

} // namespace

bool CMenuCascade::MenusAlive() const
{
    for (const auto& level : m_levels) {
        if (!IsMenu(level->Menu()))
            return false;
    }
    return true;
}

int CMenuCascade::LevelAt(POINT screen) const
{
    // Innermost first: a submenu covers its parent's edge by 3 pixels, and a point in that strip
    // belongs to the submenu.
    for (int level = Count() - 1; level >= 0; --level) {
        if (Level(level).Contains(screen))
            return level;
    }
    return -1;
}

bool CMenuCascade::IsOpen(HMENU menu) const
{
    for (const auto& level : m_levels) {
        if (level->Menu() == menu)
            return true;
    }
    return false;
}

bool CMenuCascade::Open(HMENU menu, int openedBy, bool system, UINT flags, POINT at, POINT flipTo)
{
    SendMessageA(m_hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(std::max(openedBy, 0), system));
    std::shared_ptr<CMenu> data = CMenuTable::Instance().Find(menu);
    if (!data || !IsWindow(m_hOwner))
        return false;
    auto popup = std::make_unique<CPopupMenu>(menu, std::move(data), m_hOwner, openedBy);
    if (!popup->Show(at, flags, flipTo))
        return false;
    m_levels.push_back(std::move(popup));
    return true;
}

bool CMenuCascade::OpenSubmenu(int level, int item)
{
    CPopupMenu& parent = Level(level);
    if (!parent.OpensSubmenu(item))
        return false;
    const HMENU submenu = parent.Item(item).m_hSubMenu;
    // The wanted submenu is already the next level, so it and whatever is open below it stay as
    // they are.
    if (level + 1 < Count() && Level(level + 1).Menu() == submenu)
        return true;
    // Select returns early when the item is already highlighted, so CloseFrom is still needed to
    // drop another submenu left open.
    Select(level, item, false);
    CloseFrom(level + 1);
    if (IsOpen(submenu) || !IsWindow(m_hOwner))
        return false;
    RECT window{};
    GetWindowRect(parent.Window(), &window);
    const RECT itemRect = parent.ItemScreenRect(item);
    return Open(submenu, item, parent.IsSystem(), TPM_LEFTALIGN | TPM_TOPALIGN,
                POINT{window.right - SUBMENU_OVERLAP, itemRect.top - SUBMENU_OVERLAP},
                POINT{window.left + SUBMENU_OVERLAP, itemRect.bottom + SUBMENU_OVERLAP});
}

void CMenuCascade::CloseFrom(int level)
{
    while (level >= 0 && Count() > level) {
        const HMENU menu = m_levels.back()->Menu();
        const bool system = m_levels.back()->IsSystem();
        // The menu and system flag are copied beforehand because pop_back destroys the popup that
        // holds them.
        m_levels.pop_back();
        if (IsWindow(m_hOwner))
            SendMessageA(m_hOwner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, system ? MF_SYSMENU : 0));
    }
}

void CMenuCascade::Select(int level, int item, bool byMouse, bool keepDeeper)
{
    CPopupMenu& popup = Level(level);
    if (popup.Highlighted() == item)
        return;
    if (!keepDeeper)
        CloseFrom(level + 1);
    popup.Highlight(item);
    if (item >= 0 && IsWindow(m_hOwner))
        SendMenuSelect(m_hOwner, popup.Item(item), item, popup.Menu(), popup.IsSystem(), byMouse);
}

void CMenuCascade::SendMenuSelect(HWND owner, const CMenuItem& item, int index, HMENU menu, bool system, bool byMouse)
{
    UINT flags = ((item.m_nType | item.m_nState) & 0xFFFF) | MF_HILITE;
    if (item.m_hSubMenu)
        flags |= MF_POPUP;
    if (byMouse)
        flags |= MF_MOUSESELECT;
    if (system)
        flags |= MF_SYSMENU;
    // An item with a submenu is named by position: the third item sends 2 with MF_POPUP set, while
    // a plain item with command 40 sends 40.
    const UINT id = item.m_hSubMenu ? static_cast<UINT>(index) : item.m_nId;
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
}

} // namespace platform::user
