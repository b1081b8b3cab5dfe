// The real BUTTON class under the dialog manager: the default look moves
// with the focus, Space and the arrows work the boxes, and the keyboard
// shows the focus cue.
#include "DialogTestSupport.h"

using namespace user_test;

namespace {

using ButtonsInDialogs = DialogTest;

CTemplateItem Item(const char* title, DWORD style, WORD id, short y)
{
    // WS_VISIBLE is added here, so callers pass only button and dialog styles. The callers space
    // their rows 17 units apart at a height of 14, so the items do not overlap.
    return CTemplateItem{"Button", title, static_cast<DWORD>(style | WS_VISIBLE), id, 5, y, 60, 14};
}

// Each step checks what the previous step's key did and then presses the next key, so the steps
// depend on their order.
TEST_F(ButtonsInDialogs, KeyboardMovesTheDefaultChecksBoxesAndShowsTheFocus)
{
    CTemplateWriter writer(DS_MODALFRAME | WS_POPUP | WS_CAPTION, 10, 10, 200, 150, "Buttons");
    writer.Font(8, "MS Shell Dlg")
        .Item(Item("OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 5))
        .Item(Item("Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 22))
        .Item(Item("Loud", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 39))
        .Item(Item("Front", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 11, 56))
        .Item(Item("Rear", BS_AUTORADIOBUTTON, 12, 73));
    // The mask strips WS_TABSTOP, WS_GROUP and the like, leaving just the button type to compare.
    auto type = [](HWND dialog, int id) { return GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK; };
    auto check = [](HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0); };
    HWND owner = MakeTopLevel(RECT{20, 20, 700, 600});
    std::vector<std::function<void()>> steps = {
        [&] {
            HWND dialog = GetActiveWindow();
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
            // The focus cue starts hidden; the Tab pressed next is what must reveal it.
            EXPECT_TRUE(SendMessageA(dialog, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
            platform::ui::PressKey(VK_TAB);
        },
        [&] {
            HWND dialog = GetActiveWindow();
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
            EXPECT_EQ(type(dialog, IDCANCEL), BS_DEFPUSHBUTTON);
            EXPECT_EQ(type(dialog, IDOK), BS_PUSHBUTTON);
            // Asked of the button and not of the dialog, which proves that the change reached the
            // children.
            EXPECT_FALSE(SendMessageA(GetDlgItem(dialog, IDCANCEL), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
            // Pending paints must be finished before the pixel is read.
            platform::ui::RunUntilIdle();
            EXPECT_EQ(platform::ui::PixelAt(platform::ui::ClientToScreenPoint(GetFocus(), POINT{0, 0})),
                      GetSysColor(COLOR_WINDOWFRAME));   // the default button's frame
            platform::ui::PressKey(VK_TAB);
        },
        [&] {
            // Focus is now on the check box, which cannot be a default push button, so the default
            // look returns to OK.
            EXPECT_EQ(type(GetActiveWindow(), IDOK), BS_DEFPUSHBUTTON);   // back where it was
            platform::ui::PressKey(VK_SPACE);
        },
        [&] {
            EXPECT_EQ(check(GetActiveWindow(), 10), BST_CHECKED);
            platform::ui::PressKey(VK_TAB);
        },
        [&] { platform::ui::PressKey(VK_DOWN); },
        [&] {
            HWND dialog = GetActiveWindow();
            // Tab went from the box to Front, and Down moved on to Rear, which has no WS_TABSTOP,
            // and checked it.
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), 12);
            EXPECT_EQ(check(dialog, 12), BST_CHECKED);
            EXPECT_EQ(check(dialog, 11), BST_UNCHECKED);
            platform::ui::PressKey(VK_RETURN);
        },
        [&] { EndDialog(GetActiveWindow(), IDCANCEL); },
    };
    // The value comes from EndDialog in the last step, so the IDOK command did not close the
    // dialog by itself.
    EXPECT_EQ(RunModal(writer, owner, std::move(steps)), IDCANCEL);
    // Space clicked the box, the arrow the radio button, Enter the default.
    std::vector<int> commands;
    for (const CRecorded& entry : DialogMessages())
        if (entry.m_nMessage == WM_COMMAND)
            commands.push_back(LOWORD(entry.m_wParam));
    // Moving the focus with Tab adds no command to this list.
    EXPECT_EQ(commands, (std::vector<int>{10, 12, IDOK}));
}

} // namespace
