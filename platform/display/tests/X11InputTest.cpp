// The X11 presenter under real X input (the XTest extension, as from a
// mouse and a keyboard): leaving the window, another program taking the
// keyboard, keys of other layouts, resizing from outside, a program moving
// the pointer, scaling, and an idle desktop that never wakes the presenter.
#include <gtest/gtest.h>   // before Xlib, whose macros clash with its names

#include "X11TestSupport.h"
#include "../src/X11Keys.h"

#include <platform/desktop.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using x11_test::PumpUntil;

// Drives the desktop with input from a second X connection, m_pProbe, and checks what comes out at
// the other end. The input passes through a private X server to the presenter; while PumpUntil
// runs the desktop's loop, TargetProc stores the resulting messages in g_received, which the tests
// then read. SetUp starts the server and the probe, and a fixture test calls Open before it makes
// a target or asks for the X window. The last two tests call ChooseScale and TranslateKey directly
// and need no server.
std::vector<MSG> g_received;

// The messages kept here end here, with time and point left at zero. Painting fills the window
// with the green that ShowsGreen looks for, and whatever else arrives gets the default handling.
LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSELEAVE:
    case WM_LBUTTONUP:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_DISPLAYCHANGE:
        g_received.push_back(MSG{window, message, wParam, lParam, 0, {}});
        return 0;
    case WM_PAINT:
        x11_test::PaintGreen(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Counts since g_received was last cleared. Tests that compare the result with exactly 1 therefore
// also fail on a duplicate message.
int CountReceived(UINT message)
{
    int count = 0;
    for (const MSG& msg : g_received)
        count += msg.message == message ? 1 : 0;
    return count;
}

// Joins the characters in order of arrival, one byte for each WM_CHAR, so the result is in the
// active code page and not in UTF-8.
std::string TypedText()
{
    std::string text;
    for (const MSG& msg : g_received) {
        if (msg.message == WM_CHAR)
            text += static_cast<char>(msg.wParam);
    }
    return text;
}

// The server is declared before the presenter, so it is destroyed after it and outlives the
// presenter's connection.
struct X11Input : ::testing::Test {
    x11_test::CXvfb m_server;
    std::unique_ptr<platform::display::CX11Presenter> m_presenter;
    Display* m_pProbe = nullptr;
    HWND m_hTarget = nullptr;

    // The desktop (1024 x 768 at scale 1) leaves room outside its window.
    void SetUp() override
    {
        // Skipping here returns from SetUp and keeps the test body from running, but TearDown
        // still runs, with the pointers still null.
        std::string why;
        if (!m_server.Start(why, "1280x1024x24"))
            GTEST_SKIP() << "no X server: " << why;
        platform::ui::Reset();
        g_received.clear();
        // The class stays registered for the whole process, and registering the same name again
        // would fail. The static runs the registration once and keeps its atom for the later
        // tests.
        static const ATOM registered = [] {
            WNDCLASSA info{};
            info.lpfnWndProc = TargetProc;
            info.lpszClassName = "X11InputTarget";
            info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            return RegisterClassA(&info);
        }();
        ASSERT_NE(registered, 0);
        m_pProbe = XOpenDisplay(m_server.Name().c_str());
        ASSERT_NE(m_pProbe, nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_pProbe, &event, &error, &major, &minor))
            GTEST_SKIP() << "the X server has no XTest extension";
    }
    void TearDown() override
    {
        // The target goes first, while the presenter and its server are still there. The handle is
        // null when SetUp skipped or the test made no target.
        if (m_hTarget)
            DestroyWindow(m_hTarget);
        m_presenter.reset();
        if (m_pProbe)
            XCloseDisplay(m_pProbe);
        // Tests after this one expect the desktop's usual size.
        const SIZE size = platform::desktop::ScreenSize();
        // The resizing test leaves 800 x 600 behind and the scaling test 480 x 360. The mode is
        // put back after the presenter is gone, so no X window has to follow the change.
        if (size.cx != 1024 || size.cy != 768)
            platform::desktop::SetDisplayMode(1024, 768, 32);
    }
    // Kept out of SetUp so that a test can choose the display mode first, as the scaling test
    // does.
    void Open(int scale)
    {
        std::string error;
        m_presenter = x11_test::OpenPresenter(m_server, scale, error);
        ASSERT_NE(m_presenter, nullptr) << error;
    }
    // A popup without a frame has its client area start at (x, y), so client coordinates are
    // desktop coordinates less x and y. It takes the focus so that typed keys reach TargetProc,
    // and is remembered for TearDown.
    HWND MakeTarget(int x, int y, int width, int height)
    {
        m_hTarget = CreateWindowExA(0, "X11InputTarget", "", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                                    nullptr, nullptr, nullptr);
        SetFocus(m_hTarget);
        return m_hTarget;
    }
    // Real pointer motion to a point of the X screen.
    void MovePointer(int x, int y)
    {
        // Screen -1 means the one the pointer is on. The point counts from the root's corner, and
        // the tests use the same numbers as positions in the X window, so they rely on that window
        // sitting at the root's top left.
        XTestFakeMotionEvent(m_pProbe, -1, x, y, CurrentTime);
        XFlush(m_pProbe);
    }
    void Click(int x, int y)
    {
        // A button event of XTest carries no position; the server uses the pointer's place, so the
        // motion has to come first.
        MovePointer(x, y);
        XTestFakeButtonEvent(m_pProbe, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_pProbe, 1, False, CurrentTime);
        XFlush(m_pProbe);
    }
    // Types a key symbol, giving it a spare key code first when the
    // server's (US) keymap has none, as a German or Polish keyboard would.
    void TypeKeysym(KeySym keysym)
    {
        KeyCode code = XKeysymToKeycode(m_pProbe, keysym);
        // Having a key code is not enough: the symbol must be the one the key gives without Shift,
        // since only the bare key is pressed below. A symbol found on a shifted level gets the
        // spare code too.
        if (!code || XkbKeycodeToKeysym(m_pProbe, code, 0, 0) != keysym) {
            int lowest = 0, highest = 0;
            XDisplayKeycodes(m_pProbe, &lowest, &highest);
            // The same spare code serves each symbol that needs one, so a new mapping replaces the
            // one before it.
            code = static_cast<KeyCode>(highest - 1);
            XChangeKeyboardMapping(m_pProbe, code, 1, &keysym, 1);
            XSync(m_pProbe, False);
        }
        XTestFakeKeyEvent(m_pProbe, code, True, CurrentTime);
        XTestFakeKeyEvent(m_pProbe, code, False, CurrentTime);
        XFlush(m_pProbe);
    }
    // Gives the keyboard to a window once the server shows it (focus on a
    // window not mapped yet is an error).
    void FocusWindow(Window window)
    {
        // The wait runs the desktop's loop as well, so the presenter can go on working while its
        // window is being mapped.
        ASSERT_TRUE(PumpUntil([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(m_pProbe, window, &attributes) && attributes.map_state == IsViewable;
        }));
        XSetInputFocus(m_pProbe, window, RevertToParent, CurrentTime);
        XSync(m_pProbe, False);
    }
    // Takes pixels of the X window, not of the desktop; at scale 2 the caller doubles the
    // coordinates.
    bool ShowsGreen(int x, int y) { return x11_test::ShowsGreen(m_pProbe, m_presenter->WindowId(), x, y); }
    // Asks the desktop and not the X server, so a match shows that the motion has come through the
    // presenter.
    bool CursorAt(LONG x, LONG y)
    {
        POINT cursor{};
        GetCursorPos(&cursor);
        return cursor.x == x && cursor.y == y;
    }
};

TEST_F(X11Input, ThePointerLeavingTheXWindowLeavesTheWindowUnderIt)
{
    Open(1);
    HWND target = MakeTarget(100, 100, 200, 200);
    MovePointer(150, 150);
    // The pointer must be over the target before leaving is tracked, or there would be nothing to
    // leave.
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(150, 150); }));
    TRACKMOUSEEVENT watch{sizeof(watch), TME_LEAVE, target, 0};
    ASSERT_TRUE(TrackMouseEvent(&watch));
    // The point is beyond the 1024 x 768 window but still inside the 1280 x 1024 screen that SetUp
    // asked for.
    MovePointer(1200, 900);   // off the desktop's X window, onto the root
    EXPECT_TRUE(PumpUntil([] { return CountReceived(WM_MOUSELEAVE) == 1; }));
}

TEST_F(X11Input, AnotherProgramTakingTheKeyboardClosesTheOpenMenu)
{
    Open(1);
    HWND target = MakeTarget(100, 100, 200, 200);
    const Window other = XCreateSimpleWindow(m_pProbe, DefaultRootWindow(m_pProbe), 1100, 100, 100, 100, 0, 0, 0);
    XMapWindow(m_pProbe, other);
    FocusWindow(m_presenter->WindowId());
    FocusWindow(other);   // viewable by now; the focus goes back to ours below
    FocusWindow(m_presenter->WindowId());
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "One");
    // The timer's callback is a plain function pointer and can capture nothing, so the flag is
    // static and is reset by hand for a repeated run.
    static bool safetyFired;
    safetyFired = false;
    UINT_PTR safety = 0;
    // TrackPopupMenu returns only when the menu closes, so the focus change is queued beforehand
    // and runs from inside the menu's own loop.
    platform::ui::WhenIdle([&] {
        safety = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) {
            safetyFired = true;
            EndMenu();
        });
        XSetInputFocus(m_pProbe, other, RevertToParent, CurrentTime);
        XFlush(m_pProbe);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, target, nullptr), 0);
    // A result of 0 means that nothing was chosen, which is also what EndMenu from the timer
    // gives. The flag tells the two apart.
    EXPECT_FALSE(safetyFired) << "the menu stayed open";
    KillTimer(nullptr, safety);
    DestroyMenu(menu);
    XDestroyWindow(m_pProbe, other);
}

TEST_F(X11Input, KeysOfOtherLayoutsTypeTheCodePagesCharacters)
{
    Open(1);
    MakeTarget(100, 100, 200, 200);
    FocusWindow(m_presenter->WindowId());
    struct Case {
        UINT codePage;
        KeySym keysym;
        const char* typed;   // in that code page
    };
    const Case cases[] = {
        {1252, XK_adiaeresis, "\xE4"}, {1252, XK_ssharp, "\xDF"}, {1252, XK_KP_7, "7"},
        {1252, XK_lstroke, ""},   // not in this code page: nothing is typed
        {1250, XK_lstroke, "\xB3"}, {1250, XK_zabovedot, "\xBF"}, {1252, XK_EuroSign, "\x80"},
    };
    // The trailing x marks the end of each case. For XK_lstroke the whole text is "x" under 1252
    // and "\xB3x" under 1250, so a symbol that types nothing is told from one still on its way.
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::SetActiveCodePage(c.codePage));
        g_received.clear();
        TypeKeysym(c.keysym);
        // A key after it shows when the presenter got this far.
        TypeKeysym(XK_x);
        EXPECT_TRUE(PumpUntil([] { return TypedText().find('x') != std::string::npos; }));
        EXPECT_EQ(TypedText(), std::string(c.typed) + "x") << "keysym " << c.keysym;
    }
    ASSERT_TRUE(platform::SetActiveCodePage(1252));
    // Shift+Tab arrives as Tab with Shift held, whatever symbol the layout gives it.
    g_received.clear();
    const KeyCode shift = XKeysymToKeycode(m_pProbe, XK_Shift_L);
    XTestFakeKeyEvent(m_pProbe, shift, True, CurrentTime);
    TypeKeysym(XK_Tab);
    XTestFakeKeyEvent(m_pProbe, shift, False, CurrentTime);
    XFlush(m_pProbe);
    // Shift sends a WM_KEYDOWN of its own, so the second one is awaited before looking for Tab.
    EXPECT_TRUE(PumpUntil([] { return CountReceived(WM_KEYDOWN) >= 2; }));
    bool tab = false;
    for (const MSG& msg : g_received)
        tab = tab || (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB);
    EXPECT_TRUE(tab);
}

TEST_F(X11Input, ResizingTheXWindowResizesTheDesktop)
{
    Open(1);
    HWND target = MakeTarget(600, 400, 100, 100);
    XResizeWindow(m_pProbe, m_presenter->WindowId(), 800, 600);
    XFlush(m_pProbe);
    EXPECT_TRUE(PumpUntil([] {
        const SIZE size = platform::desktop::ScreenSize();
        return size.cx == 800 && size.cy == 600 && CountReceived(WM_DISPLAYCHANGE) == 1;
    }));
    EXPECT_EQ(g_received.back().hwnd, target);
    // The target covers 600 to 700 by 400 to 500, which still fits in 800 x 600, so its centre
    // must show green after the resize.
    EXPECT_TRUE(PumpUntil([&] { return ShowsGreen(650, 450); }));
}

TEST_F(X11Input, SetCursorPosMovesTheXPointer)
{
    Open(1);
    MakeTarget(100, 100, 200, 200);
    MovePointer(150, 150);
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(150, 150); }));
    SetCursorPos(400, 300);
    EXPECT_TRUE(PumpUntil([&] {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // The server reports x and y relative to the presenter's window, which at scale 1 are
        // desktop coordinates.
        XQueryPointer(m_pProbe, m_presenter->WindowId(), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return x == 400 && y == 300;
    }));
}

TEST_F(X11Input, AnIdleDesktopNeverWakesThePresenter)
{
    Open(1);
    MakeTarget(100, 100, 200, 200);
    MovePointer(150, 150);
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(150, 150); }));
    // The condition is never true, so this runs the loop for the full 200 ms.
    PumpUntil([] { return false; }, 200);   // everything painted and shown
    const uint64_t before = m_presenter->Wakeups();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(m_presenter->Wakeups(), before);

    // How long real input takes to reach the desktop (reported, not judged).
    std::vector<double> took;
    for (int i = 0; i < 21; ++i) {
        // Each round goes to a new x, 160 to 180, so CursorAt cannot be true from the round
        // before.
        const int x = 160 + i;
        const auto start = std::chrono::steady_clock::now();
        MovePointer(x, 150);
        while (!CursorAt(x, 150) && std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        }
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Once sorted, index 10 of the 21 times is the median and the last one is the worst.
    std::sort(took.begin(), took.end());
    std::printf("pointer motion reached the desktop in %.3f ms (median of 21), %.3f ms at worst\n", took[10],
                took.back());
}

TEST_F(X11Input, AScaledWindowShowsAndTakesInputInDesktopPixels)
{
    // Doubled, this mode takes 960 x 720 pixels and fits on the 1280 x 1024 screen.
    platform::desktop::SetDisplayMode(480, 360, 32);
    Open(2);
    EXPECT_EQ(m_presenter->Scale(), 2);
    MakeTarget(100, 100, 100, 80);
    // Desktop pixel (150, 130) covers X pixels 300 to 301 by 260 to 261, and the odd one of each
    // pair is read. X pixel (198, 198) belongs to desktop pixel (99, 99), just outside the target.
    EXPECT_TRUE(PumpUntil([&] { return ShowsGreen(2 * 150 + 1, 2 * 130 + 1) && !ShowsGreen(2 * 99, 2 * 99); }));
    Click(2 * 150 + 1, 2 * 130 + 1);
    EXPECT_TRUE(PumpUntil([] { return CountReceived(WM_LBUTTONUP) == 1; }));
    const MSG& up = g_received.back();
    // X pixel 301 is desktop 150, less the target's left edge at 100 gives 50; likewise 261
    // becomes 130 and then 30.
    EXPECT_EQ(GET_X_LPARAM(up.lParam), 50);
    EXPECT_EQ(GET_Y_LPARAM(up.lParam), 30);
}

TEST(X11Scale, FollowsTheSettingOrTheScreensResolution)
{
    struct Case {
        const char* setting;
        double dotsPerInch;
        SIZE screen;
        int expected;
    };
    const SIZE desktop{1024, 768};
    // Without a usable setting the expected scale is the resolution over 96, lowered until the
    // desktop fits. 288 dpi asks for 3, but 3 x 768 = 2304 is higher than 2160, so 2 is left.
    const Case cases[] = {
        {"2", 96, {1920, 1080}, 2},          // asked for: honoured even when larger than the screen
        {nullptr, 96, {1920, 1080}, 1},
        {nullptr, 192, {3840, 2160}, 2},
        {nullptr, 192, {1920, 1080}, 1},     // two would not fit
        {"", 288, {3840, 2160}, 2},          // three would not fit
        {"9", 96, {1920, 1080}, 1},          // out of range: as if not set
        {"2x", 192, {3840, 2160}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::display::ChooseScale(c.setting, c.dotsPerInch, desktop, c.screen), c.expected)
            << (c.setting ? c.setting : "(unset)") << " at " << c.dotsPerInch << " dpi";
}

TEST(X11Keys, SymbolsBecomeKeysOrCodePageText)
{
    ASSERT_TRUE(platform::SetActiveCodePage(1252));
    struct Case {
        KeySym keysym;
        bool shift;
        BYTE virtualKey;
        const char* text;
    };
    // A symbol gives either a virtual key or text. Those that do neither by themselves, such as
    // XK_Multi_key, give 0 and no text.
    const Case cases[] = {
        {XK_a, false, 'A', ""}, {XK_A, true, 'A', ""}, {XK_7, false, '7', ""},
        {XK_7, true, 0, "7"},   // a digit that needs Shift (French) is text, not Shift+7
        {XK_slash, true, 0, "/"}, {XK_F4, false, VK_F4, ""}, {XK_ISO_Left_Tab, true, VK_TAB, ""},
        {XK_KP_3, false, VK_NUMPAD3, ""}, {XK_KP_End, false, VK_END, ""}, {XK_Menu, false, VK_APPS, ""},
        {XK_space, false, VK_SPACE, ""}, {XK_odiaeresis, false, 0, "\xF6"}, {XK_Multi_key, false, 0, ""},
        {XK_ISO_Level3_Shift, false, 0, ""}, {XK_Z, true, 'Z', ""}, {XK_Return, false, VK_RETURN, ""},
        {XK_Escape, false, VK_ESCAPE, ""}, {XK_Shift_R, false, VK_SHIFT, ""}, {XK_Left, false, VK_LEFT, ""},
    };
    for (const Case& c : cases) {
        const platform::display::CTypedKey key = platform::display::TranslateKey(c.keysym, c.shift);
        EXPECT_EQ(key.m_nVirtualKey, c.virtualKey) << c.keysym;
        EXPECT_EQ(key.m_strText, c.text) << c.keysym;
    }
}

} // namespace
