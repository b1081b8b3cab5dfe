/*
 * Checks the menu bar of a top-level window: how it is laid out, how mouse and keyboard open and
 * leave it, and which messages its owner gets. The fixture builds the same bar for each test and
 * empties the message recorder, so that a test sees just its own traffic. Opening a menu runs a
 * loop that returns when the menu closes, so the actions to take meanwhile are handed to InSteps
 * beforehand, and what they see is stored in locals and checked afterwards. Chosen commands are
 * posted, which is why LastCommand runs the queue before it looks at the recorder.
 */
#include "TestWindows.h"

#include <algorithm>
#include <cctype>

using namespace user_test;

namespace {

constexpr UINT ID_NEW = 101;
constexpr UINT ID_OPEN = 102;
constexpr UINT ID_ONE = 201;
constexpr UINT ID_CUT = 302;
constexpr UINT ID_HELP = 401;

// File (New, Open, Recent > One, Exit), Edit (grey Undo, Cut, Paste) and a
// Help item that is a command of its own.
struct MenuBars : WindowTest {
    HWND m_hWnd = nullptr;
    // Once SetMenu has attached it, the bar belongs to the window and is destroyed with it, and so
    // are the popups hanging from it. The fixture therefore needs no cleanup of its own.
    HMENU m_hBar = nullptr;
    HMENU m_hFile = nullptr;
    HMENU m_hEdit = nullptr;

    // The popups are made before the bar, and Recent before File, because a popup item needs the
    // handle of the menu it opens. Draining the queue and then clearing the recorder keeps the
    // messages of the setup out of the tests' counts.
    void SetUp() override
    {
        WindowTest::SetUp();
        m_hWnd = MakeTopLevel(RECT{100, 100, 500, 400});
        HMENU recent = CreatePopupMenu();
        AppendMenuA(recent, MF_STRING, ID_ONE, "One");
        m_hFile = CreatePopupMenu();
        AppendMenuA(m_hFile, MF_STRING, ID_NEW, "&New\tCtrl+N");
        AppendMenuA(m_hFile, MF_STRING, ID_OPEN, "&Open...");
        AppendMenuA(m_hFile, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenuA(m_hFile, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(m_hFile, MF_STRING, 103, "E&xit");
        m_hEdit = CreatePopupMenu();
        AppendMenuA(m_hEdit, MF_STRING | MF_GRAYED, 301, "&Undo");
        AppendMenuA(m_hEdit, MF_STRING, ID_CUT, "Cu&t");
        AppendMenuA(m_hEdit, MF_STRING, 303, "&Paste");
        m_hBar = CreateMenu();
        AppendMenuA(m_hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hFile), "&File");
        AppendMenuA(m_hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hEdit), "&Edit");
        AppendMenuA(m_hBar, MF_STRING, ID_HELP, "&Help");
        ASSERT_TRUE(SetMenu(m_hWnd, m_hBar));
        platform::ui::RunUntilIdle();
        Recorder().Clear();
    }

    // Gives the id of the latest recorded WM_COMMAND, or 0 if there is none. An older command
    // still counts until the recorder is cleared, so a test that expects 0 has to start from an
    // empty one. It works for a destroyed window too, as the recorder keeps its entries.
    UINT LastCommand()
    {
        platform::ui::RunUntilIdle();
        const CRecorded* command = Recorder().Last(m_hWnd, WM_COMMAND);
        return command ? LOWORD(command->m_wParam) : 0;
    }

    // The rectangle is in screen coordinates. If the item isn't found the check fails and an empty
    // rectangle comes back.
    RECT BarItem(int position)
    {
        RECT rect{};
        EXPECT_TRUE(platform::ui::MenuBarItemRect(m_hWnd, position, rect));
        return rect;
    }
};

POINT Middle(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(MenuBars, TheBarTakesRowsFromTheClientAreaAsTheWidthNeeds)
{
    EXPECT_EQ(GetMenu(m_hWnd), m_hBar);
    const POINT file = Middle(BarItem(0));
    // The hit test takes a screen point, which is what Middle makes of a bar item's rectangle.
    EXPECT_EQ(SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(file.x, file.y)), HTMENU);

    // The client area starts under the last row, however many rows there are.
    auto expectClientUnderBar = [&](const char* when) {
        // The lowest bottom edge among the items is the end of the last row.
        LONG barBottom = 0;
        for (int i = 0; i < GetMenuItemCount(m_hBar); ++i)
            barBottom = std::max(barBottom, BarItem(i).bottom);
        EXPECT_EQ(platform::ui::ClientToScreenPoint(m_hWnd, POINT{0, 0}).y, barBottom) << when;
    };
    expectClientUnderBar("wide");
    EXPECT_EQ(BarItem(2).top, BarItem(0).top);   // one row

    // At 80 pixels wide the three items no longer fit side by side, so the bar has to wrap.
    MoveWindow(m_hWnd, 100, 100, 80, 300, TRUE);
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    for (int i = 0; i < GetMenuItemCount(m_hBar); ++i) {
        const RECT item = BarItem(i);
        EXPECT_GE(item.left, window.left) << i;
        EXPECT_LE(item.right, window.right) << i;
        // Compares each pair of items once. Items that merely touch pass, because IntersectRect
        // answers false for an empty overlap.
        for (int j = 0; j < i; ++j) {
            RECT overlap{};
            const RECT other = BarItem(j);
            EXPECT_FALSE(IntersectRect(&overlap, &item, &other)) << i << " and " << j;
        }
    }
    EXPECT_GT(BarItem(2).top, BarItem(0).top);   // wrapped
    expectClientUnderBar("narrow");

    // A right-justified item ends at the bar's right edge.
    MoveWindow(m_hWnd, 100, 100, 400, 300, TRUE);
    ModifyMenuA(m_hBar, 2, MF_BYPOSITION | MF_STRING | MF_RIGHTJUSTIFY, ID_HELP, "&Help");
    DrawMenuBar(m_hWnd);
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // The client area is as wide as the bar, so its right edge, turned into a screen coordinate,
    // is where Help must end.
    EXPECT_EQ(BarItem(2).right, platform::ui::ClientToScreenPoint(m_hWnd, POINT{client.right, 0}).x);
    EXPECT_EQ(BarItem(2).top, BarItem(0).top);

    // An item added later takes its room once DrawMenuBar is called.
    AppendMenuA(m_hBar, MF_STRING | MF_MENUBREAK, 402, "&Tools");
    EXPECT_TRUE(DrawMenuBar(m_hWnd));
    // MF_MENUBREAK starts a new row, so the client area has to move down again.
    EXPECT_GT(BarItem(3).top, BarItem(0).top);
    expectClientUnderBar("after a break");

    DestroyWindow(m_hWnd);
    EXPECT_FALSE(IsMenu(m_hBar));   // a window's menu goes with it
    EXPECT_FALSE(IsMenu(m_hFile));
}

TEST_F(MenuBars, MouseOpensPopupsAlongTheBarAndChoosesFromThem)
{
    RECT popup{};
    COLORREF hotPixel = 0;
    int hot = -2;
    std::vector<std::string> editItems;
    // These steps run while the click below is still inside the menu loop, so they must be set up
    // before it.
    InSteps({
        [&] {
            // The popup, the hot item and its colour can be seen only while the menu is open, so
            // they are saved here for the checks after the loop.
            GetWindowRect(platform::ui::OpenMenuWindow(), &popup);
            hot = platform::ui::HotMenuBarItem(m_hWnd);
            const RECT file = BarItem(0);
            hotPixel = platform::ui::PixelAt(POINT{file.left + 1, file.top + 1});
            // With a popup open, moving along the bar is enough to swap it for the neighbour's; no
            // click is needed.
            platform::ui::MoveMouse(Middle(BarItem(1)));
        },
        [&] {
            editItems = platform::ui::OpenMenuItems();
            platform::ui::MoveMouse(Middle(BarItem(0)));
        },
        [&] { EXPECT_TRUE(platform::ui::ClickMenuItem("Open...")); },
    });
    EXPECT_TRUE(platform::ui::ClickMenuBarItem(m_hWnd, "File"));
    EXPECT_EQ(hot, 0);
    EXPECT_EQ(hotPixel, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(popup.left, BarItem(0).left);   // right under its item
    EXPECT_EQ(popup.top, BarItem(0).bottom);
    // The texts come back as they were added, ampersands included, while ClickMenuItem is given
    // the label without them.
    EXPECT_EQ(editItems, (std::vector<std::string>{"&Undo", "Cu&t", "&Paste"}));
    EXPECT_EQ(platform::ui::OpenMenuCount(), 0);
    EXPECT_EQ(platform::ui::HotMenuBarItem(m_hWnd), -1);
    EXPECT_EQ(LastCommand(), ID_OPEN);

    // File, Edit and File again make three pairs of opening and closing, inside one WM_INITMENU
    // for the whole loop. WM_COMMAND comes last because it is posted and handled after the loop;
    // the LastCommand call above has already let it arrive.
    const std::vector<UINT> expected{WM_ENTERMENULOOP, WM_INITMENU,        WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                                     WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                                     WM_EXITMENULOOP,  WM_COMMAND};
    EXPECT_EQ(Recorder().MessagesOf(m_hWnd, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                                             WM_EXITMENULOOP, WM_COMMAND}),
              expected);
    EXPECT_EQ(Recorder().Last(m_hWnd, WM_EXITMENULOOP)->m_wParam, static_cast<WPARAM>(FALSE));   // not a popup's
    EXPECT_EQ(Recorder().Last(m_hWnd, WM_INITMENU)->m_wParam, reinterpret_cast<WPARAM>(m_hBar));

    // WM_MENUSELECT names the popup items by position, the others by command,
    // and says 0xFFFF with no menu when it all closes.
    bool sawFile = false;
    bool sawOpen = false;
    // Moving the mouse sends many WM_MENUSELECT messages, so all of them are searched for the two
    // that matter.
    for (const CRecorded& entry : Recorder().m_messages) {
        if (entry.m_hWnd != m_hWnd || entry.m_nMessage != WM_MENUSELECT)
            continue;
        const UINT flags = HIWORD(entry.m_wParam);
        // File opens a popup, so the low word is its position, 0, and not an id.
        if (entry.m_lParam == reinterpret_cast<LPARAM>(m_hBar) && LOWORD(entry.m_wParam) == 0)
            sawFile = sawFile || ((flags & MF_POPUP) && (flags & MF_MOUSESELECT) && (flags & MF_HILITE));
        if (entry.m_lParam == reinterpret_cast<LPARAM>(m_hFile) && LOWORD(entry.m_wParam) == ID_OPEN)
            sawOpen = true;
    }
    EXPECT_TRUE(sawFile);
    EXPECT_TRUE(sawOpen);
    const CRecorded* closing = Recorder().Last(m_hWnd, WM_MENUSELECT);
    EXPECT_EQ(HIWORD(closing->m_wParam), 0xFFFF);
    EXPECT_EQ(closing->m_lParam, 0);
}

TEST_F(MenuBars, ClicksThatEndTheBarsLoop)
{
    // The steps run while the menu is open; an expected 0 stands for no command at all.
    struct Case {
        const char* name;
        const char* item;
        std::vector<std::function<void()>> steps;
        UINT expected;
    };
    // The grey item needs two Escapes because the click on it leaves Edit open: the first closes
    // the popup, the second leaves the bar.
    const Case cases[] = {
        {"an item without a popup is a command", "Help", {}, ID_HELP},
        {"the open item again closes", "File", {[&] { platform::ui::ClickMenuBarItem(m_hWnd, 0); }}, 0},
        {"a click elsewhere cancels", "Edit", {[] { platform::ui::Click(POINT{5, 5}); }}, 0},
        {"a grey item is not chosen", "Edit",
         {[] { platform::ui::ClickMenuItem("Undo"); }, [] { platform::ui::PressKey(VK_ESCAPE); },
          [] { platform::ui::PressKey(VK_ESCAPE); }},
         0},
    };
    for (const Case& c : cases) {
        // Without this LastCommand would still find the Help command of the first case.
        Recorder().Clear();
        InSteps(c.steps);
        EXPECT_TRUE(platform::ui::ClickMenuBarItem(m_hWnd, c.item)) << c.name;
        EXPECT_EQ(platform::ui::OpenMenuCount(), 0) << c.name;
        EXPECT_EQ(LastCommand(), c.expected) << c.name;
        // The loop must announce its end exactly once, whether something was chosen or not.
        EXPECT_EQ(Recorder().Count(m_hWnd, WM_EXITMENULOOP), 1) << c.name;
    }
    EXPECT_FALSE(platform::ui::ClickMenuBarItem(m_hWnd, "Nowhere"));
}

TEST_F(MenuBars, KeyboardEntersAndWalksTheBar)
{
    struct Seen {
        int hot;
        int open;
        std::string highlighted;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        seen.push_back(Seen{platform::ui::HotMenuBarItem(m_hWnd), platform::ui::OpenMenuCount(),
                            platform::ui::HighlightedMenuItem()});
    };
    // Makes a step that notes the state and then presses the key, so entry i of seen is what was
    // there before key i. The step copies the key, since the parameter is gone by the time it
    // runs.
    auto thenPress = [&](BYTE key) {
        return [=] {
            look();
            platform::ui::PressKey(key);
        };
    };
    InSteps({thenPress(VK_RIGHT), thenPress(VK_DOWN), thenPress(VK_LEFT), thenPress(VK_RIGHT), thenPress(VK_ESCAPE),
             thenPress(VK_ESCAPE)});
    platform::ui::PressKey(VK_MENU);   // a lone Alt enters the bar
    // Pairs of hot item and open popups: Alt gives 0 with nothing open, Right moves to 1, Down
    // opens Edit, Left and Right swap the open popup, and Escape closes it but stays on the bar.
    // The last Escape leaves the bar, which is checked further down.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 1}, {1, 0}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].hot, expected[i].first) << i;
        EXPECT_EQ(seen[i].open, expected[i].second) << i;
    }
    EXPECT_EQ(seen[2].highlighted, "Cu&t");   // opened with its first enabled item
    EXPECT_EQ(seen[3].highlighted, "&New\tCtrl+N");
    EXPECT_EQ(platform::ui::HotMenuBarItem(m_hWnd), -1);

    // F10 enters too, and Return on a command item chooses it.
    InSteps({thenPress(VK_LEFT), thenPress(VK_RETURN)});
    platform::ui::PressKey(VK_F10);
    // Left from File at 0 wraps round to Help at 2.
    EXPECT_EQ(seen.back().hot, 2);
    EXPECT_EQ(LastCommand(), ID_HELP);
}

TEST_F(MenuBars, MnemonicsOpenAndChoose)
{
    // The letter comes while Alt is held. Alt pressed and released with nothing in between would
    // enter the bar instead.
    auto altPlus = [](BYTE key) {
        platform::ui::KeyDown(VK_MENU);
        platform::ui::PressKey(key);
        platform::ui::KeyUp(VK_MENU);
    };
    // Alt+E opens Edit with its first enabled item; T is Cut's letter.
    std::string highlighted;
    InSteps({[&] {
        highlighted = platform::ui::HighlightedMenuItem();
        platform::ui::PressKey('T');
    }});
    altPlus('E');
    EXPECT_EQ(highlighted, "Cu&t");
    EXPECT_EQ(LastCommand(), ID_CUT);

    // A letter no item has asks the owner, who may name an item to run.
    WPARAM asked = 0;
    LPARAM askedMenu = 0;
    On(m_hWnd, WM_MENUCHAR, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
        asked = wParam;
        askedMenu = lParam;
        // The low word is the position of the item to run, counted from 0, so 1 is Open in the
        // File menu.
        return MAKELRESULT(1, MNC_EXECUTE);
    });
    InSteps({[] { platform::ui::PressKey('Q'); }});
    altPlus('F');
    // Compared in lower case, so the check holds for q and Q alike.
    EXPECT_EQ(static_cast<char>(std::tolower(LOWORD(asked))), 'q');
    EXPECT_TRUE(HIWORD(asked) & MF_POPUP);
    EXPECT_EQ(askedMenu, reinterpret_cast<LPARAM>(m_hFile));
    EXPECT_EQ(LastCommand(), ID_OPEN);

    // Alt and Space is still the system menu's, bar or not.
    std::vector<std::string> systemItems;
    InSteps({[&] {
        systemItems = platform::ui::OpenMenuItems();
        platform::ui::PressKey(VK_ESCAPE);
    }});
    altPlus(VK_SPACE);
    ASSERT_FALSE(systemItems.empty());
    EXPECT_EQ(systemItems.back(), "&Close\tAlt+F4");

    // Alt and a letter no bar item has: a beep, no menu.
    Recorder().Clear();
    // The counter keeps running through the test, so the check is on its growth.
    const int beeps = platform::ui::BeepCount();
    altPlus('Z');
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(Recorder().Count(m_hWnd, WM_ENTERMENULOOP), 0);
}

TEST_F(MenuBars, OwnerShapesAndEndsTheMenuFromItsHandlers)
{
    // Items greyed in WM_INITMENUPOPUP are grey in the popup it shows.
    On(m_hWnd, WM_INITMENUPOPUP, [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        // wParam is the popup about to be shown; changing it here takes effect before the user
        // sees it.
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), ID_OPEN, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    });
    // The owner destroying itself on the command ends everything cleanly.
    On(m_hWnd, WM_COMMAND, [&](HWND window, UINT, WPARAM, LPARAM) -> LRESULT {
        DestroyWindow(window);
        return 0;
    });
    int stillOpen = 0;
    InSteps({[] { platform::ui::ClickMenuItem("Open..."); },
             [&] {
                 stillOpen = platform::ui::OpenMenuCount();
                 // The click on the greyed Open did nothing, so the menu is still there to choose
                 // New from.
                 platform::ui::ClickMenuItem("New");
             }});
    platform::ui::ClickMenuBarItem(m_hWnd, "File");
    EXPECT_EQ(stillOpen, 1);
    // This call must come first: it runs the queue, which delivers the command, and the handler
    // for that destroys the window the next checks ask about.
    EXPECT_EQ(LastCommand(), ID_NEW);
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_FALSE(IsMenu(m_hBar));
}

TEST_F(MenuBars, ABarDestroyedWhileOpenEndsTheLoop)
{
    On(m_hWnd, WM_APP, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        DestroyMenu(m_hBar);
        return 0;
    });
    // Posted, not sent, so that the open menu's own loop picks it up and the bar is gone when the
    // handler returns.
    InSteps({[&] { PostMessageA(m_hWnd, WM_APP, 0, 0); }});
    platform::ui::ClickMenuBarItem(m_hWnd, "Edit");
    EXPECT_EQ(platform::ui::OpenMenuCount(), 0);
    EXPECT_EQ(Recorder().Count(m_hWnd, WM_EXITMENULOOP), 1);
    EXPECT_EQ(LastCommand(), 0u);
    EXPECT_TRUE(DrawMenuBar(m_hWnd));   // a dead bar draws as an empty one
}

} // namespace
