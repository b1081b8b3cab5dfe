/*
 * Exercises the Edit control from the outside, with simulated keys and mouse as well as direct
 * messages, and checks its text, selection, notifications and pixels. Chord plays key combinations
 * and PointOfChar turns a character index into a screen point, so that most tests can speak in
 * text positions. Later tests compare what the control leaves on the screen or in a memory DC with
 * what it should have drawn. Several steps build on the selection, focus or clipboard left by the
 * step before, so their order within a test matters.
 */
#include "ControlTests.h"

#include <cstring>
#include <set>

using namespace user_test;

namespace {

using Edit = ControlTest;

// A key with modifiers held, processed before the next.
void Chord(const std::vector<BYTE>& modifiers, BYTE key)
{
    // An empty list makes this a plain key press, as in Chord({}, VK_HOME).
    for (BYTE modifier : modifiers)
        platform::ui::KeyDown(modifier);
    platform::ui::PressKey(key);
    for (BYTE modifier : modifiers)
        platform::ui::KeyUp(modifier);
    platform::ui::RunUntilIdle();
}

// The screen point of character `pos` of an edit (its left edge, mid-line).
POINT PointOfChar(HWND edit, int pos, int dx = 0)
{
    // The answer packs client x in the low word and y in the high word. Casting through short
    // keeps a negative x for a character scrolled off to the left, and the 5 added to y moves from
    // the top of the line into it.
    const LRESULT packed = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
    return platform::ui::ClientToScreenPoint(edit, POINT{static_cast<short>(LOWORD(packed)) + dx,
                                                         static_cast<short>(HIWORD(packed)) + 5});
}

using platform::ui::ClipboardText;

TEST_F(Edit, TypingGoesInAtTheCaretWithNotificationsInOrder)
{
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 32});
    platform::ui::ClickWindow(edit);
    ClearNotifications();
    platform::ui::Type("Hello world");
    EXPECT_EQ(WindowText(edit), "Hello world");
    EXPECT_EQ(Selection(edit), std::make_pair(11, 11));
    std::vector<int> codes = Notifications();
    // Eleven characters with two notifications each, EN_UPDATE before EN_CHANGE.
    ASSERT_EQ(codes.size(), 22u);
    EXPECT_EQ(codes[0], EN_UPDATE);
    EXPECT_EQ(codes[1], EN_CHANGE);

    // Backspace, Delete and typing over a selection.
    Chord({}, VK_BACK);
    Chord({}, VK_HOME);
    Chord({}, VK_DELETE);
    // Backspace at the end took the "d"; Home and Delete then took the "H".
    EXPECT_EQ(WindowText(edit), "ello worl");
    // Home left the caret at 0, so this selects all nine characters and the "x" replaces them
    // together.
    Chord({VK_SHIFT}, VK_END);
    platform::ui::Type("x");
    EXPECT_EQ(WindowText(edit), "x");
    // The caret follows the text.
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_GT(caret.x, 3);
    // Ctrl+Z brings the text back, selected.
    Chord({VK_CONTROL}, 'Z');
    // The undo reverses only the typing over the selection; the earlier Backspace and Delete stay
    // done.
    EXPECT_EQ(WindowText(edit), "ello worl");
}

TEST_F(Edit, KeysMoveAndExtendTheSelection)
{
    struct CCase {
        const char* m_pszName;
        std::vector<std::pair<std::vector<BYTE>, BYTE>> m_keys;   // from the caret at 7 ("one two| three")
        // Anchor first, caret second, so {7, 0} is a selection made leftwards with the caret at 0.
        std::pair<int, int> m_selection;
    };
    // The words start at 0, 4 and 8 and the text ends at 13. Ctrl+Shift+Left twice therefore goes
    // from 7 to 4 to 0. After Shift+End the selection is 7 to 13, and a plain Left goes to its low
    // end, 7, not to 12.
    const CCase cases[] = {
        {"shift right twice", {{{VK_SHIFT}, VK_RIGHT}, {{VK_SHIFT}, VK_RIGHT}}, {7, 9}},
        {"shift home", {{{VK_SHIFT}, VK_HOME}}, {7, 0}},
        {"ctrl left to the word start", {{{VK_CONTROL}, VK_LEFT}}, {4, 4}},
        {"ctrl right to the next word", {{{VK_CONTROL}, VK_RIGHT}}, {8, 8}},
        {"ctrl shift left twice", {{{VK_CONTROL, VK_SHIFT}, VK_LEFT}, {{VK_CONTROL, VK_SHIFT}, VK_LEFT}}, {7, 0}},
        {"left collapses a selection", {{{VK_SHIFT}, VK_END}, {{}, VK_LEFT}}, {7, 7}},
        {"right collapses to its end", {{{VK_SHIFT}, VK_END}, {{}, VK_RIGHT}}, {13, 13}},
        {"single-line up is left", {{{}, VK_UP}}, {6, 6}},
        {"ctrl a selects all", {{{VK_CONTROL}, 'A'}}, {0, 13}},
    };
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 32}, "one two three");
    SetFocus(edit);
    for (const CCase& test : cases) {
        // All rows share one edit, so each starts by putting the caret back at 7 with nothing
        // selected.
        SendMessageA(edit, EM_SETSEL, 7, 7);
        for (const auto& [modifiers, key] : test.m_keys)
            Chord(modifiers, key);
        DWORD anchor = 0;
        DWORD caret = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&anchor), reinterpret_cast<LPARAM>(&caret));
        // EM_GETSEL answers low then high; the caret's side shows in GetCaretPos.
        const auto [low, high] = std::minmax(test.m_selection.first, test.m_selection.second);
        EXPECT_EQ(std::make_pair(static_cast<int>(anchor), static_cast<int>(caret)), std::make_pair(low, high))
            << test.m_pszName;
        POINT pos{};
        GetCaretPos(&pos);
        // This is what tells {7, 0} from {0, 7}, which EM_GETSEL reports alike. For a caret at 13
        // it asks for the position just past the last character.
        const LRESULT expected = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(test.m_selection.second), 0);
        EXPECT_EQ(pos.x, static_cast<short>(LOWORD(expected))) << test.m_pszName;
    }
}

TEST_F(Edit, MouseSelectsByDragWordAndShiftClick)
{
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 260, 32}, "alpha beta gamma");
    platform::ui::Drag(PointOfChar(edit, 2), PointOfChar(edit, 8));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(2, 8));
    EXPECT_EQ(GetCapture(), nullptr);

    platform::ui::DoubleClick(PointOfChar(edit, 7));
    // The word runs from 6 to 10, so the space after it is left out.
    EXPECT_EQ(Selection(edit), std::make_pair(6, 10));   // "beta"
    // A drag after the double click grows by whole words.
    platform::ui::Click(PointOfChar(edit, 0));
    // The click at 0 separates this one from the double click above. This click and the press that
    // follows at the same point then form a new pair.
    platform::ui::Click(PointOfChar(edit, 7));
    platform::ui::Press(PointOfChar(edit, 7));   // the second press of a double click
    platform::ui::MoveMouse(PointOfChar(edit, 12));
    platform::ui::Release(PointOfChar(edit, 12));
    // Position 12 lies inside "gamma", which covers 11 to 16, so the selection grows from 6-10 to
    // the end of that word.
    EXPECT_EQ(Selection(edit), std::make_pair(6, 16));

    platform::ui::Click(PointOfChar(edit, 1));
    // Shift keeps the anchor at 1 from the plain click before it, and the second click moves only
    // the caret.
    platform::ui::KeyDown(VK_SHIFT);
    platform::ui::Click(PointOfChar(edit, 4));
    platform::ui::KeyUp(VK_SHIFT);
    EXPECT_EQ(Selection(edit), std::make_pair(1, 4));
}

TEST_F(Edit, CopyCutPasteThroughTheClipboard)
{
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 32}, "copy me");
    HWND other = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 40, 210, 62}, "", 101);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, 4);
    Chord({VK_CONTROL}, 'C');
    EXPECT_EQ(ClipboardText(), "copy");
    // Copying leaves the selection in place, so this cuts the same four characters.
    Chord({VK_CONTROL}, 'X');
    EXPECT_EQ(WindowText(edit), " me");
    SetFocus(other);
    Chord({VK_CONTROL}, 'V');
    // The second paste shortcut. The first paste left the caret behind its text, so this one
    // appends.
    Chord({VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(WindowText(other), "copycopy");

    // One line takes a pasted text up to its first line break.
    platform::ui::SetClipboardText("first\r\nsecond");
    // Selects everything, so the paste replaces "copycopy" instead of adding to it.
    SendMessageA(other, EM_SETSEL, 0, -1);
    SendMessageA(other, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(other), "first");

    // A password field never gives its text away, and shows only its mask.
    HWND password = MakeControl("Edit", WS_BORDER | ES_PASSWORD, RECT{10, 70, 210, 92}, "secret", 102);
    SendMessageA(password, EM_SETSEL, 0, -1);
    SendMessageA(password, WM_COPY, 0, 0);
    SendMessageA(password, WM_CUT, 0, 0);
    // The clipboard still holds both lines: the single-line paste shortened only what it inserted,
    // and the password field's copy and cut put nothing there.
    EXPECT_EQ(ClipboardText(), "first\r\nsecond");
    EXPECT_EQ(WindowText(password), "secret");
    EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(Edit, LimitsReadOnlyNumberAndFixedWidth)
{
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 32}, "abc");
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 3, 3);
    ClearNotifications();
    platform::ui::Type("defg");
    EXPECT_EQ(WindowText(edit), "abcde");
    // Three of the five places are taken, so "d" and "e" go in with a pair of notifications each,
    // while "f" and "g" are refused with one EN_MAXTEXT each.
    EXPECT_EQ(Notifications(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT, EN_MAXTEXT}));
    SendMessageA(edit, EM_SETSEL, 0, 1);
    // Replacing the "a" of "abcde" leaves four characters and so room for one: only the "X" of
    // "XYZ" goes in.
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(WindowText(edit), "Xbcde");   // the limit holds for EM_REPLACESEL too
    SetWindowTextA(edit, "longer than five");   // but not for WM_SETTEXT
    EXPECT_EQ(WindowText(edit), "longer than five");

    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    // With everything selected, a typed "z" or a cut that got through would wipe the text, so a
    // failure cannot go unnoticed.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    platform::ui::Type("z");
    Chord({VK_CONTROL}, 'X');
    EXPECT_EQ(WindowText(edit), "longer than five");

    HWND number = MakeControl("Edit", WS_BORDER | ES_NUMBER, RECT{10, 40, 210, 62}, "", 101);
    SetFocus(number);
    // The counter runs on across calls, so only the difference counts: one beep, for the refused
    // "a".
    const int beeps = platform::ui::BeepCount();
    platform::ui::Type("4a2");
    EXPECT_EQ(WindowText(number), "42");
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);

    // Without ES_AUTOHSCROLL a single line holds what fits.
    HWND narrow = MakeControl("Edit", WS_BORDER, RECT{10, 70, 60, 92}, "", 102);
    SetFocus(narrow);
    platform::ui::Type("wwwwwwwwwwwwwwwwwwww");
    const int kept = GetWindowTextLengthA(narrow);
    // How many letters fit depends on the font, so the test asks only that some were taken and
    // some of the twenty refused.
    EXPECT_GT(kept, 2);
    EXPECT_LT(kept, 20);
}

TEST_F(Edit, MultiLineWrapsAndAnswersLineQueries)
{
    // The narrow width is what forces the long second line to wrap.
    HWND edit = MakeControl("Edit", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, RECT{10, 10, 126, 110});
    SetFocus(edit);
    platform::ui::Type("first line\r");
    platform::ui::Type("a longer second line that must wrap");
    const int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    EXPECT_GE(lines, 3);
    EXPECT_EQ(WindowText(edit).substr(0, 12), "first line\r\n");
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 12);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 3, 0), 10);   // "first line"
    // Lines count from zero, so the line count itself is already one past the last.
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, lines, 0), -1);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 12, 0), 1);
    // EM_GETLINE reads the buffer's capacity from its first WORD and adds no terminator, which is
    // why the string below is built with an explicit length.
    char buffer[32] = {};
    *reinterpret_cast<WORD*>(buffer) = sizeof(buffer);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 10);
    EXPECT_EQ(std::string(buffer, 10), "first line");
    // Up from the last line keeps the column as well as it can.
    Chord({VK_CONTROL}, VK_END);
    Chord({}, VK_UP);
    // An index of -1 asks for the caret's line. The last line is lines - 1, so one step up is
    // lines - 2.
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), lines - 2);
    Chord({VK_CONTROL}, VK_HOME);
    Chord({}, VK_DOWN);
    EXPECT_EQ(Selection(edit), std::make_pair(12, 12));

    // Scrolling by message: EM_SCROLL answers the lines it moved.
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), FALSE);
    // The smaller window shows fewer lines than the text has, so there is something to scroll.
    MoveWindow(edit, 10, 10, 100, 40, TRUE);
    // The low word is the number of lines moved, the high word says that the message was handled.
    EXPECT_EQ(SendMessageA(edit, EM_SCROLL, SB_LINEDOWN, 0), MAKELONG(1, TRUE));
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageA(edit, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    // The scroll range counts lines from zero, so ten lines give a maximum of 9, and the position
    // is the first visible line.
    EXPECT_EQ(info.nMax, SendMessageA(edit, EM_GETLINECOUNT, 0, 0) - 1);
    EXPECT_EQ(info.nPos, SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
}

TEST_F(Edit, DialogCodesTellWhichKeysTheEditWants)
{
    HWND single = MakeControl("Edit", WS_BORDER, RECT{10, 10, 110, 32});
    HWND multi = MakeControl("Edit", WS_BORDER | ES_MULTILINE, RECT{10, 40, 110, 100}, "", 101);
    HWND wantsReturn = MakeControl("Edit", WS_BORDER | ES_MULTILINE | ES_WANTRETURN, RECT{10, 110, 110, 160}, "", 102);
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Passes the key message along in lParam, as the dialog manager does when it asks about one
    // particular key.
    auto codeFor = [](HWND edit, UINT key) {
        MSG message{edit, WM_KEYDOWN, key, 0, 0, {}};
        return SendMessageA(edit, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    };
    EXPECT_EQ(SendMessageA(single, WM_GETDLGCODE, 0, 0), base);
    EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
    // Without ES_WANTRETURN, Enter is left to the dialog and its default button. Tab is left to it
    // in the same way, while a letter is claimed.
    EXPECT_EQ(codeFor(multi, VK_RETURN), base);
    EXPECT_EQ(codeFor(wantsReturn, VK_RETURN), base | DLGC_WANTALLKEYS);
    EXPECT_EQ(codeFor(multi, VK_TAB), base);
    EXPECT_EQ(codeFor(multi, 'A'), base | DLGC_WANTALLKEYS);
}

TEST_F(Edit, ContextMenuOffersWhatTheEditCanDo)
{
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 32}, "menu text");
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, 4);
    std::vector<std::string> items;
    // Queued before the message is sent, because the menu keeps WM_CONTEXTMENU from returning
    // until something is chosen.
    InSteps({[&] {
        items = platform::ui::OpenMenuItems();
        // The menu items carry message numbers as their ids: WM_CUT here, EM_SETSEL for Select All
        // below.
        platform::ui::ChooseMenuItem(WM_CUT);
    }});
    SendMessageA(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(150, 120));
    platform::ui::RunUntilIdle();
    EXPECT_EQ(items, (std::vector<std::string>{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
    EXPECT_EQ(WindowText(edit), " text");
    EXPECT_EQ(ClipboardText(), "menu");
    // Select All from the keyboard's menu (no point: at the caret).
    InSteps({[] { platform::ui::ChooseMenuItem(EM_SETSEL); }});
    SendMessageA(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(-1, -1));
    platform::ui::RunUntilIdle();
    // The cut left " text", five characters long.
    EXPECT_EQ(Selection(edit), std::make_pair(0, 5));
}

// Reads the screen row by row over the whole window rectangle, border included. Two results
// compare only if the window has not moved or been covered in between.
std::vector<COLORREF> PixelsOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::vector<COLORREF> pixels;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(platform::ui::PixelAt(POINT{x, y}));
    }
    return pixels;
}

// Typing repaints only what changed: what it leaves on the screen must be
// what a whole repaint draws.
TEST_F(Edit, PartialRepaintsLeaveWhatAWholeRepaintDraws)
{
    struct CCase {
        DWORD m_dwStyle;
        const char* m_pszText;
        int m_nAnchor;   // the selection typed over runs from here to the caret
        int m_nCaret;
        const char* m_pszTyped;
    };
    // A "\b" arrives as Backspace. In "\r\b\bNEW" the first one takes back the new line break and
    // the second removes the "t", leaving "shorNEW". The selection from 3 to 14 spans a line
    // break, so typing "x" joins the two lines into "selxss lines".
    const CCase cases[] = {
        {ES_AUTOHSCROLL, "a single line with some words in it", 10, 10, "xyz\b\b"},
        {ES_AUTOHSCROLL, "typed over a selection", 0, 22, "Grace"},
        {ES_MULTILINE, "a paragraph that wraps over several lines of the field, long enough to wrap twice", 20, 20,
         "wide words "},
        {ES_MULTILINE, "short\r\nlines\r\nhere", 5, 5, "\r\b\bNEW"},
        {ES_MULTILINE, "selected\r\nacross lines", 3, 14, "x"},
        {ES_CENTER | ES_AUTOHSCROLL, "centred", 3, 3, "mm\b"},
    };
    int id = 100;
    for (const CCase& test : cases) {
        HWND edit = MakeControl("Edit", WS_BORDER | test.m_dwStyle, RECT{10, 10, 170, 70}, test.m_pszText, ++id);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(test.m_nAnchor), test.m_nCaret);
        platform::ui::RunUntilIdle();   // the selection on the screen first
        for (const char* typed = test.m_pszTyped; *typed; ++typed) {
            // Painting after every character puts each partial repaint on the screen by itself;
            // sent all at once, they could merge into one larger repaint and hide a mistake.
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*typed), 0);
            platform::ui::RunUntilIdle();
        }
        HideCaret(edit);   // the caret is not part of either picture
        const std::vector<COLORREF> typed = PixelsOf(edit);
        // Invalidating the whole client makes the control draw everything again, which gives the
        // picture to compare with.
        InvalidateRect(edit, nullptr, TRUE);
        platform::ui::RunUntilIdle();
        EXPECT_EQ(PixelsOf(edit), typed) << test.m_pszText;
        DestroyWindow(edit);
    }
}

// The skinned edit's way of painting: WM_PAINT with its own memory DC, the
// background from the key brush the parent answers with.
TEST_F(Edit, PaintsIntoTheCallersDcWithItsColoursAndNoBlendedPixels)
{
    constexpr COLORREF KEY = RGB(255, 0, 255);
    constexpr COLORREF INK = RGB(0, 0, 160);
    HWND edit = MakeControl("Edit", ES_AUTOHSCROLL, RECT{10, 10, 130, 30}, "Wavy text, gj");
    HBRUSH key = CreateSolidBrush(KEY);
    UINT asked = 0;
    auto answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        // Notes which of the two colour messages came last, so the loop can check it for both
        // states.
        asked = message;
        SetTextColor(reinterpret_cast<HDC>(wParam), INK);
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(key);
    };
    On(Parent(), WM_CTLCOLOREDIT, answer);
    On(Parent(), WM_CTLCOLORSTATIC, answer);

    HDC screen = GetDC(edit);
    HDC layer = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 20);
    HGDIOBJ old = SelectObject(layer, bitmap);
    RECT all{0, 0, 120, 20};
    // White is neither KEY nor INK, so a pixel that the first pass fails to paint shows up as a
    // third colour in the set.
    FillRect(layer, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (bool bReadOnly : {false, true}) {
        SendMessageA(edit, EM_SETREADONLY, bReadOnly, 0);
        platform::ui::RunUntilIdle();
        const POINT probe = platform::ui::ClientToScreenPoint(edit, POINT{60, 10});
        const COLORREF onScreen = platform::ui::PixelAt(probe);
        // Leaves an update region pending. Nothing may run the message loop before the checks
        // below, or an ordinary repaint would empty the region.
        InvalidateRect(edit, nullptr, TRUE);
        SendMessageA(edit, WM_PAINT, reinterpret_cast<WPARAM>(layer), 0);
        // The window's update region and its pixels on the screen were not touched.
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(edit, &update, FALSE));
        EXPECT_EQ(platform::ui::PixelAt(probe), onScreen);
        // A read-only edit asks its parent for colours as a static control does.
        EXPECT_EQ(asked, bReadOnly ? static_cast<UINT>(WM_CTLCOLORSTATIC) : static_cast<UINT>(WM_CTLCOLOREDIT));
        std::set<COLORREF> colours;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 120; ++x)
                colours.insert(GetPixel(layer, x, y));
        }
        // Both colours have to be present, so a pass that filled the background but drew no text
        // fails as well.
        EXPECT_EQ(colours, (std::set<COLORREF>{KEY, INK}));   // the whole client, nothing blended
    }
    // The bitmap has to leave the DC first, since GDI does not delete one that is still selected.
    SelectObject(layer, old);
    DeleteObject(bitmap);
    DeleteDC(layer);
    ReleaseDC(edit, screen);
    DeleteObject(key);
}

// The skins clear WS_VISIBLE around the standard procedure's handling.
TEST_F(Edit, WorksInFullWhileItsVisibleBitIsCleared)
{
    HWND edit = MakeControl("Edit", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 32}, "abc");
    // The middle column of where the W will go.
    const POINT at = PointOfChar(edit, 3, 5);
    const COLORREF blank = platform::ui::PixelAt(at);
    // Clears only the style bit, without ShowWindow, so the window stays on the screen while the
    // control believes it is hidden. The style saved beforehand is written back whole, so a style
    // change made during the message would be lost.
    auto hidden = [edit](UINT message, WPARAM wParam, LPARAM lParam) {
        const LONG style = GetWindowLongA(edit, GWL_STYLE);
        SetWindowLongA(edit, GWL_STYLE, style & ~static_cast<LONG>(WS_VISIBLE));
        SendMessageA(edit, message, wParam, lParam);
        SetWindowLongA(edit, GWL_STYLE, style);
        InvalidateRect(edit, nullptr, TRUE);   // as the skin does after each
    };
    // The point lies to the right of "abc", so the caret goes behind the "c" and the typed "W"
    // lands at the end.
    hidden(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetCapture(), edit);
    hidden(WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    hidden(WM_CHAR, 'W', 0);
    // Checks that keys work too, and takes the caret away from the column sampled below.
    hidden(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(WindowText(edit), "abcW");
    EXPECT_EQ(Selection(edit), std::make_pair(0, 0));
    // The earlier calls only invalidated the edit; it needs this to paint before the pixel is
    // read.
    platform::ui::RunUntilIdle();
    EXPECT_NE(platform::ui::PixelAt(at), blank);   // the W shows once it paints
}

} // namespace
