#include "TestWindows.h"

using namespace user_test;

namespace {

using Menus = WindowTest;

HMENU MakeTrayLikeMenu()
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 34111, "Hide");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 35005, "Direct monitoring");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 35000, "ASIO");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 34112, "Quit");
    return menu;
}

TEST_F(Menus, ItemsReadBackAsBuilt)
{
    HMENU menu = MakeTrayLikeMenu();
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_EQ(GetMenuItemID(menu, 0), 34111u);
    EXPECT_EQ(GetMenuItemID(menu, 1), 0u);   // a separator
    EXPECT_EQ(CheckMenuItem(menu, 35005, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 35005, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(EnableMenuItem(menu, 35000, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 99999, MF_BYCOMMAND | MF_ENABLED), -1);
    ASSERT_TRUE(SetMenuDefaultItem(menu, 34111, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 34111u);
    EXPECT_TRUE(ModifyMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 34111, "Show"));

    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
    char text[3] = {};
    info.dwTypeData = text;
    info.cch = sizeof(text);
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &info));
    EXPECT_STREQ(text, "Sh");   // cut to the buffer
    EXPECT_EQ(info.wID, 34111u);
    EXPECT_TRUE(info.fState & MFS_DEFAULT);   // kept by ModifyMenuA

    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 7, "Inner");
    MENUITEMINFOA popup{};
    popup.cbSize = sizeof(popup);
    popup.fMask = MIIM_SUBMENU | MIIM_STRING;
    popup.hSubMenu = sub;
    popup.dwTypeData = const_cast<char*>("More");
    ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &popup));
    EXPECT_EQ(GetSubMenu(menu, 0), sub);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    EXPECT_EQ(CheckMenuItem(menu, 7, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));   // found inside
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));   // destroyed with its parent
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(Menus, TrackPopupMenuSendsTheChosenCommandToItsOwner)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeTrayLikeMenu();
    std::vector<std::string> items;
    bool choseGrey = true;
    platform::ui::WhenIdle([&] {
        items = platform::ui::OpenMenuItems();
        choseGrey = platform::ui::ChooseMenuItem(35000);   // grey: a click does nothing
        EXPECT_NE(platform::ui::OpenMenuWindow(), nullptr);
        EXPECT_TRUE(platform::ui::ChooseMenuItem(34112));
    });
    const POINT at{300, 300};
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    EXPECT_TRUE(choseGrey);
    EXPECT_EQ(items, (std::vector<std::string>{"Hide", "-", "Direct monitoring", "ASIO", "-", "Quit"}));
    EXPECT_EQ(platform::ui::OpenMenuWindow(), nullptr);
    EXPECT_EQ(Recorder().Count(owner, WM_INITMENUPOPUP), 1);
    platform::ui::RunUntilIdle();
    const CRecorded* command = Recorder().Last(owner, WM_COMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(LOWORD(command->m_wParam), 34112);
    DestroyMenu(menu);
}

TEST_F(Menus, PopupAlignmentAndEndings)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeTrayLikeMenu();
    struct Case {
        const char* name;
        UINT flags;
        std::function<void()> end;
        UINT expected;
    };
    RECT placed{};
    const POINT at{400, 300};
    const Case cases[] = {
        {"escape cancels", TPM_RETURNCMD, [] { platform::ui::PressKey(VK_ESCAPE); }, 0},
        {"click elsewhere cancels", TPM_RETURNCMD, [] { platform::ui::Click(POINT{5, 5}); }, 0},
        {"keys choose", TPM_RETURNCMD,
         [] {
             platform::ui::PressKey(VK_DOWN);   // Hide
             platform::ui::PressKey(VK_DOWN);   // Direct monitoring (the separator is skipped)
             platform::ui::PressKey(VK_RETURN);
         },
         35005},
    };
    for (const Case& c : cases) {
        platform::ui::WhenIdle(c.end);
        EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, c.flags, at.x, at.y, 0, owner, nullptr)), c.expected) << c.name;
    }
    // Right-aligned: the menu's right edge is at the point; bottom-aligned likewise.
    platform::ui::WhenIdle([&] {
        GetWindowRect(platform::ui::OpenMenuWindow(), &placed);
        platform::ui::PressKey(VK_ESCAPE);
    });
    TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr);
    EXPECT_EQ(placed.right, at.x);
    EXPECT_EQ(placed.bottom, at.y);
    EXPECT_EQ(Recorder().Count(owner, WM_COMMAND), 0);   // TPM_RETURNCMD posts nothing
    DestroyMenu(menu);
}

TEST_F(Menus, SystemMenuMinimisesThroughASystemCommand)
{
    HWND window = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU system = GetSystemMenu(window, FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetSystemMenu(window, FALSE), system);
    AppendMenuA(system, MF_STRING, SC_MINIMIZE, "Minimize");
    platform::ui::WhenIdle([] { EXPECT_TRUE(platform::ui::ChooseMenuItem(SC_MINIMIZE)); });
    RECT frame{};
    GetWindowRect(window, &frame);
    platform::ui::Click(POINT{frame.left + 10, frame.top + 10});   // the caption icon
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(Recorder().Last(window, WM_SYSCOMMAND)->m_wParam, static_cast<WPARAM>(SC_MINIMIZE));
    DestroyWindow(window);
    EXPECT_FALSE(IsMenu(system));
}

} // namespace
