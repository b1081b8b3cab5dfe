/*
 * Covers menus apart from the bar: building and reading items, popups shown with TrackPopupMenu,
 * owner-drawn and bitmap items, the system menu and cascades of submenus. TrackPopupMenu doesn't
 * return until the menu has closed, so what should happen meanwhile is registered first, with
 * WhenIdle for a single action or InSteps for a series. Those callbacks pick items, move the clock
 * and save what they see for the checks after the call. Commands without TPM_RETURNCMD are posted
 * to the owner, so the queue is run before the recorder is asked for them. The tests destroy the
 * popup menus they make, as no window owns them.
 */
#include "TestWindows.h"

using namespace user_test;

namespace {

using Menus = WindowTest;

// The positions are Hide 0, separator 1, Direct monitoring 2, ASIO 3, separator 4 and Quit 5. The
// caller has to destroy the menu.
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
    // The answer is the state before the call, here the tick from building the menu; the next line
    // reads the new state.
    EXPECT_EQ(CheckMenuItem(menu, 35005, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 35005, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // This too answers the former state, so MF_GRAYED means the item was grey until now. An id
    // that isn't there gives -1.
    EXPECT_EQ(EnableMenuItem(menu, 35000, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 99999, MF_BYCOMMAND | MF_ENABLED), -1);
    ASSERT_TRUE(SetMenuDefaultItem(menu, 34111, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 34111u);
    EXPECT_TRUE(ModifyMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 34111, "Show"));

    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
    // Three bytes hold two letters and the terminator, so "Show" comes back as "Sh".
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
    // Goes in at position 0 and pushes Show down to 1.
    ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &popup));
    EXPECT_EQ(GetSubMenu(menu, 0), sub);
    // An item that opens a submenu answers -1 in place of an id.
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    // The id 7 exists only in the submenu, so a search by command has to go down into it. The
    // answer is again the old state; not finding it would give -1.
    EXPECT_EQ(CheckMenuItem(menu, 7, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));   // found inside
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));   // destroyed with its parent
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    // Read directly after the failed call, before anything else can change the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(Menus, TrackPopupMenuSendsTheChosenCommandToItsOwner)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeTrayLikeMenu();
    std::vector<std::string> items;
    bool choseGrey = true;
    HWND shown = nullptr;
    // Has to be registered before TrackPopupMenu, which keeps running its own loop until the menu
    // closes.
    platform::ui::WhenIdle([&] {
        shown = platform::ui::OpenMenuWindow();
        items = platform::ui::OpenMenuItems();
        // The helper answers true for the grey item too, so the check that the menu is still open
        // is the one that shows nothing was chosen.
        choseGrey = platform::ui::ChooseMenuItem(35000);   // grey: a click does nothing
        EXPECT_NE(platform::ui::OpenMenuWindow(), nullptr);
        EXPECT_TRUE(platform::ui::ChooseMenuItem(34112));
    });
    const POINT at{300, 300};
    // Without TPM_RETURNCMD the result tells just success; the chosen id travels in the posted
    // WM_COMMAND.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    EXPECT_TRUE(choseGrey);
    EXPECT_EQ(items, (std::vector<std::string>{"Hide", "-", "Direct monitoring", "ASIO", "-", "Quit"}));
    EXPECT_EQ(platform::ui::OpenMenuWindow(), nullptr);
    EXPECT_EQ(Recorder().Count(owner, WM_INITMENUPOPUP), 1);
    // The owner heard when the open menu waited for input.
    const CRecorded* idle = Recorder().Last(owner, WM_ENTERIDLE);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_wParam, static_cast<WPARAM>(MSGF_MENU));
    // The window is gone by now, so the handle saved while it was open is compared.
    EXPECT_EQ(idle->m_lParam, reinterpret_cast<LPARAM>(shown));
    // The command is still in the queue when TrackPopupMenu returns.
    platform::ui::RunUntilIdle();
    const CRecorded* command = Recorder().Last(owner, WM_COMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(LOWORD(command->m_wParam), 34112);
    DestroyMenu(menu);
}

// Owner-drawn items are measured and drawn by the owner, with the state
// the menu shows; bitmap items show their picture.
TEST_F(Menus, OwnerDrawnAndBitmapItems)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    // Gives the item a fixed size of 120 by 30, which the pixel positions and the size checks
    // below rely on.
    On(owner, WM_MEASUREITEM, [](HWND, UINT, WPARAM, LPARAM lParam) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = 120;
        measure->itemHeight = 30;
        return LRESULT{TRUE};
    });
    std::vector<DRAWITEMSTRUCT> draws;
    On(owner, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Copies the structure, because the pointer is good only during the message. The device
        // context in the copy is not for later use.
        draws.push_back(*draw);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(draw->hDC, &draw->rcItem, red);
        DeleteObject(red);
        return LRESULT{TRUE};
    });
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen's context, since a fresh memory context holds a monochrome bitmap and
    // would give a monochrome picture.
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 12);
    HGDIOBJ old = SelectObject(memory, picture);
    RECT whole{0, 0, 16, 12};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(memory, &whole, green);
    DeleteObject(green);
    // The picture must be out of the memory context before the menu draws it, as a bitmap can be
    // selected into one context at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    HMENU menu = CreatePopupMenu();
    // For an owner-drawn item the last argument isn't text but a value of the program's own, which
    // comes back as itemData.
    AppendMenuA(menu, MF_OWNERDRAW | MF_CHECKED, 41, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(0xABC)));
    // Here the bitmap handle takes the place of the text.
    AppendMenuA(menu, MF_BITMAP, 42, reinterpret_cast<LPCSTR>(picture));
    AppendMenuA(menu, MF_STRING, 43, "Plain");
    COLORREF ownerInk = 0;
    COLORREF pictureInk = 0;
    platform::ui::WhenIdle([&] {
        RECT open{};
        GetWindowRect(platform::ui::OpenMenuWindow(), &open);
        // 15 pixels down is inside the first item, which is 30 high and filled with red by the
        // owner.
        ownerInk = platform::ui::PixelAt(POINT{open.left + 20, open.top + 15});
        // The point is 25 across and 42 down. The 30 in the sum is the height of the owner-drawn
        // item above the picture.
        pictureInk = platform::ui::PixelAt(POINT{open.left + 3 + 18 + 4, open.top + 3 + 30 + 9});
        EXPECT_TRUE(platform::ui::ChooseMenuItem(41));
    });
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 200, 200, 0, owner, nullptr));
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(draws[0].itemID, 41u);
    EXPECT_EQ(draws[0].itemData, 0xABCu);
    // For menus hwndItem carries the menu handle, not a window.
    EXPECT_EQ(draws[0].hwndItem, reinterpret_cast<HWND>(menu));
    EXPECT_EQ(draws[0].itemState & ODS_CHECKED, static_cast<UINT>(ODS_CHECKED));
    EXPECT_EQ(draws[0].rcItem.bottom - draws[0].rcItem.top, 30);
    // The width may be larger than asked for, because items are as wide as the menu; the height is
    // exactly what the owner gave.
    EXPECT_GE(draws[0].rcItem.right - draws[0].rcItem.left, 120);
    EXPECT_EQ(ownerInk, RGB(255, 0, 0));
    EXPECT_EQ(pictureInk, RGB(0, 255, 0));
    platform::ui::RunUntilIdle();
    EXPECT_EQ(LOWORD(Recorder().Last(owner, WM_COMMAND)->m_wParam), 41);
    DestroyMenu(menu);
    // Destroying the menu doesn't delete the bitmap, so the test does it, once no menu uses it any
    // more.
    DeleteObject(picture);
}

TEST_F(Menus, PopupAlignmentAndEndings)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeTrayLikeMenu();
    // expected is what TrackPopupMenu returns: with TPM_RETURNCMD the chosen id or 0, otherwise
    // whether the call succeeded.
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
        {"cancelled without TPM_RETURNCMD still succeeds", 0, [] { platform::ui::PressKey(VK_ESCAPE); }, TRUE},
        {"keys choose", TPM_RETURNCMD,
         [] {
             platform::ui::PressKey(VK_DOWN);   // Hide
             platform::ui::PressKey(VK_DOWN);   // Direct monitoring (the separator is skipped)
             platform::ui::PressKey(VK_RETURN);
         },
         35005},
    };
    for (const Case& c : cases) {
        // Registered anew for each case, before the call that opens the menu.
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
    // Counts over all the calls so far, so the cancelled menu without TPM_RETURNCMD is covered as
    // well.
    EXPECT_EQ(Recorder().Count(owner, WM_COMMAND), 0);   // TPM_RETURNCMD posts nothing

    // A message box of the owner (from a timer, say) disables it, and the
    // WM_CANCELMODE that comes with that ends the menu and frees the mouse.
    bool menuHeldOn = true;
    // Answers the message box at once, so that no user is needed to close it.
    platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest&) { return IDOK; });
    platform::ui::WhenIdle([&] {
        EXPECT_EQ(MessageBoxA(owner, "Device lost", "Vantor", MB_OK), IDOK);
        // Looked at right after the box, while still in the callback; after TrackPopupMenu has
        // returned the mouse would be free anyway.
        menuHeldOn = GetCapture() != nullptr;
        EndMenu();
    });
    EXPECT_TRUE(TrackPopupMenu(menu, 0, at.x, at.y, 0, owner, nullptr));
    // The hook and the log outlive this test's menu, so both are reset here.
    platform::ui::SetMessageBoxHook(nullptr);
    platform::ui::ClearMessageBoxLog();
    EXPECT_FALSE(menuHeldOn);
    EXPECT_EQ(Recorder().Count(owner, WM_COMMAND), 0);
    DestroyMenu(menu);
}

TEST_F(Menus, SystemMenuMinimisesThroughASystemCommand)
{
    HWND window = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU system = GetSystemMenu(window, FALSE);
    ASSERT_NE(system, nullptr);
    // With FALSE the window's own menu is answered, and asking again gives the same one, so items
    // added to it stay.
    EXPECT_EQ(GetSystemMenu(window, FALSE), system);
    AppendMenuA(system, MF_STRING, SC_MINIMIZE, "Minimize");
    // Registered before the click, because the click on the caption icon opens the menu and runs
    // its loop.
    platform::ui::WhenIdle([] { EXPECT_TRUE(platform::ui::ChooseMenuItem(SC_MINIMIZE)); });
    RECT frame{};
    GetWindowRect(window, &frame);
    platform::ui::Click(POINT{frame.left + 10, frame.top + 10});   // the caption icon
    EXPECT_TRUE(IsIconic(window));
    // Items of the system menu arrive as WM_SYSCOMMAND, not WM_COMMAND.
    EXPECT_EQ(Recorder().Last(window, WM_SYSCOMMAND)->m_wParam, static_cast<WPARAM>(SC_MINIMIZE));
    DestroyWindow(window);
    EXPECT_FALSE(IsMenu(system));
}

} // namespace

namespace {

constexpr UINT ID_FASTER = 11;
constexpr UINT ID_SLOWER = 12;
constexpr UINT ID_MUCH_FASTER = 21;

// Hide, Speed > (Faster, Slower, More > Much faster), Quit.
HMENU MakeCascade(HMENU* speedOut = nullptr, HMENU* moreOut = nullptr)
{
    // Built from the inside out, as a popup item needs the handle of its submenu. Speed is item 1
    // of the outer menu and More item 2 of Speed. Destroying the returned menu destroys the two
    // inner ones too.
    HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, ID_MUCH_FASTER, "Much faster");
    HMENU speed = CreatePopupMenu();
    AppendMenuA(speed, MF_STRING, ID_FASTER, "&Faster");
    AppendMenuA(speed, MF_STRING, ID_SLOWER, "&Slower");
    AppendMenuA(speed, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Hide");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(speed), "&Speed");
    AppendMenuA(menu, MF_STRING, 3, "&Quit");
    // The inner handles are for tests that destroy or extend a submenu; the others leave them out.
    if (speedOut)
        *speedOut = speed;
    if (moreOut)
        *moreOut = more;
    return menu;
}

TEST_F(Menus, SubmenusCascadeOnHoverAfterTheShowDelay)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeCascade();
    // Each step first notes how many menus are open, so an entry shows the effect of the step
    // before it.
    std::vector<int> open;
    RECT parent{};
    RECT child{};
    InSteps({
        [] { platform::ui::PointAtMenuItem("Speed"); },
        [&] {
            open.push_back(platform::ui::OpenMenuCount());
            // One short of the delay of 400: the submenu must still be closed here and open with
            // the single tick of the next step.
            platform::ui::AdvanceClock(399);
        },
        [&] {
            open.push_back(platform::ui::OpenMenuCount());
            platform::ui::AdvanceClock(1);
        },
        [&] {
            open.push_back(platform::ui::OpenMenuCount());
            GetWindowRect(platform::ui::OpenMenuWindow(0), &parent);
            GetWindowRect(platform::ui::OpenMenuWindow(1), &child);
            platform::ui::ClickMenuItem("More");   // a click opens at once
        },
        [&] {
            open.push_back(platform::ui::OpenMenuCount());
            platform::ui::ClickMenuItem("Much faster");
        },
    });
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr)), ID_MUCH_FASTER);
    // 1 after pointing, 1 after 399, 2 after 400, and 3 after the click on More, for which the
    // clock wasn't moved.
    EXPECT_EQ(open, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_LT(child.left, parent.right);   // to the right, over the parent's edge
    // Together with the line above, the submenu overlaps its parent's right edge by 1 to 7 pixels.
    EXPECT_GT(child.left, parent.right - 8);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(owner, WM_COMMAND), 0);   // TPM_RETURNCMD through the levels
    // The outer menu, Speed and More are announced once each and closed once each.
    EXPECT_EQ(Recorder().Count(owner, WM_INITMENUPOPUP), 3);
    EXPECT_EQ(Recorder().Count(owner, WM_UNINITMENUPOPUP), 3);
    EXPECT_EQ(LOWORD(Recorder().Last(owner, WM_INITMENUPOPUP)->m_lParam), 2);   // More is item 2 of Speed

    // Without TPM_RETURNCMD a choice deep down is the owner's WM_COMMAND.
    InSteps({[] { platform::ui::ClickMenuItem("Speed"); }, [] { platform::ui::ChooseMenuItem(ID_SLOWER); }});
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 200, 150, 0, owner, nullptr));
    platform::ui::RunUntilIdle();
    EXPECT_EQ(LOWORD(Recorder().Last(owner, WM_COMMAND)->m_wParam), ID_SLOWER);
    // The recorder isn't cleared between the calls, so this is the total for the test so far. It
    // must still be 1 after the TPM_NONOTIFY call below.
    EXPECT_EQ(Recorder().Count(owner, WM_COMMAND), 1);

    // TPM_NONOTIFY: the choice is made, nobody is told.
    InSteps({[] { platform::ui::ClickMenuItem("Speed"); }, [] { platform::ui::ChooseMenuItem(ID_FASTER); }});
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_NONOTIFY, 200, 150, 0, owner, nullptr));
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(owner, WM_COMMAND), 1);
    DestroyMenu(menu);
}

TEST_F(Menus, AnOpenSubmenuWaitsForTheShowDelayBeforeClosing)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeCascade();
    // outer is the highlighted item of the outermost menu, whatever is open beyond it.
    struct Seen {
        int open;
        std::string outer;
    };
    std::vector<Seen> seen;
    auto look = [&] { seen.push_back(Seen{platform::ui::OpenMenuCount(), platform::ui::HighlightedMenuItem(0)}); };
    InSteps({
        [] { platform::ui::ClickMenuItem("Speed"); },
        // Passing over Quit on the way back into the submenu keeps it open.
        [&] { platform::ui::PointAtMenuItem("Quit"); },
        [&] {
            look();
            // Reaches the submenu before the clock has moved, so the closing that Quit started is
            // called off. The 400 that pass in the next step must not close it.
            platform::ui::PointAtMenuItem("Slower");
        },
        [&] {
            look();
            platform::ui::AdvanceClock(400);
        },
        // Resting on Quit: the submenu closes once the delay has passed.
        [&] {
            look();
            // This time the pointer stays on Quit while the delay runs out.
            platform::ui::PointAtMenuItem("Quit");
        },
        [&] { platform::ui::AdvanceClock(400); },
        [&] {
            look();
            platform::ui::PressKey(VK_ESCAPE);
        },
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].open, 2);
    // The highlight follows the mouse at once, even though the submenu of Speed is still open.
    EXPECT_EQ(seen[0].outer, "&Quit");
    EXPECT_EQ(seen[1].open, 2);
    EXPECT_EQ(seen[1].outer, "&Speed");   // back on the way to the submenu
    EXPECT_EQ(seen[2].open, 2);
    EXPECT_EQ(seen[3].open, 1);
    EXPECT_EQ(seen[3].outer, "&Quit");
    DestroyMenu(menu);
}

TEST_F(Menus, KeysAndClicksThroughTheLevels)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeCascade();
    using Steps = std::vector<std::function<void()>>;
    struct Case {
        const char* name;
        Steps steps;
        UINT expected;
    };
    std::vector<std::pair<int, std::string>> seen;
    // Notes the number of open menus and the highlighted item of the innermost one.
    auto look = [&] { seen.emplace_back(platform::ui::OpenMenuCount(), platform::ui::HighlightedMenuItem()); };
    // Looks before it presses, so the first entry of a case is the freshly opened menu with
    // nothing highlighted. The keys are copied into the step, since the parameter is gone when it
    // runs.
    auto press = [&](std::vector<BYTE> keys) {
        return [=] {
            look();
            for (BYTE key : keys)
                platform::ui::PressKey(key);
        };
    };
    const Case cases[] = {
        {"Right opens with the first item, Left closes only the innermost",
         {press({VK_DOWN, VK_DOWN, VK_RIGHT}), press({VK_LEFT}), press({VK_ESCAPE})},
         0},
        {"Escape closes one level at a time",
         {press({VK_DOWN, VK_DOWN, VK_RETURN}), press({VK_ESCAPE}), press({VK_ESCAPE})},
         0},
        {"a click outside cancels the whole chain", {press({'S', 'M'}), [&] {
                                                          look();
                                                          platform::ui::Click(POINT{5, 5});
                                                      }},
         0},
        {"letters choose in the innermost level", {press({'S', 'S'})}, ID_SLOWER},
    };
    // One row for each case, in the same order, as the loop pairs them by index. In the first, two
    // Downs reach Speed and Right opens it on Faster, giving 2 menus; Left leaves 1 with Speed
    // highlighted. In the last, the first S opens Speed and the second chooses Slower, so there is
    // just one look.
    const std::vector<std::vector<std::pair<int, std::string>>> expected{
        {{1, ""}, {2, "&Faster"}, {1, "&Speed"}},
        {{1, ""}, {2, "&Faster"}, {1, "&Speed"}},
        {{1, ""}, {3, "Much faster"}},
        {{1, ""}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The list is shared by the cases and has to start empty for the comparison.
        seen.clear();
        InSteps(cases[i].steps);
        EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr)),
                  cases[i].expected)
            << cases[i].name;
        EXPECT_EQ(seen, expected[i]) << cases[i].name;
        EXPECT_EQ(platform::ui::OpenMenuCount(), 0) << cases[i].name;
    }
    DestroyMenu(menu);
}

TEST_F(Menus, SubmenusFlipToTheOtherSideAtTheScreenEdge)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = MakeCascade();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    RECT parent{};
    RECT child{};
    InSteps({[] { platform::ui::ClickMenuItem("Speed"); },
             [&] {
                 GetWindowRect(platform::ui::OpenMenuWindow(0), &parent);
                 GetWindowRect(platform::ui::OpenMenuWindow(1), &child);
                 // Two Escapes, one for the submenu and one for the outer menu; after a single one
                 // the loop would go on.
                 platform::ui::PressKey(VK_ESCAPE);
                 platform::ui::PressKey(VK_ESCAPE);
             }});
    // Opens 100 pixels from the right edge, which leaves no room for the submenu on its usual
    // side.
    TrackPopupMenu(menu, TPM_RETURNCMD, screenWidth - 100, 150, 0, owner, nullptr);
    EXPECT_LE(parent.right, screenWidth);
    // Allows for an overlap of up to 8 pixels with the parent's left edge.
    EXPECT_LE(child.right, parent.left + 8);   // to the left of its parent
    EXPECT_GE(child.left, 0);
    DestroyMenu(menu);
}

TEST_F(Menus, APopupAskedForFarOffTheScreenOpensOnIt)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Restore");
    AppendMenuA(menu, MF_STRING, 2, "Close");
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Past the bottom right corner, past the top left one, and off to the right and above at once,
    // so both directions are tried on both axes.
    for (POINT at : {POINT{5000, 5000}, POINT{-5000, -5000}, POINT{5000, -300}}) {
        RECT shown{};
        InSteps({[&] {
            GetWindowRect(platform::ui::OpenMenuWindow(0), &shown);
            platform::ui::PressKey(VK_ESCAPE);
        }});
        TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr);
        RECT inside{};
        // The overlap with the screen equals the menu's rectangle only if the menu lies wholly
        // inside. An empty rectangle fails as well, because IntersectRect answers false for it.
        EXPECT_TRUE(IntersectRect(&inside, &shown, &screen) && EqualRect(&inside, &shown))
            << "asked at " << at.x << "," << at.y << ": shown at " << shown.left << "," << shown.top;
    }
    DestroyMenu(menu);
}

TEST_F(Menus, BrokenMenusEndTheLoopWithoutACrash)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HMENU speed = nullptr;
    HMENU more = nullptr;
    HMENU menu = MakeCascade(&speed, &more);

    // Destroyed while open, by a message the loop dispatches.
    On(owner, WM_APP, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        // More goes first because destroying Speed would take it along and leave the handle dead
        // for the second call.
        DestroyMenu(more);
        DestroyMenu(speed);
        return 0;
    });
    // Posting lets the menu's loop dispatch the message, so both menus vanish while Speed is on
    // show.
    InSteps({[] { platform::ui::ClickMenuItem("Speed"); }, [&] { PostMessageA(owner, WM_APP, 0, 0); }});
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr), 0);
    EXPECT_EQ(platform::ui::OpenMenuCount(), 0);
    DestroyMenu(menu);

    // A submenu holding its own parent: that item opens nothing, and the
    // calls that search submenus still end.
    menu = MakeCascade(&speed, &more);
    // Now the outer menu is reachable from inside itself, through Speed and More.
    AppendMenuA(more, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "&Loop");
    int depth = 0;
    InSteps({[] {
                 // S opens Speed, M opens More on its first item, Down moves to Loop, and Right
                 // asks for the outer menu a second time. The depth stays at 3.
                 platform::ui::PressKey('S');
                 platform::ui::PressKey('M');
                 platform::ui::PressKey(VK_DOWN);   // Loop
                 platform::ui::PressKey(VK_RIGHT);
             },
             [&] {
                 depth = platform::ui::OpenMenuCount();
                 // Escape closes More alone; the click outside ends the levels that are left.
                 platform::ui::PressKey(VK_ESCAPE);
                 platform::ui::Click(POINT{5, 5});
             }});
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr), 0);
    EXPECT_EQ(depth, 3);
    // An id that exists nowhere forces the search through all the levels, so it must notice the
    // circle to come to an end.
    EXPECT_EQ(CheckMenuItem(menu, 9999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_NE(GetMenuState(menu, ID_MUCH_FASTER, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(DestroyMenu(menu));
    // More was reached on the way down from the outer menu and destroyed with it, circle or not.
    EXPECT_FALSE(IsMenu(more));

    // EndMenu from a handler closes every level.
    menu = MakeCascade();
    On(owner, WM_APP, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return EndMenu(); });
    int before = 0;
    InSteps({[] { platform::ui::ClickMenuItem("Speed"); },
             [&] {
                 before = platform::ui::OpenMenuCount();
                 PostMessageA(owner, WM_APP, 0, 0);
             }});
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr), 0);
    // Shows that two levels were open when the message was posted, so EndMenu had more than one to
    // close.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(platform::ui::OpenMenuCount(), 0);
    EXPECT_FALSE(EndMenu());   // nothing left to end
    DestroyMenu(menu);

    // The owner destroyed while a submenu is being prepared.
    menu = MakeCascade();
    On(owner, WM_INITMENUPOPUP, [&](HWND window, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        // The message comes for the outer menu first, which is let through; the next one is for
        // Speed, and there the owner goes. menu is captured by reference and must keep its value
        // until the loop ends.
        if (reinterpret_cast<HMENU>(wParam) != menu)
            DestroyWindow(window);
        return 0;
    });
    InSteps({[] { platform::ui::ClickMenuItem("Speed"); }});
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 150, 0, owner, nullptr), 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(platform::ui::OpenMenuCount(), 0);
    // The menu was passed to TrackPopupMenu without being attached to the window, so it outlives
    // the owner and is still the test's to destroy.
    DestroyMenu(menu);
}

} // namespace
