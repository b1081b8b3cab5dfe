/*
 * Exercises dialog creation, modal loops, the dialog procedure's answers, first focus, item
 * helpers and repositioning through the public window calls. Templates come from CTemplateWriter
 * or from module resources, and OnDialog installs a handler for one message of the dialog
 * procedure. RunModal runs a list of steps while the dialog is up and returns its result, so
 * either a step or a handler has to end the dialog. State that exists only while the dialog lives
 * is read inside the steps or in captured locals and compared afterwards.
 */
#include "DialogTestSupport.h"

#include <cstring>

using namespace user_test;

namespace {

using Dialogs = DialogTest;

// The numbers are id, x, y, width and height in dialog units, so this edit covers 10, 10 to 70,
// 22. Its WS_BORDER is what the test of the sunken edge relies on.
const CTemplateItem NAME_EDIT{"TEdit", "Name", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 10, 60, 12};
const CTemplateItem GO_BUTTON{"TButton", "Go", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 11, 10, 30, 40, 14};
constexpr DWORD POPUP_STYLE = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Converts a copy from dialog units to pixels, so the caller's rectangle stays as it was.
RECT Mapped(HWND dialog, RECT units)
{
    EXPECT_TRUE(MapDialogRect(dialog, &units));
    return units;
}

// GetWindowRect answers in screen coordinates. The RECT is mapped as two points into the parent's
// client area, which is where template positions are measured from.
RECT ClientRectOf(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The four forms of a template, from memory and from the module's
// resources, make the same dialog in dialog units; DS_SETFONT decides the
// font every control gets and the base units.
TEST_F(Dialogs, TemplatesInEveryFormAreLaidOutInDialogUnits)
{
    struct Case {
        const char* name;
        std::function<HWND()> create;
        bool hasFont;
    };
    // The outer lambda fixes the variant and the inner one creates the dialog. Creation so happens
    // inside the loop below, after the recorder has been cleared.
    auto fromMemory = [this](bool extended, bool font) {
        return [this, extended, font] {
            CTemplateWriter writer(POPUP_STYLE, 0, 0, 120, 60, "Memory");
            writer.Extended(extended).Item(NAME_EDIT).Item(GO_BUTTON);
            if (font)
                writer.Font(8, "MS Shell Dlg");
            return MakeDialog(writer);
        };
    };
    // The two resources have to describe the same layout as the templates from memory, because one
    // set of checks runs over all six.
    const Case cases[] = {
        {"standard", fromMemory(false, false), false},
        {"standard with font", fromMemory(false, true), true},
        {"extended", fromMemory(true, false), false},
        {"extended with font", fromMemory(true, true), true},
        {"resource", [] { return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(400), nullptr, TestDialogProc, 0); }, false},
        {"extended resource", [] { return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(401), nullptr, TestDialogProc, 0); }, true},
    };
    const LONG systemUnits = GetDialogBaseUnits();
    for (const Case& c : cases) {
        // Limits the WM_SETFONT count further down to messages from this dialog on.
        Recorder().Clear();
        HWND dialog = c.create();
        ASSERT_NE(dialog, nullptr) << c.name;
        char className[16] = {};
        GetClassNameA(dialog, className, sizeof(className));
        // The templates name no class of their own, so the dialog gets the system's dialog class.
        EXPECT_STREQ(className, "#32770") << c.name;
        RECT client{};
        GetClientRect(dialog, &client);
        // The template's size describes the client area; caption and frame come on top of it.
        EXPECT_TRUE(SameRect(client, Mapped(dialog, RECT{0, 0, 120, 60}))) << c.name;
        HWND edit = GetDlgItem(dialog, 10);
        ASSERT_NE(edit, nullptr) << c.name;
        // The three-dimensional look: a flat border becomes the sunken edge.
        EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & WS_BORDER) << c.name;
        EXPECT_TRUE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << c.name;
        EXPECT_TRUE(SameRect(ClientRectOf(edit), Mapped(dialog, RECT{10, 10, 70, 22}))) << c.name;
        // A base unit is 4 dialog units wide and 8 high, so mapping this rectangle gives back the
        // dialog's own base units in pixels.
        const RECT units = Mapped(dialog, RECT{0, 0, 4, 8});
        const auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        if (c.hasFont) {
            ASSERT_NE(font, nullptr) << c.name;
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font) << c.name;
            LOGFONTA face{};
            GetObjectA(font, sizeof(face), &face);
            EXPECT_STREQ(face.lfFaceName, "MS Shell Dlg") << c.name;
            // 8 points at 96 dots per inch are 10.67 pixels, which MulDiv rounds to 11. The height
            // is negative because it means character height, not cell height.
            EXPECT_EQ(face.lfHeight, -MulDiv(8, 96, 72)) << c.name;
            // Shows that the units follow the dialog's own font: 8 points are lower than the
            // system font.
            EXPECT_LT(units.bottom, HIWORD(systemUnits)) << c.name;
        } else {
            EXPECT_EQ(font, nullptr) << c.name;
            // Without a font in the template the controls must not even be sent WM_SETFONT.
            EXPECT_EQ(Recorder().Count(edit, WM_SETFONT), 0) << c.name;
            EXPECT_EQ(units.right, LOWORD(systemUnits)) << c.name;
            EXPECT_EQ(units.bottom, HIWORD(systemUnits)) << c.name;
        }
        EXPECT_TRUE(DestroyWindow(dialog));
    }
    RECT rect{0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(MakeTopLevel(RECT{0, 0, 50, 50}), &rect));   // not a dialog
}

// A damaged or missing template makes no dialog.
TEST_F(Dialogs, MissingOrDamagedTemplatesFail)
{
    HWND owner = MakeTopLevel(RECT{0, 0, 300, 200});
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(999), owner, TestDialogProc, 0), nullptr);
    // A missing template gives -1 here, while the modeless call above gives a null handle.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), owner, TestDialogProc, 0), -1);
    HWND stale = MakeTopLevel(RECT{0, 0, 50, 50});
    DestroyWindow(stale);
    // Template 400 exists, so only the destroyed owner can make this fail. An invalid owner gives
    // 0, unlike the -1 for a missing template.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(400), stale, TestDialogProc, 0), 0);
    // Four bytes are no template.
    HGLOBAL tiny = GlobalAlloc(GHND, 4);
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, static_cast<LPCDLGTEMPLATEA>(GlobalLock(tiny)), owner,
                                         TestDialogProc, 0), nullptr);
    GlobalFree(tiny);
    // An item of an unknown class fails the dialog, unless DS_NOFAILCREATE.
    CTemplateWriter unknown(POPUP_STYLE, 0, 0, 100, 50);
    // The bad item comes first, so the tolerant dialog below can only have its edit if creation
    // goes on after the failure.
    unknown.Item(CTemplateItem{"NoSuchClass", "", 0, 5, 0, 0, 10, 10}).Item(NAME_EDIT);
    EXPECT_EQ(MakeDialog(unknown, owner), nullptr);
    CTemplateWriter tolerant(POPUP_STYLE | DS_NOFAILCREATE, 0, 0, 100, 50);
    tolerant.Item(CTemplateItem{"NoSuchClass", "", 0, 5, 0, 0, 10, 10}).Item(NAME_EDIT);
    HWND dialog = MakeDialog(tolerant, owner);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetDlgItem(dialog, 10), nullptr);
}

// The colour dialog's template: in zero-filled GlobalAlloc memory, no font,
// items of class ordinal 0x0080; the dialog then makes controls in pixels
// and sizes its own client area.
TEST_F(Dialogs, AnInMemoryTemplateWithoutFontUsesTheSystemFont)
{
    // Static because a window procedure is a plain function pointer, and its lambda therefore
    // cannot capture a local.
    static bool s_bButtonCreated = false;
    WNDCLASSA button{};
    button.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE)
            s_bButtonCreated = true;
        return DefWindowProcA(window, message, wParam, lParam);
    };
    button.lpszClassName = "Button";
    ASSERT_NE(RegisterClassA(&button), 0);   // this program's own "Button", found for its module

    // The style lacks DS_SETFONT, so no font follows. It does contain DS_MODALFRAME, which the
    // step below expects to see as WS_EX_DLGMODALFRAME.
    CTemplateWriter writer(0x80C80080, 0, 0, 175, 24);
    // The items name their class by ordinal only. They must still end up with the class registered
    // above under the name "Button", which s_bButtonCreated proves.
    writer.Item(CTemplateItem{"#128", "OK", 0x50010000, IDOK, 5, 5, 80, 14})
        .Item(CTemplateItem{"#128", "Cancel", 0x50010000, IDCANCEL, 90, 5, 80, 14});
    HWND owner = MakeTopLevel(RECT{50, 50, 600, 500});
    OnDialog(WM_INITDIALOG, [](HWND dialog, WPARAM, LPARAM) -> INT_PTR {
        // Starts from the wanted client size and grows it by the frame, since SetWindowPos takes
        // the outer size.
        RECT frame{0, 0, 376, 278};
        AdjustWindowRectEx(&frame, GetWindowLongA(dialog, GWL_STYLE), FALSE, GetWindowLongA(dialog, GWL_EXSTYLE));
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    });
    HWND seen = nullptr;
    RECT client{}, ok{};
    // Measures while the dialog is up, because its windows are gone once RunModal returns.
    const INT_PTR result = RunModal(writer, owner, {[&] {
        seen = GetActiveWindow();
        GetClientRect(seen, &client);
        ok = ClientRectOf(GetDlgItem(seen, IDOK));
        EXPECT_EQ(SendMessageA(seen, WM_GETFONT, 0, 0), 0);
        EXPECT_TRUE(GetWindowLongA(seen, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        EndDialog(seen, IDOK);
    }});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(s_bButtonCreated);
    EXPECT_EQ(client.right, 376);
    EXPECT_EQ(client.bottom, 278);
    const LONG units = GetDialogBaseUnits();
    EXPECT_EQ(ok.left, MulDiv(5, LOWORD(units), 4));
    // The button's lower edge is at 5 + 14 = 19 dialog units, and 8 of them make one base unit.
    EXPECT_EQ(ok.bottom, MulDiv(19, HIWORD(units), 8));
    // Removes the class again so that later tests in this process do not pick it up. That works
    // only after the dialog's buttons are destroyed.
    EXPECT_TRUE(UnregisterClassA("Button", nullptr));
}

// Modal dialogs return whatever EndDialog was given, disable the top-level
// window of the parent they were given (a child stands for it) and report
// it as their parent.
TEST_F(Dialogs, ModalDialogsEndWithAnyCodeAndDisableTheirOwner)
{
    HWND owner = MakeTopLevel(RECT{50, 50, 600, 500});
    // The dialog gets this child as its parent, but the checks below expect its top-level window
    // to be disabled and reported.
    HWND page = MakeChild(owner, 5, RECT{10, 10, 300, 300});
    CTemplateWriter writer(POPUP_STYLE | WS_VISIBLE, 10, 10, 120, 60, "Load/Save");
    writer.Item(NAME_EDIT).Item(GO_BUTTON);
    // The codes include a negative one and IDCANCEL, so the result has to come through unchanged
    // and not be treated as a failure or a cancel.
    for (INT_PTR code : {INT_PTR{1024}, INT_PTR{1024 + 49}, INT_PTR{1074 + 3}, INT_PTR{1124}, INT_PTR{1174},
                         INT_PTR{IDCANCEL}, INT_PTR{-7}}) {
        HWND dialog = nullptr;
        bool ownerDisabled = false, dialogActive = false;
        const INT_PTR result = RunModal(writer, page, {[&] {
            dialog = GetActiveWindow();
            // Noted inside the loop, since the owner is enabled again by the time RunModal
            // returns.
            ownerDisabled = !IsWindowEnabled(owner);
            dialogActive = dialog != owner && IsWindowVisible(dialog);
            EXPECT_EQ(GetParent(dialog), owner);
            EndDialog(dialog, code);
        }});
        EXPECT_EQ(result, code);
        EXPECT_TRUE(ownerDisabled) << code;
        EXPECT_TRUE(dialogActive) << code;
        EXPECT_TRUE(IsWindowEnabled(owner)) << code;
        EXPECT_FALSE(IsWindow(dialog)) << code;
        EXPECT_EQ(GetActiveWindow(), owner) << code;
    }
    // Ended while it initialises: it never shows.
    OnDialog(WM_INITDIALOG, [](HWND dialog, WPARAM, LPARAM) -> INT_PTR {
        // No step is passed below, so this call alone has to make RunModal return.
        EndDialog(dialog, 1174);
        return TRUE;
    });
    OnDialog(WM_SHOWWINDOW, [](HWND, WPARAM shown, LPARAM) -> INT_PTR {
        // Does not demand the message; it only fails if the dialog is told to show.
        EXPECT_FALSE(shown);
        return FALSE;
    });
    EXPECT_EQ(RunModal(writer, owner, {}), 1174);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, ModalLoopsNest)
{
    HWND owner = MakeTopLevel(RECT{50, 50, 600, 500});
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 120, 60, "Outer");
    writer.Item(NAME_EDIT);
    HWND outer = nullptr;
    INT_PTR inner = 0;
    bool outerDisabled = false, ownerDisabled = false;
    const INT_PTR result = RunModal(writer, owner, {[&] {
        outer = GetActiveWindow();
        // Blocks inside the outer dialog's step until the inner loop ends. The inner dialog has
        // the outer one as its owner and therefore disables it.
        inner = RunModal(writer, outer, {[&] {
            outerDisabled = !IsWindowEnabled(outer);
            // The owner stays disabled by the outer dialog while the inner one runs.
            ownerDisabled = !IsWindowEnabled(owner);
            EndDialog(GetActiveWindow(), 7);
        }});
        // The outer loop goes on; it ends from its own next step.
        InSteps({[&] {
            EXPECT_TRUE(IsWindowEnabled(outer));
            EXPECT_EQ(GetActiveWindow(), outer);
            EndDialog(outer, 8);
        }});
    }});
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(result, 8);
    EXPECT_TRUE(outerDisabled);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The close box is the Cancel button.
TEST_F(Dialogs, ClosingTheDialogCommandsCancel)
{
    HWND owner = MakeTopLevel(RECT{50, 50, 600, 500});
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 120, 60);
    writer.Item(NAME_EDIT);
    OnDialog(WM_COMMAND, [](HWND dialog, WPARAM wParam, LPARAM) -> INT_PTR {
        // Adding 100 proves that the result came through this handler: IDCANCEL is 2, so 102 is
        // expected, while a dialog that closed itself with IDCANCEL would give 2.
        EndDialog(dialog, static_cast<INT_PTR>(LOWORD(wParam)) + 100);
        return TRUE;
    });
    // The template has no Cancel button, so the command has to be made from the close request
    // itself.
    EXPECT_EQ(RunModal(writer, owner, {[] { SendMessageA(GetActiveWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }}),
              IDCANCEL + 100);
}

// Answers go back through DWLP_MSGRESULT, except for the messages that
// answer with a value; the messages of the panel's own protocol reach the
// dialog procedure as they were sent and are answered by it alone.
TEST_F(Dialogs, TheDialogProcedureAnswersThroughMsgResult)
{
    CTemplateWriter writer(POPUP_STYLE | WS_VISIBLE, 10, 10, 120, 60, "Vantor ControlPanel");
    writer.Item(NAME_EDIT);
    HWND dialog = MakeDialog(writer);
    ASSERT_NE(dialog, nullptr);
    const UINT passed[] = {0x514, 0x4F4, 0x4F5, 0x600, 0x601, 0x602};
    for (UINT message : passed) {
        // Both parameters and the answer are derived from the message number, so a mixed-up or
        // altered value shows. For 0x514 they are 0xA28, 0xF3C and the answer 0x515.
        OnDialog(message, [message](HWND window, WPARAM wParam, LPARAM lParam) -> INT_PTR {
            EXPECT_EQ(wParam, static_cast<WPARAM>(message * 2));
            EXPECT_EQ(lParam, static_cast<LPARAM>(message * 3));
            // Returning TRUE only says that the message was handled; the value the sender gets is
            // the one stored here.
            SetWindowLongPtrA(window, DWLP_MSGRESULT, message + 1);
            return TRUE;
        });
        EXPECT_EQ(SendMessageA(dialog, message, message * 2, message * 3), static_cast<LRESULT>(message + 1))
            << std::hex << message;
    }
    ClearDialogHandlers();
    // With no handler the answer must be 0, not the result left over from the round above.
    for (UINT message : passed)
        EXPECT_EQ(SendMessageA(dialog, message, 1, 2), 0) << std::hex << message;
    // Six entries match the sends since ClearDialogHandlers, each delivered once, with nothing
    // left from the round before.
    EXPECT_EQ(DialogMessages().size(), std::size(passed));

    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    OnDialog(WM_CTLCOLORDLG, [brush](HWND window, WPARAM, LPARAM) -> INT_PTR {
        // Stores a wrong answer on purpose. For this message the sender must get the procedure's
        // return value, the brush, and not this 0.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
        return reinterpret_cast<INT_PTR>(brush);
    });
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(dialog)), reinterpret_cast<LRESULT>(brush));

    // A second window of the process finds the dialog by its caption and
    // posts to it, as a second instance of the panel would.
    MakeTopLevel(RECT{0, 0, 100, 100}, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, "Second");
    EXPECT_EQ(FindWindowA(nullptr, "Vantor ControlPanel"), dialog);
    // Creating the second window may have sent messages to the dialog, and the check below expects
    // exactly one entry.
    DialogMessages().clear();
    EXPECT_TRUE(PostMessageA(FindWindowA(nullptr, "Vantor ControlPanel"), 1269, 0, 0));
    // A posted message reaches the dialog procedure only once the queue is pumped.
    platform::ui::RunUntilIdle();
    ASSERT_EQ(DialogMessages().size(), 1u);
    EXPECT_EQ(DialogMessages()[0].m_nMessage, 1269u);
}

// TRUE from WM_INITDIALOG focuses the first tab stop that can take it (an
// edit's text selected); FALSE leaves the focus where the procedure put it.
TEST_F(Dialogs, InitDialogDecidesTheFirstFocus)
{
    CTemplateWriter writer(POPUP_STYLE | WS_VISIBLE, 10, 10, 160, 80);
    // Item 4 is the first that can take the focus: 1 is no tab stop, 2 is disabled and 3 is
    // hidden.
    writer.Item(CTemplateItem{"TStatic", "Label", 0, 1, 5, 5, 40, 8})
        .Item(CTemplateItem{"TButton", "Off", WS_TABSTOP | WS_DISABLED, 2, 5, 15, 40, 14})
        .Item(CTemplateItem{"TEdit", "Hidden", WS_TABSTOP, 3, 5, 30, 40, 12})
        .Item(CTemplateItem{"TEdit", "First", WS_TABSTOP | WS_VISIBLE, 4, 50, 30, 40, 12})
        .Item(CTemplateItem{"TEdit", "Second", WS_TABSTOP | WS_VISIBLE, 5, 50, 50, 40, 12});
    // (Items are visible only with WS_VISIBLE: "Hidden" lacks it.)
    HWND dialog = MakeDialog(writer);
    ASSERT_NE(dialog, nullptr);
    HWND first = GetDlgItem(dialog, 4);
    ASSERT_FALSE(DialogMessages().empty());
    const CRecorded* init = nullptr;
    // Keeps the last WM_INITDIALOG found. The pointer refers into the record, so nothing may add
    // to that record before it is read.
    for (const CRecorded& entry : DialogMessages())
        init = entry.m_nMessage == WM_INITDIALOG ? &entry : init;
    ASSERT_NE(init, nullptr);
    // The wParam of WM_INITDIALOG names the control that gets the focus if the procedure returns
    // TRUE.
    EXPECT_EQ(reinterpret_cast<HWND>(init->m_wParam), first);
    EXPECT_EQ(GetFocus(), first);
    const CRecorded* selection = Recorder().Last(first, EM_SETSEL);
    ASSERT_NE(selection, nullptr);
    // An end position of -1 extends the selection to the end of the text.
    EXPECT_EQ(selection->m_lParam, -1);
    DestroyWindow(dialog);

    OnDialog(WM_INITDIALOG, [](HWND window, WPARAM, LPARAM) -> INT_PTR {
        SetFocus(GetDlgItem(window, 5));
        SendMessageA(GetDlgItem(window, 5), EM_SETSEL, 0, -1);
        return FALSE;
    });
    dialog = MakeDialog(writer);
    // Lets pending messages run first, so a late focus change by the dialog would be noticed.
    platform::ui::RunUntilIdle();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 5));
}

TEST_F(Dialogs, ItemHelpersReachTheControlsById)
{
    CTemplateWriter writer(POPUP_STYLE, 10, 10, 160, 80);
    writer.Item(NAME_EDIT)
        .Item(CTemplateItem{"TButton", "A", BS_AUTORADIOBUTTON | WS_GROUP, 20, 5, 40, 40, 10})
        .Item(CTemplateItem{"TButton", "B", BS_AUTORADIOBUTTON, 21, 5, 50, 40, 10})
        .Item(CTemplateItem{"TButton", "C", BS_AUTORADIOBUTTON, 22, 5, 60, 40, 10})
        .Item(CTemplateItem{"TButton", "Check", BS_AUTOCHECKBOX, 30, 50, 40, 40, 10});
    HWND dialog = MakeDialog(writer);
    ASSERT_NE(dialog, nullptr);
    struct IntCase {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // The limits are tested from both sides: 4294967295 is the largest unsigned value and one more
    // fails. As signed, -2147483648 still fits while 2147483648 does not. Blanks around the number
    // are accepted, but other trailing characters are not.
    const IntCase cases[] = {
        {"42", FALSE, 42, TRUE},
        {"  -17 ", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},
        {"12x", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
    };
    for (const IntCase& c : cases) {
        ASSERT_TRUE(SetDlgItemTextA(dialog, 10, c.text));
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 10, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    ASSERT_TRUE(SetDlgItemInt(dialog, 10, static_cast<UINT>(-5), TRUE));
    char text[16] = {};
    // The returned length leaves out the terminator.
    EXPECT_EQ(GetDlgItemTextA(dialog, 10, text, sizeof(text)), 2u);
    EXPECT_STREQ(text, "-5");
    // For a missing control the buffer must also be emptied; it still holds "-5" from the call
    // before.
    EXPECT_EQ(GetDlgItemTextA(dialog, 99, text, sizeof(text)), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(SetDlgItemTextA(dialog, 99, "x"));

    EXPECT_TRUE(CheckDlgButton(dialog, 30, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 30), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dialog, 30, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Works on the id range 20 to 22: it checks 21 and clears the others. The second call below
    // shows that the earlier choice is cleared.
    EXPECT_TRUE(CheckRadioButton(dialog, 20, 22, 21));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 20), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 21), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(CheckRadioButton(dialog, 20, 22, 22));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 21), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 22), static_cast<UINT>(BST_CHECKED));
}

// DM_REPOSITION brings a top-level dialog back onto the work area; a child
// dialog stays where its parent put it.
TEST_F(Dialogs, RepositionBringsTheDialogBackOnTheWorkArea)
{
    CTemplateWriter writer(POPUP_STYLE | WS_VISIBLE, 10, 10, 120, 60);
    writer.Item(NAME_EDIT);
    HWND dialog = MakeDialog(writer);
    ASSERT_NE(dialog, nullptr);
    // Puts the dialog past the left edge and far below the screen, so both directions need
    // correcting.
    SetWindowPos(dialog, nullptr, -150, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT before{}, after{}, area{};
    GetWindowRect(dialog, &before);
    SendMessageA(dialog, DM_REPOSITION, 0, 0);
    GetWindowRect(dialog, &after);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // The dialog moves only as far as needed: its left edge meets the left of the work area and
    // its bottom edge meets the bottom.
    EXPECT_EQ(after.left, area.left);
    EXPECT_EQ(after.bottom, area.bottom);
    EXPECT_EQ(after.right - after.left, before.right - before.left);

    CTemplateWriter page(DS_CONTROL | WS_CHILD | WS_VISIBLE, 200, 200, 40, 20);
    page.Item(NAME_EDIT);
    HWND child = MakeDialog(page, dialog);
    ASSERT_NE(child, nullptr);
    // The child's position is taken before and after the message, so the check needs no assumption
    // about where the page lies on the screen.
    RECT placed{};
    GetWindowRect(child, &placed);
    SendMessageA(child, DM_REPOSITION, 0, 0);
    RECT kept{};
    GetWindowRect(child, &kept);
    EXPECT_EQ(kept.left, placed.left);
    EXPECT_EQ(kept.top, placed.top);
}

} // namespace
