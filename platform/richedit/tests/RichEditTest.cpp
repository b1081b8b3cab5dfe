/*
 * Drives a rich edit control from outside, through window messages and simulated mouse and
 * keyboard input, and checks what it reports, paints, copies and notifies. Each test starts with a
 * fresh read-only control holding the same report text, inside a parent window that counts change
 * notifications. Expected positions are mostly derived from line starts, so they follow the
 * report's wording. The harness and the virtual clock are set up before the windows and put back
 * afterwards.
 */
#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <richedit.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The About page's kind of report: a title between blank lines, tabbed
// columns, a second title.
const char REPORT[] = "\nVantor\n\nProgram\t1.0.0.1\tpanel\nAPI\t1.0.0.2\tlibrary\nDriver\t2.3\tcard\n\n\n"
                      "System Information\nWindows\t5.1\n";

struct RichEdit : ::testing::Test {
    void SetUp() override
    {
        // Time is virtual for the whole test and goes back to the real clock in TearDown.
        platform::clock::UseVirtual(10'000'000);
        platform::ui::Reset();
        // Loading the module registers the window classes, so it has to come before the control is
        // created.
        m_hModule = LoadLibraryA("riched32.dll");
        ASSERT_NE(m_hModule, nullptr);
        WNDCLASSA parent{};
        parent.lpfnWndProc = ParentProc;
        parent.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        parent.lpszClassName = "RichEditTestParent";
        RegisterClassA(&parent);
        m_hParent = CreateWindowExA(0, "RichEditTestParent", "About", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400,
                                    nullptr, nullptr, nullptr, nullptr);
        m_hEdit = CreateWindowExA(0, RICHEDIT_CLASS10A, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 10, 10,
                                  440, 300, m_hParent, reinterpret_cast<HMENU>(2464), nullptr, nullptr);
        ASSERT_NE(m_hEdit, nullptr);
        // The control is read-only to the user, but WM_SETTEXT still fills it.
        SendMessageA(m_hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(REPORT));
        platform::ui::RunUntilIdle();
        // Reset last, so that only changes made by the test itself are counted.
        s_changes = 0;
    }
    void TearDown() override
    {
        // The harness is reset while the module is still loaded, because the control's window
        // procedure lives in the module's code.
        platform::ui::Reset();
        FreeLibrary(m_hModule);
        platform::clock::UseReal();
    }
    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The control reports a change to its parent as WM_COMMAND, with the notification code in
        // the high word of wParam.
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
            ++s_changes;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    LONG LineIndex(int line) { return static_cast<LONG>(SendMessageA(m_hEdit, EM_LINEINDEX, line, 0)); }
    void SelectRange(LONG from, LONG to)
    {
        // The range is half open, and an end of -1 stands for the end of the text.
        CHARRANGE range{from, to};
        SendMessageA(m_hEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    POINT PositionOf(LONG position)
    {
        POINT at{};
        // Rich edit controls take the point to fill in wParam and the character position in
        // lParam, unlike plain edit controls, which return the point.
        SendMessageA(m_hEdit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), position);
        return at;
    }
    std::string Clipboard()
    {
        std::string text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HANDLE block = GetClipboardData(CF_TEXT)) {
            // The text is copied while the block is locked, since the clipboard owns the handle.
            // An empty string comes back when the clipboard cannot be opened or holds no text.
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return text;
    }

    static int s_changes;
    HMODULE m_hModule = nullptr;
    HWND m_hParent = nullptr;
    HWND m_hEdit = nullptr;
};

// Static because the window procedure has no test object to reach; SetUp sets it back for each
// test.
int RichEdit::s_changes = 0;

int Pixels(LONG twips)
{
    // A twip is 1/1440 inch and the screen is taken as 96 dots per inch; adding 720 rounds to the
    // nearest pixel. For 500 twips this is 48720 / 1440, so 33; 2100 gives 140 and 4500 gives 300.
    return static_cast<int>((twips * 96 + 720) / 1440);
}

TEST_F(RichEdit, LinesAreTheTextsLineBreaks)
{
    // The report has ten line breaks, which makes eleven lines.
    EXPECT_EQ(SendMessageA(m_hEdit, EM_GETLINECOUNT, 0, 0), 11);   // the last line is empty
    EXPECT_EQ(LineIndex(0), 0);
    EXPECT_EQ(LineIndex(1), 1);
    EXPECT_EQ(LineIndex(2), 8);
    EXPECT_EQ(LineIndex(8), static_cast<LONG>(std::string(REPORT).find("System")));
    EXPECT_EQ(LineIndex(10), static_cast<LONG>(std::string(REPORT).size()));
    // A line number past the last one gives -1, not the end of the text.
    EXPECT_EQ(LineIndex(11), -1);
    EXPECT_EQ(SendMessageA(m_hEdit, EM_LINEFROMCHAR, LineIndex(8) + 3, 0), 8);
    // EM_LINELENGTH takes a character position, not a line number; "System Information" has 18
    // characters.
    EXPECT_EQ(SendMessageA(m_hEdit, EM_LINELENGTH, LineIndex(8), 0), 18);
    // A line as long as the control is wide stays one line.
    std::string wide(400, 'W');
    SendMessageA(m_hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((wide + "\nend").c_str()));
    EXPECT_EQ(SendMessageA(m_hEdit, EM_GETLINECOUNT, 0, 0), 2);
    // 400 letters and one line break.
    EXPECT_EQ(LineIndex(1), 401);
    // Carriage returns count as the line break they make.
    SendMessageA(m_hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a\r\nb\rc"));
    EXPECT_EQ(SendMessageA(m_hEdit, EM_GETLINECOUNT, 0, 0), 3);
    // The text is held as "a\nb\nc", so c is at 4; counting "\r\n" as two characters would give 5.
    EXPECT_EQ(LineIndex(2), 4);
}

TEST_F(RichEdit, ParagraphAndCharacterFormatsAsTheAboutPageSetsThem)
{
    constexpr COLORREF BACKGROUND = RGB(52, 60, 76);
    constexpr COLORREF TEXT = RGB(250, 182, 107);
    SendMessageA(m_hEdit, EM_SETBKGNDCOLOR, 0, BACKGROUND);
    CHARFORMATA colour{};
    colour.cbSize = sizeof(colour);
    colour.dwMask = CFM_COLOR;
    colour.crTextColor = TEXT;
    // SCF_DEFAULT changes the format under all the text and gives no character a colour of its
    // own, which the later colour change relies on.
    EXPECT_TRUE(SendMessageA(m_hEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&colour)));
    SelectRange(0, -1);
    PARAFORMAT paragraph{};
    paragraph.cbSize = sizeof(paragraph);
    // Only indent and tab stops are named, so the other paragraph attributes stay as they are.
    paragraph.dwMask = PFM_STARTINDENT | PFM_TABSTOPS;
    paragraph.dxStartIndent = 500;
    paragraph.cTabCount = 2;
    paragraph.rgxTabs[0] = 2100;
    paragraph.rgxTabs[1] = 4500;
    EXPECT_TRUE(SendMessageA(m_hEdit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph)));
    CHARFORMATA bold{};
    bold.cbSize = sizeof(bold);
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    PARAFORMAT centre{};
    centre.cbSize = sizeof(centre);
    centre.dwMask = PFM_ALIGNMENT;
    centre.wAlignment = PFA_CENTER;
    for (const auto& [first, last] : {std::pair{1, 3}, std::pair{8, 9}}) {
        SelectRange(LineIndex(first), LineIndex(last));
        SendMessageA(m_hEdit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
        // Only the alignment is in the mask, so the centred lines keep the indent and tab stops
        // set above.
        SendMessageA(m_hEdit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&centre));
    }
    SelectRange(0, 0);

    // Indent and tab stops: measured from the text area's left edge (2 px in).
    const int left = 2;
    EXPECT_EQ(PositionOf(LineIndex(3)).x, left + Pixels(500));
    const LONG afterFirstTab = LineIndex(3) + 8;   // "Program\t"
    const LONG afterSecondTab = afterFirstTab + 8;   // "1.0.0.1\t"
    // The character after a tab begins exactly at the stop, however wide the word before it is.
    EXPECT_EQ(PositionOf(afterFirstTab).x, left + Pixels(2100));
    EXPECT_EQ(PositionOf(afterSecondTab).x, left + Pixels(4500));

    // Centred: the title's line ends as far from the right as it starts
    // from the indent; the next unformatted line is left again.
    RECT client{};
    GetClientRect(m_hEdit, &client);
    const int start = PositionOf(LineIndex(8)).x;
    const int end = PositionOf(LineIndex(8) + 18).x;
    // The gap on the left is measured from the indent, the gap on the right to 2 px inside the
    // client edge. One pixel of difference is allowed because an odd remainder cannot be halved.
    EXPECT_NEAR(start - (left + Pixels(500)), (client.right - left) - end, 1);
    EXPECT_EQ(PositionOf(LineIndex(9)).x, left + Pixels(500));
    PARAFORMAT read{};
    read.cbSize = sizeof(read);
    SelectRange(LineIndex(2), LineIndex(2));
    SendMessageA(m_hEdit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wAlignment, PFA_CENTER);
    SelectRange(LineIndex(3), LineIndex(3));
    SendMessageA(m_hEdit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wAlignment, PFA_LEFT);   // the range ended where line 3 starts
    EXPECT_EQ(read.cTabCount, 2);
    EXPECT_EQ(read.rgxTabs[1], 4500);

    // Bold where it was set; a range across bold and plain is not all bold.
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    SelectRange(LineIndex(8), LineIndex(8) + 6);
    SendMessageA(m_hEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD));
    SelectRange(LineIndex(8), LineIndex(10));
    SendMessageA(m_hEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_FALSE(format.dwMask & CFM_BOLD);
    // A new default colour reaches the bold text too: it has no colour of its own.
    colour.crTextColor = RGB(200, 220, 255);
    SendMessageA(m_hEdit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&colour));
    SelectRange(LineIndex(8), LineIndex(8) + 6);
    SendMessageA(m_hEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(200, 220, 255));

    // Painted in those colours.
    SelectRange(0, 0);
    UpdateWindow(m_hEdit);
    // Three pixels in from the bottom right corner there is no text, so the plain background must
    // show.
    const POINT corner = platform::ui::ClientToScreenPoint(m_hEdit, POINT{client.right - 3, client.bottom - 3});
    EXPECT_EQ(platform::ui::PixelAt(corner), BACKGROUND);
    // Counts pixels in exactly the new text colour over the title's width and 12 rows. The end
    // measured earlier still holds, because only the colour has changed since. More than 20 is
    // enough, so the exact glyph shapes do not matter.
    int inked = 0;
    const POINT title = PositionOf(LineIndex(8));
    for (int x = title.x; x < end; ++x) {
        for (int y = title.y; y < title.y + 12; ++y)
            inked += platform::ui::PixelAt(platform::ui::ClientToScreenPoint(m_hEdit, POINT{x, y})) == RGB(200, 220, 255);
    }
    EXPECT_GT(inked, 20);
}

TEST_F(RichEdit, TheMouseAndKeysSelectAndCtrlCCopies)
{
    const POINT from = platform::ui::ClientToScreenPoint(m_hEdit, PositionOf(LineIndex(3)));
    const POINT to = platform::ui::ClientToScreenPoint(m_hEdit, PositionOf(LineIndex(4) + 3));
    // Four pixels down puts the mouse inside the line instead of on its top edge.
    platform::ui::MoveMouse(POINT{from.x, from.y + 4});
    platform::ui::Drag(POINT{from.x, from.y + 4}, POINT{to.x, to.y + 4});
    CHARRANGE range{};
    SendMessageA(m_hEdit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.cpMin, LineIndex(3));
    EXPECT_EQ(range.cpMax, LineIndex(4) + 3);
    // The click must also give the control the focus, or the key presses below would not reach it.
    EXPECT_EQ(GetFocus(), m_hEdit);
    platform::ui::KeyDown(VK_CONTROL);
    platform::ui::PressKey('C');
    platform::ui::KeyUp(VK_CONTROL);
    // A line break is one character in the control but "\r\n" on the clipboard.
    EXPECT_EQ(Clipboard(), "Program\t1.0.0.1\tpanel\r\nAPI");

    platform::ui::KeyDown(VK_SHIFT);
    // With Shift held, the moving end goes one character on, over the tab after "API".
    platform::ui::PressKey(VK_RIGHT);
    platform::ui::KeyUp(VK_SHIFT);
    SendMessageA(m_hEdit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.cpMax, LineIndex(4) + 4);
    platform::ui::KeyDown(VK_CONTROL);
    platform::ui::PressKey('A');
    platform::ui::KeyUp(VK_CONTROL);
    SendMessageA(m_hEdit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // The selection must cover the whole text, the last line break included.
    EXPECT_EQ(range.cpMax - range.cpMin, static_cast<LONG>(std::string(REPORT).size()));
    // Read-only: typing changes nothing.
    platform::ui::Type("x");
    // The whole text is still selected, so an accepted key would have replaced it and left a
    // length of 1.
    EXPECT_EQ(SendMessageA(m_hEdit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(std::string(REPORT).size()));
}

TEST_F(RichEdit, WithoutReadOnlyTypingEditsAndKeepsTheFormatBeforeIt)
{
    SendMessageA(m_hEdit, EM_SETREADONLY, FALSE, 0);
    // Change notifications are sent only when the event mask asks for them.
    SendMessageA(m_hEdit, EM_SETEVENTMASK, 0, ENM_CHANGE);
    // Positions 1 to 7 are the word "Vantor".
    SelectRange(1, 7);
    CHARFORMATA bold{};
    bold.cbSize = sizeof(bold);
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    SendMessageA(m_hEdit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
    // The caret stands just after the last bold letter, so the typed text has to take over bold
    // from it.
    SelectRange(7, 7);
    SetFocus(m_hEdit);
    platform::ui::Type("Pro");
    platform::ui::PressKey(VK_BACK);
    char text[16] = {};
    // Eight characters from position 1: the word and the two letters left after the backspace. The
    // buffer has room for the terminator too.
    TEXTRANGEA range{{1, 9}, text};
    SendMessageA(m_hEdit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_STREQ(text, "VantorPr");
    // Three typed letters and one backspace, each reported once.
    EXPECT_EQ(s_changes, 4);
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    // Just the two typed letters, so the word that was made bold above cannot hide a missing
    // format.
    SelectRange(7, 9);
    SendMessageA(m_hEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    // The skin protocol's private messages mean nothing here.
    for (UINT message = WM_USER + 0x100; message <= WM_USER + 0x111; ++message)
        EXPECT_EQ(SendMessageA(m_hEdit, message, 1, 1), 0);
    // Neither the typing nor the private messages added or removed a line.
    EXPECT_EQ(SendMessageA(m_hEdit, EM_GETLINECOUNT, 0, 0), 11);
}

} // namespace
