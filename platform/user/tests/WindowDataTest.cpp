/*
 * Checks what a window stores and how it is reached: long values, styles, extra bytes, procedure,
 * text, font, icons, and its place among parents, children and owners. Each test makes fresh
 * recording windows, changes something through the API and reads it back, using the recorder where
 * the messages sent matter. RecordingProc has no code of its own for text, fonts or icons, so
 * those answers come from DefWindowProcA.
 */
#include "TestWindows.h"

using namespace user_test;

namespace {

using WindowData = WindowTest;

// Holds what the procedure slot contained before the swap. SubclassProc forwards to it, so it must
// be set before the subclassed window gets a message that is passed on.
WNDPROC g_previousProc = nullptr;
int g_subclassed = 0;

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1) {
        ++g_subclassed;
        return 42;
    }
    // CallWindowProcA is used instead of a direct call because a value read from the procedure
    // slot may be a handle, not a plain function address.
    return CallWindowProcA(g_previousProc, window, message, wParam, lParam);
}

TEST_F(WindowData, LongValuesStylesAndExtraBytes)
{
    HWND parent = MakeTopLevel(RECT{0, 0, 200, 200});
    HWND child = MakeChild(parent, 1234, RECT{0, 0, 20, 20}, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 1234);
    EXPECT_EQ(GetDlgCtrlID(child), 1234);
    EXPECT_EQ(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);

    // Drops the messages from creation, so that only those caused by the style change are
    // compared.
    Recorder().Clear();
    const LONG old = GetWindowLongA(child, GWL_STYLE);
    // The setter returns the previous style, not the new one. The changing message must come
    // before the changed one.
    EXPECT_EQ(SetWindowLongA(child, GWL_STYLE, old | WS_TABSTOP), old);
    EXPECT_EQ(Recorder().MessagesOf(child, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP);

    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 0x1234567), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 0x1234567);
    // The class gives 16 extra bytes; the last pointer-sized slot starts at 8.
    EXPECT_EQ(SetWindowLongPtrA(child, 8, 99), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, 8), 99);
    // A result of 0 can also be a stored value, so the error is cleared first and then tells the
    // two apart. An 8-byte read at offset 12 would end at 20, past the 16 bytes available.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(child, 12), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(WindowData, SubclassingThroughTheProcedureSlot)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    g_subclassed = 0;
    g_previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_previousProc, RecordingProc);
    // 42 comes from SubclassProc itself, which shows that the new procedure is asked first.
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(g_subclassed, 1);
    // Everything else still reaches the original procedure.
    Recorder().Clear();
    SendMessageA(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(Recorder().Count(window, WM_USER + 2), 1);
}

TEST_F(WindowData, TextGoesThroughTheMessages)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW, 0, "Caption");
    char buffer[8];
    EXPECT_EQ(GetWindowTextLengthA(window), 7);
    // The size counts the terminator, so 5 leaves room for four characters of the seven.
    EXPECT_EQ(GetWindowTextA(window, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Capt");
    EXPECT_TRUE(SetWindowTextA(window, "New"));
    EXPECT_EQ(GetWindowTextA(window, buffer, sizeof(buffer)), 3);
    EXPECT_STREQ(buffer, "New");
    EXPECT_EQ(FindWindowA(RecordingClass(), "New"), window);
    // A null class matches any class, so this search fails on the title alone: the old caption is
    // gone once the text is replaced.
    EXPECT_EQ(FindWindowA(nullptr, "Caption"), nullptr);
}

TEST_F(WindowData, FontsAndIconsAreRemembered)
{
    HWND window = MakeTopLevel(RECT{0, 0, 100, 100});
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), font);
    // A cursor handle serves as the icon, since the test compares only handles and draws nothing.
    HICON icon = LoadCursorA(nullptr, IDC_CROSS);
    // The call returns the icon held before, and 0 means there was none. The small and big icons
    // have separate slots, so the big one is still empty below.
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)), icon);
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(WindowData, TreeNavigationAndEnumeration)
{
    HWND parent = MakeTopLevel(RECT{0, 0, 300, 300});
    HWND first = MakeChild(parent, 1, RECT{0, 0, 10, 10});
    HWND second = MakeChild(parent, 2, RECT{20, 0, 30, 10});
    HWND grandchild = MakeChild(second, 3, RECT{0, 0, 5, 5});
    // Children keep creation order (the dialog tab order).
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetParent(grandchild), second);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), parent);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(grandchild, parent));
    EXPECT_EQ(GetDlgItem(parent, 2), second);
    EXPECT_EQ(GetDlgItem(parent, 3), nullptr);   // only direct children
    // Unlike GetDlgItem, the harness search goes below the direct children and finds the
    // grandchild.
    EXPECT_EQ(platform::ui::FindControl(parent, 3), grandchild);

    std::vector<HWND> seen;
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM lParam) -> BOOL {
            // The callback is a plain function pointer and cannot capture, so the vector's address
            // travels in lParam. Returning TRUE keeps the enumeration going.
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{first, second, grandchild}));

    // A callback that destroys windows while enumerating does no harm.
    EnumChildWindows(
        parent, [](HWND window, LPARAM) -> BOOL { return DestroyWindow(window); }, 0);
    // Destroying second takes grandchild with it while the enumeration may still have that window
    // to visit. The parent must end up with no children either way.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

TEST_F(WindowData, OwnersChangeThroughTheParentSlotButNeverInACircle)
{
    HWND owner = MakeTopLevel(RECT{0, 0, 300, 300});
    HWND control = MakeChild(owner, 1, RECT{0, 0, 10, 10});
    HWND tool = MakeTopLevel(RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE);
    // A control as owner means its top-level window.
    EXPECT_EQ(SetWindowLongPtrA(tool, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(control)), 0);
    EXPECT_EQ(GetWindow(tool, GW_OWNER), owner);
    // Neither the window itself nor a window it owns can own it.
    for (HWND circular : {owner, tool}) {
        SetLastError(0);
        SetWindowLongPtrA(owner, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(circular));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
    }
    EXPECT_EQ(GetAncestor(tool, GA_ROOTOWNER), owner);
    // Destroying an owner also destroys the windows it owns, so tool goes without a call of its
    // own.
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(tool));
}

} // namespace
