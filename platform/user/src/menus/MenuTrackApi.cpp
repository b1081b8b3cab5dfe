// TrackPopupMenu, and the system menu and menu bar of the default procedure.
#include "menus/CMenuTable.h"
#include "menus/CMenuTracker.h"
#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"
#include "input/WindowTracking.h"

using namespace platform::user;

extern "C" {

BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS)
{
    std::shared_ptr<CMenu> data = CMenuTable::Instance().FindOrFail(menu);
    if (!data)
        return FALSE;
    if (!CWindowManager::Instance().FindOrFail(owner))
        return FALSE;
    const std::optional<UINT> tracked = CMenuTracker::TrackPopup(menu, flags, POINT{x, y}, owner);
    if (!tracked)
        return FALSE;
    const UINT chosen = *tracked;
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner)) {
        // A system menu's choice is a system command.
        if (data->m_bSystem)
            PostMessageA(owner, WM_SYSCOMMAND, chosen, MAKELPARAM(x, y));
        else
            PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    return TRUE;   // the menu ran: a cancelled menu is no failure
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL WINAPI EndMenu()
{
    return CMenuTracker::Cancel() ? TRUE : FALSE;
}

} // extern "C"

namespace platform::user {

void ShowSystemMenu(CWindow& window)
{
    const HWND handle = window.TopLevel()->m_hWnd;
    HMENU menu = GetSystemMenu(handle, FALSE);
    if (!menu)
        return;
    // Item states follow the window as it is now.
    const DWORD style = window.TopLevel()->m_dwStyle;
    const bool minimized = IsIconic(handle) != FALSE;
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    EnableMenuItem(menu, SC_RESTORE, (minimized || maximized) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_MOVE, (!minimized && !maximized) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_MINIMIZE, ((style & WS_MINIMIZEBOX) && !minimized) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_MAXIMIZE, ((style & WS_MAXIMIZEBOX) && !maximized) ? MF_ENABLED : MF_GRAYED);
    RECT frame{};
    GetWindowRect(handle, &frame);
    const CNonClientLayout layout = CNonClientLayout::ForWindow(*window.TopLevel());
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, frame.left + layout.m_rcCaption.left,
                   frame.top + layout.m_rcCaption.bottom + 1, 0, handle, nullptr);
}

void MenuSystemCommand(CWindow& window, WPARAM command, LPARAM lParam)
{
    CWindow* topLevel = window.TopLevel();
    const HWND handle = topLevel->m_hWnd;
    if ((command & 0xFFF0) == SC_MOUSEMENU) {
        if ((command & 0x000F) == HTMENU)
            CMenuTracker::TrackBarAt(handle, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else
            ShowSystemMenu(window);
        return;
    }
    // SC_KEYMENU: lParam is the letter typed with Alt, ' ' for the system
    // menu, 0 for a lone Alt or F10.
    if (lParam == ' ') {
        ShowSystemMenu(window);
        return;
    }
    if (!GetMenu(handle))
        return;
    if (lParam == 0)
        CMenuTracker::TrackBar(handle, -1, false, false);
    else if (!CMenuTracker::TrackBarMnemonic(handle, static_cast<char>(lParam)))
        MessageBeep(0);
}

void NoteMenuKey(CWindow& window, UINT message, WPARAM key)
{
    // Alt or F10 pressed and let go with no other key between them.
    static thread_local WPARAM lastSystemKey = 0;
    if (message == WM_SYSKEYDOWN) {
        lastSystemKey = key;
        return;
    }
    const bool lone = (key == VK_MENU || key == VK_F10) && lastSystemKey == key;
    lastSystemKey = 0;
    if (lone && IsWindow(window.TopLevel()->m_hWnd))
        SendMessageA(window.TopLevel()->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
}

} // namespace platform::user
