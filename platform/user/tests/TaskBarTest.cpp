/*
 * Tests the task bar through the harness, with window buttons, closing the whole screen, and tray
 * icons with their tips. Each test makes recording windows, acts as the user would with clicks,
 * mouse moves and clock steps, then checks window state or the messages kept by the shared
 * recorder. Tray tests fill an icon record with one helper, and the tip tests build on a fixture
 * that has already added the icon and looked up its rectangle and tip window. Time is virtual, so
 * a tip appears or goes only as a test advances the clock.
 */
#include "TestWindows.h"

#include <platform/desktop.h>
#include <shellapi.h>

#include <cstring>

using namespace user_test;

namespace {

// Lies in the range from WM_USER (0x400) up to 0x7FFF that a window class may use for itself, so
// it cannot be mistaken for a system message in the recorded list.
constexpr UINT WM_TRAY_NOTIFY = 0x4F4;

using TaskBar = WindowTest;

NOTIFYICONDATAA IconData(HWND window, const char* tip)
{
    NOTIFYICONDATAA data{};
    data.cbSize = 488;   // the size the panel passes
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    // Copies at most one character less than the field holds, and strncpy adds no terminator to a
    // tip that long. The zeroed structure supplies it.
    std::strncpy(data.szTip, tip, sizeof(data.szTip) - 1);
    return data;
}

TEST_F(TaskBar, MinimisedWindowsKeepAButtonThatBringsThemBack)
{
    HWND window = MakeTopLevel(RECT{100, 100, 400, 300});
    HWND tool = MakeTopLevel(RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
    RECT button{};
    ASSERT_TRUE(platform::ui::TaskButtonRect(window, button));
    EXPECT_FALSE(platform::ui::TaskButtonRect(tool, button));   // tool windows get none
    // The button must start within the bottom 28 pixels: on a screen 600 high, at 572 or lower
    // down.
    EXPECT_GE(button.top, GetSystemMetrics(SM_CYSCREEN) - 28);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(platform::ui::TaskButtonRect(window, button));
    // The rectangle is read again after minimising, because the click needs where the button is
    // now. The second click reuses it, so it also relies on the button staying put when the window
    // is restored.
    platform::ui::Click(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetActiveWindow(), window);
    // Clicking the active window's button minimises it.
    platform::ui::Click(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    EXPECT_TRUE(IsIconic(window));
    ShowWindow(window, SW_HIDE);
    EXPECT_FALSE(platform::ui::TaskButtonRect(window, button));
}

// Closing the screen (the presenter's window) closes the applications the
// way their close boxes would, but not what belongs to another window or
// waits under a modal box.
TEST_F(TaskBar, ClosingTheScreenAsksEachApplicationWindowToClose)
{
    HWND shown = MakeTopLevel(RECT{100, 100, 400, 300});
    // Made without WS_VISIBLE, so this window shows that a hidden application window is asked to
    // close too.
    HWND hidden = MakeTopLevel(RECT{120, 120, 420, 320}, WS_OVERLAPPEDWINDOW);
    HWND owned = MakeTopLevel(RECT{140, 140, 300, 240}, WS_POPUP | WS_VISIBLE);
    // MakeTopLevel takes no owner, so ownership is set afterwards through the parent slot.
    SetWindowLongPtrA(owned, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(shown));
    HWND blocked = MakeTopLevel(RECT{160, 160, 460, 360});
    EnableWindow(blocked, FALSE);
    // Returning 0 keeps WM_CLOSE from DefWindowProcA, which would destroy the window. The recorder
    // notes a message before it looks for a handler, so the request is still counted below.
    On(hidden, WM_CLOSE, [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });   // it declines
    platform::desktop::RequestClose();
    platform::ui::RunUntilIdle();
    EXPECT_FALSE(IsWindow(shown));   // closed by the default procedure, its owned popup with it
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(Recorder().Count(hidden, WM_CLOSE), 1);
    EXPECT_TRUE(IsWindow(hidden));
    EXPECT_EQ(Recorder().Count(blocked, WM_CLOSE), 0);
    // Its close comes once the modal box lets it go, and only once.
    EnableWindow(blocked, TRUE);
    // Enabling the window does not deliver the close by itself. It arrives when the loop next
    // runs.
    EXPECT_EQ(Recorder().Count(blocked, WM_CLOSE), 0);
    platform::ui::RunUntilIdle();
    EXPECT_FALSE(IsWindow(blocked));
}

TEST_F(TaskBar, NotifyIconsCallBackWithTheMouseMessage)
{
    HWND window = MakeTopLevel(RECT{100, 100, 400, 300});
    NOTIFYICONDATAA data = IconData(window, "Vantor");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));   // the same icon twice
    EXPECT_EQ(platform::ui::NotifyIconTip(window, 1), "Vantor");

    ASSERT_TRUE(platform::ui::ClickNotifyIcon(window, 1, platform::ui::MouseButton::Right));
    std::vector<LPARAM> events;
    for (const CRecorded& entry : Recorder().m_messages) {
        if (entry.m_hWnd == window && entry.m_nMessage == WM_TRAY_NOTIFY) {
            // wParam carries the icon's uID, which IconData sets to 1, and lParam carries the
            // mouse message.
            EXPECT_EQ(entry.m_wParam, 1u);
            events.push_back(entry.m_lParam);
        }
    }
    // The vector comparison checks order as well as content: the move comes before the press and
    // release, and nothing else is reported.
    EXPECT_EQ(events, (std::vector<LPARAM>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}));

    // A tip longer than the field is cut to 127 characters.
    std::memset(data.szTip, 'x', sizeof(data.szTip));
    // With NIF_TIP alone, the modify call concerns only the text. The field now has no terminator
    // at all, so its last character has to give way to one.
    data.uFlags = NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
    EXPECT_EQ(platform::ui::NotifyIconTip(window, 1).size(), 127u);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &data));
    RECT rect{};
    EXPECT_FALSE(platform::ui::NotifyIconRect(window, 1, rect));
}

// A window with a tray icon whose tip says "Vantor".
struct TrayTip : TaskBar {
    HWND window = nullptr;
    // Taken once in SetUp and used as the mouse target by the tests. It is in screen coordinates.
    RECT icon{};
    HWND tip = nullptr;
    void SetUp() override
    {
        // Must come first: it switches to the virtual clock and resets the desktop before the
        // window and icon are made.
        TaskBar::SetUp();
        window = MakeTopLevel(RECT{100, 100, 400, 300});
        NOTIFYICONDATAA data = IconData(window, "Vantor");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the icon and tip being there.
        ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
        ASSERT_TRUE(platform::ui::NotifyIconRect(window, 1, icon));
        tip = FindWindowA("VantorTrayTip", nullptr);
        ASSERT_NE(tip, nullptr);
    }
};

TEST_F(TrayTip, TheTipAppearsWhenTheMouseRestsOnTheIcon)
{
    platform::ui::MoveMouse(POINT{icon.left + 4, icon.top + 4});
    // Reaching the icon is not enough, since the tip waits for the mouse to rest. The 600 ms step
    // below outlasts that wait.
    EXPECT_FALSE(IsWindowVisible(tip));
    platform::ui::AdvanceClock(600);
    EXPECT_TRUE(IsWindowVisible(tip));
    char text[32] = {};
    GetWindowTextA(tip, text, sizeof(text));
    EXPECT_STREQ(text, "Vantor");
    platform::ui::MoveMouse(POINT{300, 300});
    platform::ui::AdvanceClock(200);
    EXPECT_FALSE(IsWindowVisible(tip));
    // The icon goes when its window does.
    DestroyWindow(window);
    // No NIM_DELETE was sent, so destroying the window alone must have removed the icon.
    EXPECT_FALSE(platform::ui::NotifyIconRect(window, 1, icon));
}

TEST_F(TrayTip, AClickedIconsTipStaysAwayWhileItsMenuIsOpen)
{
    bool tipOverMenu = false;
    On(window, WM_TRAY_NOTIFY, [&](HWND owner, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        if (lParam != WM_RBUTTONUP)
            return 0;
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 10, "Quit");
        // The steps are set up before TrackPopupMenu because that call returns only once the menu
        // has closed. The first lets 1000 ms pass, more than the 600 ms that brought the tip up
        // earlier. The second notes whether the tip shows, then presses Escape to end the menu.
        InSteps({[&] { platform::ui::AdvanceClock(1000); },
                 [&] {
                     tipOverMenu = IsWindowVisible(tip) != FALSE;
                     platform::ui::PressKey(VK_ESCAPE);
                 }});
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, icon.left, icon.top, 0, owner, nullptr);
        DestroyMenu(menu);
        return 0;
    });
    const POINT on{icon.left + 4, icon.top + 4};
    platform::ui::MoveMouse(on);
    platform::ui::AdvanceClock(600);
    // The tip has to be up before the click, or the later checks would pass without showing that
    // the click hides it.
    ASSERT_TRUE(IsWindowVisible(tip));
    platform::ui::Click(on, platform::ui::MouseButton::Right);
    platform::ui::RunUntilIdle();
    EXPECT_FALSE(tipOverMenu);
    EXPECT_FALSE(IsWindowVisible(tip));
}

} // namespace
