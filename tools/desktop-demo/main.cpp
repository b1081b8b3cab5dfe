// vantor-desktop-demo: interactive under X11 (DISPLAY set), or
// "--script FOLDER" to drive it headless and write PNG screenshots.
#include "CDemoWindow.h"

#include <platform/clock.h>
#include <platform/presenter.h>
#include <platform/ui_harness.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool Shot(const std::string& folder, const char* name)
{
    platform::ui::RunUntilIdle();
    const std::string path = folder + "/" + name + ".png";
    if (!platform::display::SaveScreenshot(path)) {
        std::fprintf(stderr, "vantor-desktop-demo: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Clicks a lamp, lets the bar run, opens File > Speed from the menu bar,
// opens the popup menu and picks Speed > "Slower", hides the window through
// the tray icon, brings it back and makes it larger by its corner.
int RunScript(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    platform::clock::UseVirtual(0);
    CDemoWindow demo;
    HWND window = demo.Create();
    bool ok = Shot(folder, "1-start");
    platform::ui::ClickControl(window, CDemoWindow::LAMP_FIRST_ID + 1);
    platform::ui::AdvanceClock(80 * 12);
    ok = ok && Shot(folder, "2-lamp-and-bar");

    platform::ui::WhenIdle([&] {
        ok = ok && platform::ui::ClickMenuItem("Speed");
        platform::ui::WhenIdle([&] {
            ok = ok && platform::ui::OpenMenuCount() == 2 && Shot(folder, "3-menu-bar");
            platform::ui::PressKey(VK_ESCAPE);
            platform::ui::PressKey(VK_ESCAPE);
            platform::ui::PressKey(VK_ESCAPE);
        });
    });
    ok = ok && platform::ui::ClickMenuBarItem(window, "File");
    platform::ui::RunUntilIdle();

    const POINT inside = platform::ui::ClientToScreenPoint(window, POINT{200, 200});
    platform::ui::WhenIdle([&] {
        ok = ok && platform::ui::ClickMenuItem("Speed");
        platform::ui::WhenIdle([&] {
            ok = ok && Shot(folder, "4-menu");
            ok = ok && platform::ui::ChooseMenuItem(CDemoWindow::ID_SLOWER);
        });
    });
    platform::ui::Click(inside, platform::ui::MouseButton::Right);
    platform::ui::RunUntilIdle();
    std::printf("timer interval after \"Slower\": %u ms\n", demo.Interval());
    ok = ok && demo.Interval() == 160;
    RECT icon{};
    platform::ui::NotifyIconRect(window, 1, icon);
    platform::ui::MoveMouse(POINT{icon.left + 4, icon.top + 4});
    platform::ui::AdvanceClock(600);
    ok = ok && Shot(folder, "5-tray-tip");
    platform::ui::ClickNotifyIcon(window, 1);
    ok = ok && !IsWindowVisible(window) && Shot(folder, "6-hidden");
    platform::ui::AdvanceClock(1000);   // a second click, not a double click
    platform::ui::ClickNotifyIcon(window, 1);
    ok = ok && IsWindowVisible(window) && Shot(folder, "7-back");

    // Drag the bottom-right corner out: the children spread over the new size.
    RECT before{};
    GetWindowRect(window, &before);
    platform::ui::Drag(POINT{before.right - 2, before.bottom - 2}, POINT{before.right + 158, before.bottom + 98});
    RECT after{};
    GetWindowRect(window, &after);
    std::printf("size after the corner drag: %ld x %ld\n", static_cast<long>(after.right - after.left),
                static_cast<long>(after.bottom - after.top));
    ok = ok && after.right - after.left == before.right - before.left + 160
        && after.bottom - after.top == before.bottom - before.top + 100;
    ok = ok && Shot(folder, "8-resized");
    DestroyWindow(window);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::display::RunDemo(argc, argv, "vantor-desktop-demo", RunScript, [] {
        CDemoWindow demo;
        demo.Create();
        MSG msg{};
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return static_cast<int>(msg.wParam);
    });
}
