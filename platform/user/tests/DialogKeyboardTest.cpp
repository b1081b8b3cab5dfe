/*
 * Presses synthetic keys in dialogs built from in-memory templates and checks where the focus
 * lands and which commands the dialog procedure receives. Most tests hand Drive a list of actions,
 * which run one per step inside the modal loop. A key press and the look at its effect sit in
 * separate actions, so the loop can dispatch the key in between. Results gather in captured
 * locals, in DialogMessages() and in Recorder(), and are mostly compared after Drive has returned.
 * One test instead calls the navigation functions directly on a modeless dialog.
 */
#include "DialogTestSupport.h"

using namespace user_test;

namespace {

using DialogKeyboard = DialogTest;

constexpr DWORD POPUP_STYLE = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The Item helper adds this to each control it makes. A control that must stay hidden has to be
// written as a plain CTemplateItem.
constexpr DWORD SHOWN = WS_VISIBLE;

// Places a control at x 5, 60 by 12 dialog units. Only y varies, and callers keep rows at least 15
// units apart so that controls do not overlap.
CTemplateItem Item(const char* className, const char* title, DWORD style, WORD id, short y)
{
    return CTemplateItem{className, title, style | SHOWN, id, 5, y, 60, 12};
}

// Commands the dialog procedure received, by id.
std::vector<int> Commands()
{
    std::vector<int> ids;
    // Keeps arrival order and duplicates, so a test can tell one click from two. The notification
    // code in the high word is dropped, so a notification other than a click would be listed as
    // well.
    for (const CRecorded& entry : DialogMessages()) {
        if (entry.m_nMessage == WM_COMMAND)
            ids.push_back(LOWORD(entry.m_wParam));
    }
    return ids;
}

// Runs the dialog; each of `keys` is pressed in a step of its own, after
// which `check` sees the dialog. Ends with IDOK.
void Drive(DialogTest& test, const CTemplateWriter& writer, const std::vector<std::function<void(HWND)>>& actions)
{
    HWND owner = test.MakeTopLevel(RECT{20, 20, 700, 600});
    std::vector<std::function<void()>> steps;
    // The active window is looked up when the step runs, because the dialog does not exist yet
    // while this list is built. Each action is copied into its step.
    for (const auto& action : actions)
        steps.push_back([action] { action(GetActiveWindow()); });
    steps.push_back([] { EndDialog(GetActiveWindow(), IDOK); });
    EXPECT_EQ(test.RunModal(writer, owner, std::move(steps)), IDOK);
}

// Asks for the focus window itself rather than searching the dialog, so it also gives the id of a
// control inside a nested child dialog.
int FocusId() { return GetDlgCtrlID(GetFocus()); }

TEST_F(DialogKeyboard, TabAndShiftTabFollowTheTabStopsIntoChildDialogs)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    // Only 1 and 5 can take Tab here: 2 has no WS_TABSTOP, 3 is disabled, and 4 bypasses the Item
    // helper and so lacks WS_VISIBLE.
    writer.Item(Item("TEdit", "A", WS_TABSTOP, 1, 5))
        .Item(Item("TStatic", "Label", 0, 2, 20))
        .Item(Item("TButton", "Off", WS_TABSTOP | WS_DISABLED, 3, 35))
        .Item(CTemplateItem{"TButton", "Hidden", WS_TABSTOP, 4, 5, 50, 60, 12})
        .Item(Item("TButton", "D", WS_TABSTOP, 5, 65));
    // A page (DS_CONTROL child dialog) after D: its controls join the tab order.
    OnDialog(WM_INITDIALOG, [](HWND dialog, WPARAM, LPARAM) -> INT_PTR {
        // The page uses the same dialog procedure, so this handler runs for it too. Without this
        // check each page would create another page inside itself.
        if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD)
            return FALSE;   // the page itself
        CTemplateWriter page(DS_CONTROL | WS_CHILD | WS_VISIBLE, 80, 5, 100, 60);
        page.Item(Item("TEdit", "P1", WS_TABSTOP, 21, 5)).Item(Item("TEdit", "P2", WS_TABSTOP, 22, 25));
        HGLOBAL memory = page.Build();
        HWND child = CreateDialogIndirectParamA(nullptr, static_cast<LPCDLGTEMPLATEA>(GlobalLock(memory)), dialog,
                                                TestDialogProc, 0);
        GlobalFree(memory);
        // The test passes no extended style for the page, so the bit has to come from creating a
        // DS_CONTROL dialog. It is what lets the tab search descend into the page's controls.
        EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
        EXPECT_FALSE(GetWindowLongA(child, GWL_STYLE) & WS_CAPTION);
        return TRUE;
    });
    std::vector<int> forward, backward;
    std::vector<std::function<void(HWND)>> actions;
    // Records the starting focus before any key, so four presses give five entries.
    actions.push_back([&](HWND) { forward.push_back(FocusId()); });
    for (int i = 0; i < 4; ++i) {
        actions.push_back([](HWND) { platform::ui::PressKey(VK_TAB); });
        actions.push_back([&](HWND) { forward.push_back(FocusId()); });
    }
    for (int i = 0; i < 4; ++i) {
        actions.push_back([](HWND) {
            // Shift has to be down while Tab is handled and up again before the next step, or it
            // would affect later keys.
            platform::ui::KeyDown(VK_SHIFT);
            platform::ui::PressKey(VK_TAB);
            platform::ui::KeyUp(VK_SHIFT);
        });
        actions.push_back([&](HWND) { backward.push_back(FocusId()); });
    }
    Drive(*this, writer, actions);
    // The walk enters the page after 5 and wraps from its last edit to the first control of the
    // outer dialog.
    EXPECT_EQ(forward, (std::vector<int>{1, 5, 21, 22, 1}));
    // Starts at 1, where the forward walk ended, so the first Shift+Tab wraps straight into the
    // end of the page.
    EXPECT_EQ(backward, (std::vector<int>{22, 21, 5, 1}));
}

TEST_F(DialogKeyboard, ArrowsStayInTheirGroupAndClickAutomaticRadios)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    // The arrow group runs from WS_GROUP on R1 up to the next WS_GROUP, which is on the edit. R1
    // to R4 belong to it and the edit does not.
    writer.Item(Item("TButton", "R1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 5))
        .Item(Item("TButton", "R2", BS_AUTORADIOBUTTON, 2, 20))
        .Item(Item("TButton", "R3", BS_AUTORADIOBUTTON | WS_DISABLED, 3, 35))
        .Item(Item("TButton", "R4", BS_AUTORADIOBUTTON, 4, 50))
        .Item(Item("TEdit", "Edit", WS_GROUP | WS_TABSTOP, 5, 65));
    std::vector<int> focus;
    HWND edit = nullptr;
    // Builds an action that presses one key. The key code is captured by value, since the action
    // runs long after this call has returned.
    auto key = [](BYTE vk) { return [vk](HWND) { platform::ui::PressKey(vk); }; };
    auto note = [&](HWND) { focus.push_back(FocusId()); };
    Drive(*this, writer, {note, key(VK_DOWN), note, key(VK_DOWN), note, key(VK_DOWN), note, key(VK_UP), note,
                          [&](HWND dialog) {
                              edit = GetDlgItem(dialog, 5);
                              // TRUE in lParam says that wParam is the handle of the control to
                              // focus, not a direction.
                              SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
                              // Drops earlier records so that the WM_KEYDOWN found below can only
                              // come from the next press. The commands in DialogMessages() stay,
                              // as the expected list relies on them.
                              Recorder().Clear();
                              platform::ui::PressKey(VK_DOWN);
                          },
                          note});
    // R3 is disabled and skipped; the group wraps; the edit keeps its arrows.
    EXPECT_EQ(focus, (std::vector<int>{1, 2, 4, 1, 4, 5}));
    // One command for each arrow move: Down to 2, Down past 3 to 4, Down around to 1, Up back
    // around to 4. The initial focus on 1 and the key in the edit add none.
    EXPECT_EQ(Commands(), (std::vector<int>{2, 4, 1, 4}));
    const CRecorded* down = Recorder().Last(edit, WM_KEYDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->m_wParam, static_cast<WPARAM>(VK_DOWN));
}

TEST_F(DialogKeyboard, EnterGoesToTheDefaultButtonAndEscapeCancels)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    writer.Item(Item("TEdit", "Edit", WS_TABSTOP, 10, 5))
        .Item(Item("TButton", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 20))
        .Item(Item("TButton", "Cancel", WS_TABSTOP, IDCANCEL, 35))
        .Item(Item("TButton", "Apply", WS_TABSTOP, 3, 50))
        .Item(Item("TEdit", "Lines", WS_TABSTOP | ES_WANTRETURN, 11, 65));
    auto key = [](BYTE vk) { return [vk](HWND) { platform::ui::PressKey(vk); }; };
    // Compares only the button type bits, so visibility and tab stop flags do not matter.
    auto styleOf = [](HWND dialog, int id) { return GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK; };
    std::vector<int> afterDefault;
    HWND lines = nullptr;
    Drive(*this, writer,
          {key(VK_RETURN),
           [&](HWND dialog) {
               // The reply packs the default id into the low word and DC_HASDEFID into the high
               // word.
               EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
               // Changing the default id must also swap the look of both buttons at once, which
               // the next two checks read before any key is pressed.
               SendMessageA(dialog, DM_SETDEFID, 3, 0);
               EXPECT_EQ(styleOf(dialog, IDOK), BS_PUSHBUTTON);
               EXPECT_EQ(styleOf(dialog, 3), BS_DEFPUSHBUTTON);
               platform::ui::PressKey(VK_RETURN);
           },
           // The focused push button takes Enter and shows as the default.
           [&](HWND dialog) {
               SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
               EXPECT_EQ(styleOf(dialog, IDCANCEL), BS_DEFPUSHBUTTON);
               EXPECT_EQ(styleOf(dialog, 3), BS_PUSHBUTTON);
               platform::ui::PressKey(VK_RETURN);
           },
           // Leaving it gives the look back to the default button.
           [&](HWND dialog) {
               SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 10)), TRUE);
               EXPECT_EQ(styleOf(dialog, IDCANCEL), BS_PUSHBUTTON);
               EXPECT_EQ(styleOf(dialog, 3), BS_DEFPUSHBUTTON);
               // Escape commands IDCANCEL although the focus is in an edit and button 3 is the
               // default.
               platform::ui::PressKey(VK_ESCAPE);
           },
           // An edit that wants Enter gets it.
           [&](HWND dialog) {
               lines = GetDlgItem(dialog, 11);
               SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(lines), TRUE);
               Recorder().Clear();
               platform::ui::PressKey(VK_RETURN);
           },
           [&](HWND) { afterDefault = Commands(); }});
    // In order: Enter in the first edit, Enter after the default moved to 3, Enter on the focused
    // Cancel button, then Escape. Enter in the last edit adds no fifth entry.
    EXPECT_EQ(afterDefault, (std::vector<int>{IDOK, 3, IDCANCEL, IDCANCEL}));
    const CRecorded* enter = Recorder().Last(lines, WM_KEYDOWN);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->m_wParam, static_cast<WPARAM>(VK_RETURN));
}

TEST_F(DialogKeyboard, EnterWithoutADefaultButtonCommandsOK)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    writer.Item(Item("TEdit", "Edit", WS_TABSTOP, 10, 5));
    // No control has the id IDOK here, yet Enter must still command it. The empty second action
    // gives the loop a turn to handle the key before the closing step.
    Drive(*this, writer, {[](HWND dialog) {
                              EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), 0);
                              platform::ui::PressKey(VK_RETURN);
                          },
                          [](HWND) {}});
    EXPECT_EQ(Commands(), (std::vector<int>{IDOK}));
}

TEST_F(DialogKeyboard, MnemonicsClickButtonsAndLabelsPassTheFocusOn)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    // The last title is split into two literals because the letters b and e are hex digits and
    // would otherwise be read as part of the \xDC escape.
    writer.Item(Item("TStatic", "&Name:", 0, 1, 5))
        .Item(Item("TEdit", "", WS_TABSTOP, 2, 20))
        .Item(Item("TButton", "&Apply", WS_TABSTOP, 3, 35))
        .Item(Item("TButton", "Fish && Chips", WS_TABSTOP, 4, 50))
        .Item(Item("TButton", "&\xDC" "bernehmen", WS_TABSTOP, 5, 65));
    auto alt = [](BYTE vk) {
        return [vk](HWND) {
            platform::ui::KeyDown(VK_MENU);
            platform::ui::PressKey(vk);
            platform::ui::KeyUp(VK_MENU);
        };
    };
    std::vector<int> focus;
    HWND edit = nullptr;
    auto note = [&](HWND) { focus.push_back(FocusId()); };
    // Alt+N matches the label, which cannot take the focus, so it goes to the next control, 2.
    // Alt+A focuses and clicks 3.
    Drive(*this, writer,
          {alt('N'), note, alt('A'), note,
           // A letter typed into the edit is the edit's.
           [&](HWND dialog) {
               edit = GetDlgItem(dialog, 2);
               SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
               Recorder().Clear();
               // The letter is also the mnemonic of button 3, so a second 3 in the command list
               // would show that the dialog took it from the edit.
               platform::ui::Type("a");
           },
           // On a button, which takes no characters, the letter is the mnemonic.
           [&](HWND dialog) {
               SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 4)), TRUE);
               platform::ui::Type("c");   // "&&" is no mnemonic
               // 0xFC is the lower case of 0xDC in the title, so matching has to ignore case
               // beyond ASCII. Posting sends the character through the message loop, where
               // mnemonics are handled; sending it would go straight to the button.
               PostMessageA(GetFocus(), WM_CHAR, 0xFC, 0);   // u with diaeresis, lower case
           },
           note});
    EXPECT_EQ(focus, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(Commands(), (std::vector<int>{3, 5}));
    const CRecorded* typed = Recorder().Last(edit, WM_CHAR);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->m_wParam, static_cast<WPARAM>('a'));
}

// The navigation calls on their own, without a loop.
TEST_F(DialogKeyboard, NextTabAndGroupItemsWrapAndSkip)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    writer.Item(Item("TButton", "G1a", WS_GROUP | WS_TABSTOP, 1, 5))
        .Item(Item("TButton", "G1b", 0, 2, 20))
        .Item(Item("TButton", "G2a", WS_GROUP | WS_TABSTOP, 3, 35))
        .Item(Item("TButton", "G2b", WS_DISABLED, 4, 50))
        .Item(Item("TButton", "G2c", 0, 5, 65));
    HWND dialog = MakeDialog(writer);
    ASSERT_NE(dialog, nullptr);
    auto id = [](HWND window) { return GetDlgCtrlID(window); };
    auto item = [dialog](int controlId) { return GetDlgItem(dialog, controlId); };
    EXPECT_EQ(id(GetNextDlgTabItem(dialog, nullptr, FALSE)), 1);
    // Backwards from no control gives the last tab stop. That is 3, since neither 4 nor 5 has
    // WS_TABSTOP.
    EXPECT_EQ(id(GetNextDlgTabItem(dialog, nullptr, TRUE)), 3);
    EXPECT_EQ(id(GetNextDlgTabItem(dialog, item(3), FALSE)), 1);
    // The search may start from a control that is no tab stop itself.
    EXPECT_EQ(id(GetNextDlgTabItem(dialog, item(2), FALSE)), 3);
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(1), FALSE)), 2);
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(2), FALSE)), 1);
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(3), FALSE)), 5);
    // The group is 3, 4 and 5 with 4 disabled, so going back from 3 wraps to 5, the same control
    // that going forward reaches.
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(3), TRUE)), 5);
    EXPECT_EQ(id(GetNextDlgGroupItem(dialog, item(5), FALSE)), 3);
    // WM_NEXTDLGCTL: wParam 0 is the next tab stop, nonzero the previous.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(1)), TRUE);
    EXPECT_EQ(FocusId(), 1);
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(FocusId(), 3);
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(FocusId(), 1);
}

} // namespace

namespace {

// The same keys over the real BUTTON class: one click per arrow, the group
// unchecks itself, Space on the focused push button answers on release.
TEST_F(DialogKeyboard, ArrowsAndSpaceWorkOverTheStandardButtons)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 200, 150);
    // The class ordinal 128 is 0x80, the button class. WS_GROUP on Apply ends the radio group, so
    // the arrows cannot reach it.
    writer.Item(Item("#128", "&One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 5))
        .Item(Item("#128", "&Two", BS_AUTORADIOBUTTON, 2, 20))
        .Item(Item("#128", "T&hree", BS_AUTORADIOBUTTON, 3, 35))
        .Item(Item("#128", "Apply", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 50));
    std::vector<UINT> checks;
    // Stays -1 if the step that reads the count never runs, which the check for 0 would then
    // catch.
    int applyAfterPress = -1;
    auto key = [](BYTE vk) { return [vk](HWND) { platform::ui::PressKey(vk); }; };
    auto note = [&](HWND dialog) {
        UINT mask = 0;
        // Sets bit n for checked button n, so 2 alone gives 4. Comparing the whole mask also
        // proves that the other two are unchecked.
        for (int id = 1; id <= 3; ++id)
            mask |= IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1u << id : 0;
        checks.push_back(mask);
    };
    auto count = [](int id) {
        int clicks = 0;
        for (int command : Commands())
            clicks += command == id;
        return clicks;
    };
    Drive(*this, writer,
          {[](HWND dialog) { CheckRadioButton(dialog, 1, 3, 1); }, key(VK_DOWN), note, key(VK_DOWN), note, key(VK_UP),
           note,
           [&](HWND dialog) {
               SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 4)), TRUE);
               // Press and release are in separate steps so that the count can be read while Space
               // is still down.
               platform::ui::KeyDown(VK_SPACE);
           },
           [&](HWND) {
               applyAfterPress = count(4);
               platform::ui::KeyUp(VK_SPACE);
           },
           [](HWND) {}});
    EXPECT_EQ(checks, (std::vector<UINT>{1u << 2, 1u << 3, 1u << 2}));
    // Down, Down, Up visits 2, 3 and 2 again, hence two clicks for 2 and one for 3.
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(count(3), 1);
    EXPECT_EQ(applyAfterPress, 0);
    EXPECT_EQ(count(4), 1);
}

} // namespace
