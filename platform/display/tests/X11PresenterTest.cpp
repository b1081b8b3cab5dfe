// Starts an Xvfb server, shows the desktop on it and clicks and types
// through the X window. Skipped (with the reason) only when no X server can
// be started here.
#include <gtest/gtest.h>   // before Xlib, whose macros clash with its names

#include <platform/desktop.h>
#include <platform/presenter.h>
#include <platform/ui_harness.h>

#include "../src/CX11Presenter.h"
#include "../src/X11Keys.h"
#include "X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Follows one presenter through a single long test: pixels, clicks, typing, a menu, two mode
// changes and the close button. A second X connection sends made-up events straight to the
// presenter's window and reads its pixels back, while PumpUntil runs the desktop's loop so that
// they turn into messages. TargetProc leaves its results in the globals below, which the test
// resets before it waits on them. The stages share the server, the presenter and the window class,
// so their order matters.
extern char** environ;

namespace {

using x11_test::CXvfb;
using x11_test::PumpUntil;

int g_clicks = 0;
std::string g_typed;
UINT g_command = 0;

// WM_CLOSE is not handled here, so the default handling destroys the window; the close button
// stage at the end relies on that.
LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONUP:
        ++g_clicks;
        return 0;
    case WM_CHAR:
        g_typed += static_cast<char>(wParam);
        return 0;
    case WM_COMMAND:
        g_command = LOWORD(wParam);
        return 0;
    case WM_PAINT:
        x11_test::PaintGreen(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}


// The event carries its own position, relative to the X window, and the server's pointer does not
// move. The mask picks the clients that receive it, those that selected button events on the
// window.
void SendButton(Display* display, Window window, int x, int y, bool press)
{
    XEvent event{};
    event.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
}

// No modifier state is set, so this suits symbols that a key gives without Shift, such as the h
// and i used below.
void SendKey(Display* display, Window window, KeySym keysym, bool press)
{
    XEvent event{};
    event.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display);
}

TEST(X11Presenter, ShowsTheDesktopAndTakesClicksAndKeys)
{
    // Declared before the presenter, so that it is stopped after it even when an assertion leaves
    // the test early.
    CXvfb server;
    std::string why;
    if (!server.Start(why))
        GTEST_SKIP() << "no X server: " << why;
    platform::ui::Reset();
    std::string error;
    std::unique_ptr<platform::display::CX11Presenter> presenter = x11_test::OpenPresenter(server, 1, error);
    ASSERT_NE(presenter, nullptr) << error;

    WNDCLASSA info{};
    info.lpfnWndProc = TargetProc;
    info.lpszClassName = "X11Target";
    RegisterClassA(&info);
    HWND target = CreateWindowExA(0, "X11Target", "", WS_POPUP | WS_VISIBLE, 200, 150, 120, 80, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    SetFocus(target);
    g_clicks = 0;
    g_typed.clear();

    // What the X window shows is the desktop's frame buffer.
    Display* probe = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(probe, nullptr);
    const Window shown = presenter->WindowId();
    // The target covers 200 to 320 by 150 to 230, so (250, 180) lies inside it, both for this
    // pixel and for the click that follows.
    EXPECT_TRUE(PumpUntil([&] { return x11_test::ShowsGreen(probe, shown, 250, 180); }));

    SendButton(probe, shown, 250, 180, true);
    SendButton(probe, shown, 250, 180, false);
    EXPECT_TRUE(PumpUntil([] { return g_clicks == 1; }));
    for (KeySym key : {XK_h, XK_i}) {
        SendKey(probe, shown, key, true);
        SendKey(probe, shown, key, false);
    }
    // Waits for the exact text, so a key that is lost, doubled or out of order fails.
    EXPECT_TRUE(PumpUntil([] { return g_typed == "hi"; })) << "typed: " << g_typed;
    DestroyWindow(target);

    // A menu bar through the X window: a click opens File, a click on Open
    // chooses it. Should the loop not see the clicks, a timer ends it.
    HWND framed = CreateWindowExA(0, "X11Target", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 102, "&Open");
    HMENU bar = CreateMenu();
    // The bar takes over the popup, and the window takes over the bar through SetMenu, so
    // destroying the window also frees both menus.
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(framed, bar);
    RECT item{};
    ASSERT_TRUE(platform::ui::MenuBarItemRect(framed, 0, item));
    UINT_PTR safety = 0;
    // Queued before the click on File is sent. It runs when the loop has nothing left to do, by
    // which time the menu should be open and its window can be asked for its place.
    platform::ui::WhenIdle([&] {
        safety = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        RECT open{};
        GetWindowRect(platform::ui::OpenMenuWindow(), &open);
        // 20 to the right and 10 down from the menu's corner is meant to land on Open, its only
        // item.
        SendButton(probe, shown, open.left + 20, open.top + 10, true);
        SendButton(probe, shown, open.left + 20, open.top + 10, false);
    });
    SendButton(probe, shown, item.left + 5, item.top + 5, true);
    SendButton(probe, shown, item.left + 5, item.top + 5, false);
    // The clicks sent above are handled only once the loop runs, so clearing the command here
    // loses nothing.
    g_command = 0;
    EXPECT_TRUE(PumpUntil([] { return g_command == 102; })) << "command: " << g_command;
    KillTimer(nullptr, safety);
    DestroyWindow(framed);

    // A display mode change resizes the X window, which goes on showing
    // the desktop; the frame buffer it copied from is gone by then.
    const SIZE original = platform::desktop::ScreenSize();
    // Placed so that (650, 450) is inside the window and also inside the smaller 800 x 600 mode;
    // the same pixel then serves for both sizes.
    HWND corner = CreateWindowExA(0, "X11Target", "", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    platform::desktop::SetDisplayMode(800, 600, 32);
    // Asks the server for the window's size and reads the pixel only when that matches, so green
    // left from the mode before does not count.
    auto shows = [&](int width, int height) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int shownWidth = 0, shownHeight = 0, border = 0, depth = 0;
        XGetGeometry(probe, shown, &root, &x, &y, &shownWidth, &shownHeight, &border, &depth);
        return static_cast<int>(shownWidth) == width && static_cast<int>(shownHeight) == height
            && x11_test::ShowsGreen(probe, shown, 650, 450);
    };
    EXPECT_TRUE(PumpUntil([&] { return shows(800, 600); }));
    platform::desktop::SetDisplayMode(original.cx, original.cy, 32);
    EXPECT_TRUE(PumpUntil([&] { return shows(original.cx, original.cy); }));
    DestroyWindow(corner);

    // The window manager's close button on the X window closes the
    // applications' windows as their own close boxes would.
    HWND closable = CreateWindowExA(0, "X11Target", "Closable", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr);
    // This is the message a window manager sends for its close button: type WM_PROTOCOLS, format
    // 32, with the WM_DELETE_WINDOW atom as the first long.
    XEvent close{};
    close.type = ClientMessage;
    close.xclient.window = shown;
    close.xclient.message_type = XInternAtom(probe, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(probe, "WM_DELETE_WINDOW", False));
    XSendEvent(probe, shown, False, NoEventMask, &close);
    XFlush(probe);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(closable); }));
    XCloseDisplay(probe);
    // Closed by hand while the server is still running.
    presenter.reset();
}

} // namespace
