// Building and reading menus: the Create/Append/Insert/Modify/Remove calls,
// item states, default items, the system menu and menu bars.
#include "menus/CMenuTable.h"
#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"

#include <cstring>

using namespace platform::user;

namespace {

// MF_* flags of the old calls as an item's type and state.
CMenuItem ItemFromFlags(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    CMenuItem item;
    // The old calls pack type, state and lookup flags into one word. The two masks sort out type
    // and state and drop the rest, such as MF_BYPOSITION and MF_POPUP.
    item.m_nType = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    item.m_nState = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    // For a popup the argument is the submenu's handle, and its low 32 bits also serve as the
    // item's id.
    if (flags & MF_POPUP) {
        item.m_hSubMenu = reinterpret_cast<HMENU>(idOrPopup);
        item.m_nId = static_cast<UINT>(idOrPopup);
    } else {
        item.m_nId = static_cast<UINT>(idOrPopup);
    }
    // The meaning of `text` depends on the type: a bitmap handle, the owner's data, or a string
    // that is copied. MF_BITMAP wins if it is combined with MF_OWNERDRAW. A null string leaves the
    // text as it was constructed.
    if (flags & MF_BITMAP)
        item.m_hbmItem = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW)) && text)
        item.m_strText = text;
    else if (flags & MF_OWNERDRAW)
        item.m_nData = reinterpret_cast<ULONG_PTR>(text);
    return item;
}

// Puts an item in front of the one that `position` names, by index or by command id, and appends
// it when there is no such item. In a menu of three items, index 1 inserts before the second,
// while 7 or -1 adds at the end. Fails on an unknown menu or an unknown submenu handle.
bool InsertItem(HMENU handle, UINT position, bool byPosition, CMenuItem item)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    if (!menu)
        return false;
    // The submenu is checked before anything changes, so a refused insert leaves the menu as it
    // was.
    if (item.m_hSubMenu && !CMenuTable::Instance().FindOrFail(item.m_hSubMenu))
        return false;
    size_t at = menu->m_items.size();
    if (byPosition) {
        if (position != static_cast<UINT>(-1) && position < at)
            at = position;
    } else {
        // An id may belong to an item in a submenu. `holder` then names that submenu, and the new
        // item goes in there, next to the one found, rather than into `handle`.
        HMENU holder = nullptr;
        const int found = CMenuTable::Locate(handle, position, MF_BYCOMMAND, holder);
        if (found >= 0 && holder == handle)
            at = static_cast<size_t>(found);
        else if (found >= 0) {
            std::shared_ptr<CMenu> inner = CMenuTable::Instance().Find(holder);
            inner->m_items.insert(inner->m_items.begin() + found, std::move(item));
            return true;
        }
    }
    menu->m_items.insert(menu->m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return true;
}

// Finds an item by index or id, as `flags` says, possibly inside a submenu; null when there is
// none. The pointer leads into the menu's item vector, so it must not be used after items are
// inserted or removed or the menu is destroyed.
CMenuItem* ItemAt(HMENU handle, UINT item, UINT flags)
{
    HMENU holder = nullptr;
    const int position = CMenuTable::Locate(handle, item, flags, holder);
    if (position < 0)
        return nullptr;
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(holder);
    return menu ? &menu->m_items[static_cast<size_t>(position)] : nullptr;
}

// Copies just the fields that fMask names, so the same code fills a new item and changes an
// existing one. The tests run in order: if MIIM_TYPE and a newer mask such as MIIM_FTYPE are both
// given, the later one has the last word.
void ApplyInfo(CMenuItem& item, const MENUITEMINFOA& info)
{
    // MIIM_TYPE is the older, combined form: dwTypeData is a bitmap handle or a string depending
    // on fType. MIIM_FTYPE, MIIM_STRING and MIIM_BITMAP set the same things one by one.
    if (info.fMask & MIIM_TYPE) {
        item.m_nType = info.fType;
        if (info.fType & MFT_BITMAP)
            item.m_hbmItem = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
            item.m_strText = info.dwTypeData ? info.dwTypeData : "";
    }
    if (info.fMask & MIIM_FTYPE)
        item.m_nType = info.fType;
    // A null pointer becomes an empty text, as a std::string must not be built from null.
    if (info.fMask & MIIM_STRING)
        item.m_strText = info.dwTypeData ? info.dwTypeData : "";
    if (info.fMask & MIIM_STATE)
        item.m_nState = info.fState;
    if (info.fMask & MIIM_ID)
        item.m_nId = info.wID;
    if (info.fMask & MIIM_SUBMENU)
        item.m_hSubMenu = info.hSubMenu;
    if (info.fMask & MIIM_CHECKMARKS) {
        item.m_hbmChecked = info.hbmpChecked;
        item.m_hbmUnchecked = info.hbmpUnchecked;
    }
    if (info.fMask & MIIM_DATA)
        item.m_nData = info.dwItemData;
    if (info.fMask & MIIM_BITMAP)
        item.m_hbmItem = info.hbmpItem;
}

void AddSystemItem(HMENU menu, UINT id, const char* text, bool enabled)
{
    AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
}

} // namespace

extern "C" {

HMENU WINAPI CreateMenu()
{
    return CMenuTable::Instance().Create(false);
}

HMENU WINAPI CreatePopupMenu()
{
    return CMenuTable::Instance().Create(true);
}

BOOL WINAPI DestroyMenu(HMENU menu)
{
    return CMenuTable::Instance().Destroy(menu);
}

BOOL WINAPI IsMenu(HMENU menu)
{
    return CMenuTable::Instance().Find(menu) != nullptr;
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    // Position -1 counts as past the end, so the item is appended.
    return InsertItem(menu, static_cast<UINT>(-1), true, ItemFromFlags(flags, idOrPopup, text));
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    // MF_BYCOMMAND is zero, so a call without MF_BYPOSITION takes `position` as a command id.
    return InsertItem(menu, position, (flags & MF_BYPOSITION) != 0, ItemFromFlags(flags, idOrPopup, text));
}

BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info)
{
    // Accepts the older, shorter structure that ends before hbmpItem. That field is read only when
    // MIIM_BITMAP is set.
    if (!info || info->cbSize < sizeof(MENUITEMINFOA) - sizeof(HBITMAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CMenuItem added;
    ApplyInfo(added, *info);
    return InsertItem(menu, item, byPosition != FALSE, std::move(added));
}

BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CMenuItem* found = ItemAt(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found) {
        // Tells a valid menu without such an item from a handle that is no menu at all.
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    ApplyInfo(*found, *info);
    return TRUE;
}

BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const CMenuItem* found = ItemAt(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found) {
        SetLastError(IsMenu(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // fMask works as in ApplyInfo, in the other direction: fields it does not name are left
    // untouched in the caller's structure.
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = found->m_nType;
    if (info->fMask & MIIM_STATE)
        info->fState = found->m_nState;
    if (info->fMask & MIIM_ID)
        info->wID = found->m_nId;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = found->m_hSubMenu;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = found->m_hbmChecked;
        info->hbmpUnchecked = found->m_hbmUnchecked;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = found->m_nData;
    if (info->fMask & MIIM_BITMAP)
        info->hbmpItem = found->m_hbmItem;
    // Separators, bitmaps and owner-drawn items give no text, and for them cch and dwTypeData stay
    // as the caller set them.
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && !(found->m_nType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) {
        // Without a buffer, cch tells the length; with one, it is filled and cut.
        if (!info->dwTypeData || info->cch == 0) {
            // The length leaves out the terminator, so a caller has to allocate one byte more and
            // pass that size in cch.
            info->cch = static_cast<UINT>(found->m_strText.size());
        } else {
            // For the text "&Close" and a cch of 4, three characters and the terminator are
            // written and cch comes back as 3. A cch of 0 was handled above; here the subtraction
            // would wrap round.
            const size_t count = std::min<size_t>(found->m_strText.size(), info->cch - 1);
            std::memcpy(info->dwTypeData, found->m_strText.data(), count);
            info->dwTypeData[count] = '\0';
            info->cch = static_cast<UINT>(count);
        }
    }
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU handle)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    // -1 sets a bad handle apart from an empty menu, which gives 0.
    return menu ? static_cast<int>(menu->m_items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU handle, int position)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->m_items.size())
        return static_cast<UINT>(-1);
    const CMenuItem& item = menu->m_items[static_cast<size_t>(position)];
    // An item that opens a submenu has no command to report and gives -1, the same as a bad
    // position; a separator gives 0.
    if (item.m_hSubMenu)
        return static_cast<UINT>(-1);
    return item.IsSeparator() ? 0 : item.m_nId;
}

HMENU WINAPI GetSubMenu(HMENU handle, int position)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->m_items.size())
        return nullptr;
    // Null can mean a bad handle, a bad position or an item without a submenu.
    return menu->m_items[static_cast<size_t>(position)].m_hSubMenu;
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    CMenuItem* found = ItemAt(menu, item, flags);
    if (!found)
        return static_cast<DWORD>(-1);
    // The old state is read before it is overwritten, since it is the return value: MF_CHECKED or
    // 0, with -1 kept for a missing item. MF_UNCHECKED is zero, so clearing the bit and adding the
    // one from `flags` covers both cases.
    const DWORD previous = found->m_nState & MF_CHECKED;
    found->m_nState = (found->m_nState & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

// Checks one item of a range and unchecks the others, skipping numbers that have no item. With 10
// to 12 and 11 to check, 10 and 12 lose their mark. The result is true only if the item to check
// was found within the range.
BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    bool checked = false;
    for (UINT item = first; item <= last; ++item) {
        CMenuItem* found = ItemAt(menu, item, flags);
        if (!found)
            continue;
        if (item == check) {
            found->m_nState |= MF_CHECKED;
            found->m_nType |= MFT_RADIOCHECK;
            checked = true;
        } else {
            found->m_nState &= ~MF_CHECKED;
        }
        // Without this, a `last` of the highest UINT would never end the loop: ++item would wrap
        // to 0 and still be within the range.
        if (item == last)
            break;
    }
    return checked;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    CMenuItem* found = ItemAt(menu, item, flags);
    if (!found)
        return -1;
    const BOOL previous = static_cast<BOOL>(found->m_nState & (MF_GRAYED | MF_DISABLED));
    // MF_ENABLED is zero, so passing it leaves both bits cleared. Other state, such as a check
    // mark, is kept.
    found->m_nState = (found->m_nState & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT WINAPI GetMenuState(HMENU handle, UINT item, UINT flags)
{
    const CMenuItem* found = ItemAt(handle, item, flags);
    if (!found)
        return static_cast<UINT>(-1);
    UINT state = found->m_nState | found->m_nType;
    if (found->m_hSubMenu) {
        // A popup item reports its item count in the high byte.
        state = (static_cast<UINT>(GetMenuItemCount(found->m_hSubMenu)) << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

int WINAPI GetMenuStringA(HMENU handle, UINT item, LPSTR text, int maxCount, UINT flags)
{
    const CMenuItem* found = ItemAt(handle, item, flags);
    if (!found)
        return 0;
    // Without a buffer the caller gets the full length, terminator not counted.
    if (!text || maxCount <= 0)
        return static_cast<int>(found->m_strText.size());
    // maxCount includes the terminator: a buffer of 5 takes at most 4 characters, and the number
    // copied is returned.
    const size_t count = std::min<size_t>(found->m_strText.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(text, found->m_strText.data(), count);
    text[count] = '\0';
    return static_cast<int>(count);
}

BOOL WINAPI ModifyMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    CMenuItem* found = ItemAt(handle, position, flags);
    if (!found) {
        SetLastError(IsMenu(handle) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The assignment below replaces the whole item, so the default mark is saved first and put
    // back. All other state comes from `flags`: a checked item loses its mark unless MF_CHECKED is
    // passed again.
    const UINT keptState = found->m_nState & MF_DEFAULT;
    *found = ItemFromFlags(flags, idOrPopup, text);
    found->m_nState |= keptState;
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    // `holder` is the menu that really contains the item, which for a command id may be a submenu
    // of `handle`; the erase has to happen there.
    HMENU holder = nullptr;
    const int found = CMenuTable::Locate(handle, position, flags, holder);
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(holder);
    if (found < 0 || !menu) {
        SetLastError(IsMenu(handle) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // Only the entry goes away. A submenu it opened stays alive and can be attached elsewhere;
    // DeleteMenu is the call that destroys it too.
    menu->m_items.erase(menu->m_items.begin() + found);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    const CMenuItem* found = ItemAt(handle, position, flags);
    // The submenu's handle is copied now because RemoveMenu erases the item that `found` points
    // to. The submenu is destroyed only after the removal has succeeded.
    const HMENU popup = found ? found->m_hSubMenu : nullptr;
    if (!RemoveMenu(handle, position, flags))
        return FALSE;
    if (popup)
        DestroyMenu(popup);
    return TRUE;
}

BOOL WINAPI SetMenuDefaultItem(HMENU handle, UINT item, UINT byPosition)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    if (!menu)
        return FALSE;
    int chosen = -1;
    // For -1 `chosen` stays -1 and matches no index, so the loop below just clears the default
    // mark everywhere.
    if (item != static_cast<UINT>(-1)) {
        HMENU holder = nullptr;
        chosen = CMenuTable::Locate(handle, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, holder);
        // The default must be one of this menu's own items; an id found in a submenu is refused.
        if (chosen < 0 || holder != handle) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    for (size_t i = 0; i < menu->m_items.size(); ++i) {
        CMenuItem& entry = menu->m_items[i];
        // Setting one item and clearing the rest in the same pass leaves at most one default per
        // menu.
        entry.m_nState = static_cast<int>(i) == chosen ? (entry.m_nState | MF_DEFAULT) : (entry.m_nState & ~MF_DEFAULT);
    }
    return TRUE;
}

UINT WINAPI GetMenuDefaultItem(HMENU handle, UINT byPosition, UINT)
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().FindOrFail(handle);
    if (!menu)
        return static_cast<UINT>(-1);
    // Only this menu's own items are searched, and the unnamed last parameter has no effect.
    for (size_t i = 0; i < menu->m_items.size(); ++i) {
        if (menu->m_items[i].m_nState & MF_DEFAULT)
            return byPosition ? static_cast<UINT>(i) : menu->m_items[i].m_nId;
    }
    return static_cast<UINT>(-1);
}

HMENU WINAPI GetSystemMenu(HWND handle, BOOL revert)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return nullptr;
    // Reverting throws the window's own copy away and returns null; the next call without `revert`
    // builds a fresh menu.
    if (revert) {
        if (window->m_hSystemMenu)
            DestroyMenu(window->m_hSystemMenu);
        window->m_hSystemMenu = nullptr;
        return nullptr;
    }
    // The menu is built on first request and then kept with the window, so changes a program makes
    // to it last until it is reverted.
    if (!window->m_hSystemMenu) {
        HMENU menu = CreatePopupMenu();
        // This mark makes TrackPopupMenuEx post the choice as WM_SYSCOMMAND instead of WM_COMMAND.
        CMenuTable::Instance().Find(menu)->m_bSystem = true;
        const DWORD style = window->m_dwStyle;
        // These states fit the window at this moment only. ShowSystemMenu sets Restore, Move,
        // Minimize and Maximize again each time it opens the menu.
        AddSystemItem(menu, SC_RESTORE, "&Restore", window->m_bMinimized || (style & WS_MAXIMIZE));
        AddSystemItem(menu, SC_MOVE, "&Move", !window->m_bMinimized && !(style & WS_MAXIMIZE));
        AddSystemItem(menu, SC_SIZE, "&Size", (style & WS_THICKFRAME) && !window->m_bMinimized);
        AddSystemItem(menu, SC_MINIMIZE, "Mi&nimize", (style & WS_MINIMIZEBOX) && !window->m_bMinimized);
        AddSystemItem(menu, SC_MAXIMIZE, "Ma&ximize", (style & WS_MAXIMIZEBOX) && !(style & WS_MAXIMIZE));
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AddSystemItem(menu, SC_CLOSE, "&Close\tAlt+F4", true);
        // FALSE means by command, so SC_CLOSE is taken as an id and not as an index. CPopupMenu
        // draws the default item bold.
        SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
        window->m_hSystemMenu = menu;
    }
    return window->m_hSystemMenu;
}

HMENU WINAPI GetMenu(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    return window && !window->IsChild() ? window->m_hMenu : nullptr;
}

BOOL WINAPI SetMenu(HWND handle, HMENU menu)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || window->IsChild())
        return FALSE;
    // A null menu is allowed and takes the bar away; any other handle must be a known menu.
    if (menu && !CMenuTable::Instance().FindOrFail(menu))
        return FALSE;
    window->m_hMenu = menu;
    // The bar takes its space from the client area, so the frame has to be worked out anew. Size,
    // position, order and activation stay as they are.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL WINAPI DrawMenuBar(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    // Items added or removed may take the bar to more or fewer rows.
    const RECT client = window->ClientRectLocal();
    // The layout is computed from the menu as it is now and compared with the client area the
    // window still has. If the bar has gone from one row to two, the heights differ and the frame
    // must be recalculated; otherwise a repaint of it will do.
    const CNonClientLayout layout = CNonClientLayout::ForWindow(*window);
    if (!window->IsChild() && !window->m_bMinimized
        && layout.m_rcClient.bottom - layout.m_rcClient.top != client.bottom - client.top) {
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return TRUE;
    }
    RedrawWindow(handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

} // extern "C"
