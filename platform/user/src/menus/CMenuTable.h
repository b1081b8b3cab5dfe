// Menus: bars and popups with their items, by handle. A popup that is
// another menu's submenu is destroyed with it, as on the platform.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::user {

struct CMenuItem {
    UINT m_nType = MFT_STRING;   // MFT_*
    UINT m_nState = 0;           // MFS_*
    UINT m_nId = 0;
    HMENU m_hSubMenu = nullptr;
    std::string m_strText;
    ULONG_PTR m_nData = 0;
    HBITMAP m_hbmChecked = nullptr;
    HBITMAP m_hbmUnchecked = nullptr;
    HBITMAP m_hbmItem = nullptr;

    bool IsSeparator() const { return (m_nType & MFT_SEPARATOR) != 0; }
};

struct CMenu {
    bool m_bPopup = false;
    bool m_bSystem = false;
    std::vector<CMenuItem> m_items;
};

class CMenuTable {
public:
    static CMenuTable& Instance();

    HMENU Create(bool popup);
    // The menu behind a handle; nullptr (and ERROR_INVALID_MENU_HANDLE) if none.
    std::shared_ptr<CMenu> Find(HMENU menu) const;
    std::shared_ptr<CMenu> FindOrFail(HMENU menu) const;
    // Destroys the menu and its submenus.
    BOOL Destroy(HMENU menu);

    // The position of an item named by command id (searching submenus; the
    // menu that holds it comes back in `holder`) or by position.
    // A submenu that holds one of its own parents is searched only once.
    static int Locate(HMENU menu, UINT item, UINT flags, HMENU& holder);

private:
    CMenuTable() = default;
    static int LocateOnce(HMENU menu, UINT item, UINT flags, HMENU& holder, std::vector<HMENU>& searched);

    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<CMenu>> m_menus;
    uintptr_t m_nextHandle = 0x30010;
};

} // namespace platform::user
