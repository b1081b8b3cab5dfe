/*
 * Answers questions about a window's menu bar from live data: items are looked up in CMenuTable by
 * handle on each call, and screen positions come from a layout asked for anew. Since no items are
 * kept here, a menu that has gone shows up as a count of 0, false, -1 or nullptr. The hot item is
 * the only state that changes after construction.
 */
#include "menus/CMenuBar.h"

#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"
#include "painting/LabelText.h"

namespace platform::user {

namespace {

// The bar's layout and where its top-left corner lies on the screen.
bool BarOnScreen(HWND handle, CMenuBarLayout& layout, POINT& origin)
{
    // Child windows are turned away because in Win32 their menu handle holds the control's
    // identifier, not a menu.
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    if (!window || window->IsChild() || !window->m_hMenu)
        return false;
    const CNonClientLayout frame = CNonClientLayout::ForWindow(*window);
    const RECT rect = window->WindowRectOnScreen();
    origin = POINT{rect.left + frame.m_rcMenuBar.left, rect.top + frame.m_rcMenuBar.top};
    layout = frame.m_menuBar;
    return true;
}

bool IsEnabled(const CMenuItem& item)
{
    return !item.IsSeparator() && !(item.m_nState & (MF_GRAYED | MF_DISABLED));
}

} // namespace

bool CMenuBar::IsValid() const
{
    return IsMenu(m_hMenu) && GetMenu(m_hOwner) == m_hMenu;
}

int CMenuBar::Count() const
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(m_hMenu);
    return menu ? static_cast<int>(menu->m_items.size()) : 0;
}

bool CMenuBar::Item(int index, CMenuItem& item) const
{
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(m_hMenu);
    if (!menu || index < 0 || static_cast<size_t>(index) >= menu->m_items.size())
        return false;
    item = menu->m_items[static_cast<size_t>(index)];
    return true;
}

bool CMenuBar::IsCommand(int index, UINT& command) const
{
    CMenuItem item;
    if (!Item(index, item) || item.m_hSubMenu || !IsEnabled(item))
        return false;
    command = item.m_nId;
    return true;
}

HMENU CMenuBar::PopupOf(int index) const
{
    CMenuItem item;
    if (!Item(index, item) || !IsEnabled(item))
        return nullptr;
    return item.m_hSubMenu;
}

int CMenuBar::Step(int from, int step) const
{
    const int count = Count();
    // Without a start item the search begins just outside the bar: -1 going forward makes item 0
    // the first try, and count going backward makes it the last item.
    int index = from >= 0 ? from : (step > 0 ? -1 : count);
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the index from going negative: with 4 items, a step of -1 from 0
        // gives -1, then 3. The limit on tries ends the search on a bar of separators, and with no
        // items the division is not reached.
        index = ((index + step) % count + count) % count;
        CMenuItem item;
        if (Item(index, item) && !item.IsSeparator())
            return index;
    }
    return from;
}

std::vector<int> CMenuBar::ItemsWithMnemonic(char letter) const
{
    std::vector<int> found;
    std::shared_ptr<CMenu> menu = CMenuTable::Instance().Find(m_hMenu);
    for (size_t i = 0; menu && i < menu->m_items.size(); ++i) {
        // The comparison is exact, so the letter must come in the case that MnemonicOf returns.
        if (MnemonicOf(menu->m_items[i].m_strText) == letter)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

void CMenuBar::SetHot(int index)
{
    if (index == m_nHot)
        return;
    m_nHot = index;
    // The bar belongs to the non-client area, so RDW_FRAME is needed for it to be repainted.
    if (IsWindow(m_hOwner))
        RedrawWindow(m_hOwner, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

int CMenuBar::ItemAtScreenPoint(HWND window, POINT screen)
{
    CMenuBarLayout layout;
    POINT origin{};
    if (!BarOnScreen(window, layout, origin))
        return -1;
    return layout.ItemAt(POINT{screen.x - origin.x, screen.y - origin.y});
}

bool CMenuBar::ItemScreenRect(HWND window, int index, RECT& rect)
{
    CMenuBarLayout layout;
    POINT origin{};
    if (!BarOnScreen(window, layout, origin) || index < 0 || static_cast<size_t>(index) >= layout.m_items.size())
        return false;
    rect = layout.m_items[static_cast<size_t>(index)];
    // A separator has an empty rectangle; offsetting it would pass off the bar's corner as its
    // place.
    if (IsRectEmpty(&rect))
        return false;
    OffsetRect(&rect, origin.x, origin.y);
    return true;
}

} // namespace platform::user
