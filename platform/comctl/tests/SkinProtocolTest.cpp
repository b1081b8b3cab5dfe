/*
 * Drives live control windows by message and checks two refusals: containers' private messages
 * must leave a control's answers and state alone, and registration must fail for a class group
 * that is not built. The first test walks a table whose rows hold a class, a style, a step that
 * gives the control some state and a function that folds this state into one number. That number
 * is taken before and after the messages and must not move.
 */
#include "ComctlTest.h"

#include <functional>

using namespace comctl_test;

namespace {

using SkinProtocol = ControlTest;

// Skinned containers send WM_USER + 0x100 ... + 0x111 to every child; the
// common controls must take none of them for one of their own messages.
TEST_F(SkinProtocol, EveryControlIgnoresTheContainersPrivateMessages)
{
    // state packs several answers into one LRESULT, so that a single comparison covers them. For
    // the tab control one selected tab gives 1 * 10 + 0 = 10; losing the selection would give 9,
    // losing the tab too would give -1.
    struct {
        const char* className;
        DWORD style;
        std::function<void(HWND)> prepare;
        std::function<LRESULT(HWND)> state;
    } const controls[] = {
        {TRACKBAR_CLASS, TBS_AUTOTICKS, [](HWND c) { SendMessageA(c, TBM_SETPOS, TRUE, 30); },
         [](HWND c) { return SendMessageA(c, TBM_GETPOS, 0, 0) + 1000 * SendMessageA(c, TBM_GETNUMTICS, 0, 0); }},
        {PROGRESS_CLASS, 0, [](HWND c) { SendMessageA(c, PBM_SETPOS, 40, 0); },
         [](HWND c) { return SendMessageA(c, PBM_GETPOS, 0, 0); }},
        {UPDOWN_CLASS, 0, [](HWND c) { SendMessageA(c, UDM_SETPOS32, 0, 7); },
         [](HWND c) { return SendMessageA(c, UDM_GETPOS32, 0, 0); }},
        {WC_TABCONTROL, 0,
         [](HWND c) {
             // Filled by position: mask, state, state mask, text, text length, image (-1 for none)
             // and lParam.
             TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char*>("Tab"), 0, -1, 0};
             SendMessageA(c, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
         },
         [](HWND c) { return SendMessageA(c, TCM_GETITEMCOUNT, 0, 0) * 10 + SendMessageA(c, TCM_GETCURSEL, 0, 0); }},
        {WC_LISTVIEW, LVS_LIST,
         [](HWND c) {
             LVITEMA item{};
             item.mask = LVIF_TEXT;
             item.pszText = const_cast<char*>("Item");
             SendMessageA(c, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
         },
         [](HWND c) { return SendMessageA(c, LVM_GETITEMCOUNT, 0, 0) + SendMessageA(c, LVM_GETTEXTCOLOR, 0, 0); }},
        {TOOLTIPS_CLASS, 0,
         [](HWND c) {
             // Without TTF_IDISHWND uId is a plain number, so no window is needed to have one tool
             // counted.
             TOOLINFOA tool{};
             tool.cbSize = sizeof(tool);
             tool.uId = 1;
             tool.lpszText = const_cast<char*>("tip");
             SendMessageA(c, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
         },
         [](HWND c) { return SendMessageA(c, TTM_GETTOOLCOUNT, 0, 0) + SendMessageA(c, TTM_GETTIPBKCOLOR, 0, 0); }},
    };
    for (const auto& control : controls) {
        HWND window = MakeControl(control.className, control.style, RECT{10, 10, 200, 60});
        control.prepare(window);
        // Has to follow prepare: the number must describe a control that has something to lose.
        const LRESULT before = control.state(window);
        for (UINT message = WM_USER + 0x100; message <= WM_USER + 0x111; ++message) {
            // Two parameter shapes, since a control that took the number for its own message might
            // react to only one of them.
            EXPECT_EQ(SendMessageA(window, message, 0x1234, 0), 0) << control.className << " " << std::hex << message;
            EXPECT_EQ(SendMessageA(window, message, 1, 1), 0) << control.className << " " << std::hex << message;
        }
        EXPECT_EQ(control.state(window), before) << control.className;
        DestroyWindow(window);
    }
}

TEST_F(SkinProtocol, InitCommonControlsExRefusesGroupsItDoesNotBuild)
{
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    init.dwICC = ICC_TREEVIEW_CLASSES;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    // The structure is two DWORDs, 8 bytes. A size of 4 is refused even though the group asked for
    // was accepted above.
    init.dwSize = 4;
    init.dwICC = ICC_BAR_CLASSES;
    EXPECT_FALSE(InitCommonControlsEx(&init));
}

} // namespace
