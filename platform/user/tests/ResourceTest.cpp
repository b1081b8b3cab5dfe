/*
 * Checks that resources are found by type, name and language and become usable objects, and that
 * damaged data is turned away. The first group of tests goes through the Win32 loading calls and
 * judges the objects by using them: menus are queried, keys become recorded commands, images are
 * drawn and read back as pixels. Its ids and expected values have to agree with the test data. The
 * last two tests need no window; they feed hand-made bytes straight to the section parser and to
 * the reader of string blocks.
 */
#include "TestWindows.h"

#include "resources/CResourceCatalog.h"
#include "resources/ResourceDecoding.h"

#include <platform/resource_format.h>

#include <cstring>

using namespace user_test;

namespace {

using Resources = WindowTest;

// The program's own resources come from tests/data/test.rsrc.
const HINSTANCE PROGRAM = nullptr;

TEST_F(Resources, StringsByIdWithTheirLanguages)
{
    char text[16];
    struct Case {
        UINT id;
        int size;
        const char* expected;
    };
    // The size counts the terminator, so 4 leaves room for "Mix". The last literal is split
    // because an "e" right after \xDF would be read as another hex digit. Ids 2 and 9999 must
    // empty the buffer, which still holds the string before.
    const Case cases[] = {
        {1, 16, "One"}, {17, 16, "Seventeen"}, {104, 16, "Mixer"}, {104, 4, "Mix"}, {105, 16, "Gr\xFC\xDF" "e"}, {2, 16, ""},
        {9999, 16, ""},
    };
    for (const Case& c : cases) {
        const int length = LoadStringA(PROGRAM, c.id, text, c.size);
        EXPECT_STREQ(text, c.expected) << c.id;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected))) << c.id;
    }
    // The German block, read the way the language layer reads blocks.
    HRSRC block = FindResourceExA(PROGRAM, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(104 / 16 + 1), 0x407);
    // Strings are stored in blocks of 16, numbered from 1: id 104 is in block 104 / 16 + 1 = 7, at
    // place 104 % 16 = 8. Type 6 is the string table and 0x407 is German.
    ASSERT_NE(block, nullptr);
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(PROGRAM, block)));
    ASSERT_NE(words, nullptr);
    // Each string is a length word followed by that many characters, with no terminator, so
    // reaching place 8 means stepping over the eight strings before it.
    size_t at = 0;
    for (UINT entry = 0; entry < 104 % 16; ++entry)
        at += 1 + words[at];
    ASSERT_EQ(words[at], 9u);
    EXPECT_EQ(words[at + 1], u'M');
    EXPECT_EQ(SizeofResource(PROGRAM, block) % 2, 0u);
    // The block exists in German but not in French (0x40C), and FindResourceExA must not fall back
    // to another language.
    EXPECT_EQ(FindResourceExA(PROGRAM, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(104 / 16 + 1), 0x40C), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
    // The error tells how far the search got: here the type is known but not the name, below not
    // even the type.
    EXPECT_EQ(FindResourceA(PROGRAM, MAKEINTRESOURCEA(999), MAKEINTRESOURCEA(4)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceA(PROGRAM, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(23)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST_F(Resources, MenusLoadWithTheirItems)
{
    HMENU menu = LoadMenuA(PROGRAM, MAKEINTRESOURCEA(121));
    ASSERT_NE(menu, nullptr);
    // The loaded menu is a bar; the items are in its first popup.
    HMENU tray = GetSubMenu(menu, 0);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(GetMenuItemCount(tray), 4);
    EXPECT_EQ(GetMenuItemID(tray, 0), 35001u);
    EXPECT_EQ(GetMenuState(tray, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // Items can be asked for by position or by command id, and the separator above is found by
    // position.
    EXPECT_EQ(GetMenuState(tray, 35000, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(tray, 35005, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    char text[32] = {};
    GetMenuStringA(tray, 35005, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "Direct monitoring");
    // Destroying the bar destroys its popups too, so the tray menu must not be destroyed again.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(LoadMenuA(PROGRAM, MAKEINTRESOURCEA(122)), nullptr);
}

TEST_F(Resources, AcceleratorsTurnKeysIntoCommands)
{
    HWND window = MakeTopLevel(RECT{0, 0, 200, 200});
    // Injected keys go to the window with the focus.
    SetFocus(window);
    HACCEL table = LoadAcceleratorsA(PROGRAM, MAKEINTRESOURCEA(200));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LoadAcceleratorsA(PROGRAM, MAKEINTRESOURCEA(200)), table);   // loaded once, not once per call
    // Without a buffer the call copies nothing and gives the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 3);
    int translated = 0;
    // A loop of the kind every application runs: accelerators first.
    auto pump = [&] {
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A translated key must not be dispatched as well, or the window would get both the
            // command and the plain key.
            if (TranslateAcceleratorA(window, table, &msg)) {
                ++translated;
                continue;
            }
            // Needed for the "q" entry: the key message itself matches nothing, but this turns it
            // into a WM_CHAR, which a later round of the loop finds and translates.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    platform::desktop::InjectKey(VK_CONTROL, true);
    platform::desktop::InjectKey('A', true);
    platform::desktop::InjectKey('A', false);
    platform::desktop::InjectKey(VK_CONTROL, false);
    platform::desktop::InjectKey('A', true);   // without Ctrl: no command
    platform::desktop::InjectKey('A', false);
    platform::desktop::InjectKey(VK_F5, true);
    platform::desktop::InjectKey(VK_F5, false);
    platform::desktop::InjectKey('Q', true);   // "q" matches the character
    platform::desktop::InjectKey('Q', false);
    // All keys are queued before the first is read. By then Ctrl is up again, so for the first A
    // it has to count as down by the order of the messages, not by the keyboard's present state.
    pump();
    std::vector<WPARAM> commands;
    for (const CRecorded& entry : Recorder().m_messages) {
        if (entry.m_hWnd == window && entry.m_nMessage == WM_COMMAND)
            commands.push_back(entry.m_wParam);
    }
    // The high word 1 marks a command that came from an accelerator; a menu choice has 0 there.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(100, 1), MAKEWPARAM(101, 1), MAKEWPARAM(102, 1)}));
    // The key releases and the A without Ctrl must not count as translated.
    EXPECT_EQ(translated, 3);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

// An accelerator for a menu command goes the way the menu would: the
// window prepares its menus first, a grey item takes no command, a system
// menu command becomes WM_SYSCOMMAND, and a minimised window gets no
// command of its menu bar.
TEST_F(Resources, AcceleratorsFollowTheWindowsMenus)
{
    HWND window = MakeTopLevel(RECT{0, 0, 300, 200});
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 201, "&Open");
    AppendMenuA(file, MF_STRING | MF_GRAYED, 202, "&Grey");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(window, bar);
    // Each key stands for one way a command can go: 201 is a live menu item, 202 a grey one, 203
    // is in no menu, and SC_MINIMIZE belongs to the system menu.
    ACCEL entries[] = {{FVIRTKEY, VK_F2, 201}, {FVIRTKEY, VK_F3, 202}, {FVIRTKEY, VK_F4, 203},
                       {FVIRTKEY, VK_F6, SC_MINIMIZE}};
    HACCEL table = CreateAcceleratorTableA(entries, 4);
    ASSERT_NE(table, nullptr);
    // Only these are compared, since minimising a window brings many other messages.
    const std::vector<UINT> interesting{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND, WM_SYSCOMMAND};
    struct Case {
        WPARAM m_key;
        std::vector<UINT> m_messages;
    };
    // The order matters: the last case minimises the window and so must come after those that need
    // it shown.
    const Case shown[] = {
        {VK_F2, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}},
        {VK_F3, {WM_INITMENU, WM_INITMENUPOPUP}},
        {VK_F4, {WM_COMMAND}},
        {VK_F6, {WM_INITMENU, WM_INITMENUPOPUP, WM_SYSCOMMAND}},   // minimises the window
    };
    // The menu item's command is now held back without any message, while 203, which no menu
    // holds, still arrives.
    const Case minimised[] = {{VK_F2, {}}, {VK_F4, {WM_COMMAND}}};
    auto press = [&](const Case& test) {
        Recorder().Clear();
        // The message is built by hand and never queued, so each case tests the translation alone.
        MSG msg{window, WM_KEYDOWN, test.m_key, 0, 0, {}};
        // The key counts as used up even when no command is sent, as for the grey item.
        EXPECT_EQ(TranslateAcceleratorA(window, table, &msg), 1);
        EXPECT_EQ(Recorder().MessagesOf(window, interesting), test.m_messages) << "key " << test.m_key;
    };
    for (const Case& test : shown)
        press(test);
    // Proves that the last command did its work, which the next cases rely on.
    ASSERT_TRUE(IsIconic(window));
    for (const Case& test : minimised)
        press(test);
    EXPECT_EQ(Recorder().Last(window, WM_COMMAND)->m_wParam, MAKEWPARAM(203, 1));
    DestroyAcceleratorTable(table);
}

TEST_F(Resources, BitmapsIconsAndCursorsLoadAndDraw)
{
    HBITMAP bitmap = LoadBitmapA(PROGRAM, MAKEINTRESOURCEA(130));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 200));   // the bottom row runs backwards
    // The old bitmap goes back first, because a bitmap cannot be deleted while a DC holds it.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);

    HICON icon = LoadIconA(PROGRAM, MAKEINTRESOURCEA(120));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(LoadIconA(PROGRAM, "trayicon"), nullptr);   // by name, any case
    HCURSOR cursor = LoadCursorA(PROGRAM, MAKEINTRESOURCEA(7));
    ASSERT_NE(cursor, nullptr);
    ICONINFO cursorInfo{};
    ASSERT_TRUE(GetIconInfo(cursor, &cursorInfo));
    // FALSE marks a cursor; only for cursors does the hotspot come from the resource.
    EXPECT_FALSE(cursorInfo.fIcon);
    EXPECT_EQ(cursorInfo.xHotspot, 3u);
    EXPECT_EQ(cursorInfo.yHotspot, 4u);
    // GetIconInfo makes new bitmaps for the caller, who has to delete them; the cursor keeps its
    // own.
    DeleteObject(cursorInfo.hbmMask);
    DeleteObject(cursorInfo.hbmColor);

    // Drawn over a window, the magenta border of the image stays see-through.
    HWND window = MakeTopLevel(RECT{100, 100, 200, 200}, WS_POPUP | WS_VISIBLE);
    platform::ui::RunUntilIdle();
    HDC windowDc = GetDC(window);
    // DI_NORMAL draws image and mask together. The window starts at (100, 100), so screen (108,
    // 108) is the middle of the 16 by 16 icon and (101, 101) is in its border.
    EXPECT_TRUE(DrawIconEx(windowDc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    ReleaseDC(window, windowDc);
    EXPECT_EQ(platform::ui::PixelAt(POINT{108, 108}), RGB(200, 0, 0));
    EXPECT_EQ(platform::ui::PixelAt(POINT{101, 101}), GetSysColor(COLOR_WINDOW));
}

// Icons and cursors from resources are shared: loading one again gives the
// same handle instead of a new copy, and DestroyIcon leaves it usable.
TEST_F(Resources, LoadingAnIconAgainGivesTheSameSharedHandle)
{
    HICON icon = LoadIconA(PROGRAM, MAKEINTRESOURCEA(120));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(PROGRAM, MAKEINTRESOURCEA(120)), icon);
    HCURSOR cursor = LoadCursorA(PROGRAM, MAKEINTRESOURCEA(7));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorA(PROGRAM, MAKEINTRESOURCEA(7)), cursor);
    EXPECT_NE(cursor, icon);

    EXPECT_TRUE(DestroyIcon(icon));
    ICONINFO info{};
    // Reading the icon's data shows that the handle still works after DestroyIcon reported
    // success.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_EQ(LoadIconA(PROGRAM, MAKEINTRESOURCEA(120)), icon);
}

TEST(ResourceSection, DamagedSectionsAreRefusedWhole)
{
    using platform::rsrc::tagRESOURCE_RECORD;
    // Builds a zero-filled record with the header in front. The sizes go into the header as given,
    // so a case can make them disagree with the data. The size must leave room for the header,
    // which is copied without a check.
    auto record = [](uint32_t size, uint32_t dataSize, uint16_t type, uint16_t name) {
        std::vector<uint8_t> bytes(size, 0);
        tagRESOURCE_RECORD header{platform::rsrc::RECORD_MAGIC, size, dataSize, type, name, 0x409, 0, 0};
        std::memcpy(bytes.data(), &header, sizeof(header));
        return bytes;
    };
    std::vector<platform::user::CResourceEntry> entries;
    // A sound record has to pass first; otherwise the refusals below could come from the way the
    // records are built.
    ASSERT_TRUE(platform::user::CResourceCatalog::Parse(record(24, 4, 6, 1), entries));
    EXPECT_EQ(entries.size(), 1u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> badMagic = record(24, 4, 6, 1);
    badMagic[0] ^= 0xFF;
    std::vector<uint8_t> truncated = record(24, 4, 6, 1);
    truncated.resize(16);
    // Byte 4 is the low byte of the size field, so setting it to 40 or 22 changes the stated size
    // while the data stays 24 bytes long. In the last case type 0 stands for a type given by name,
    // and no name follows.
    const Case cases[] = {
        {"record longer than the section", [&] { auto b = record(24, 4, 6, 1); b[4] = 40; return b; }()},
        {"data past the record", record(24, 9, 6, 1)},
        {"size not a multiple of 8", [&] { auto b = record(24, 4, 6, 1); b[4] = 22; return b; }()},
        {"bad magic", badMagic},
        {"cut inside a header", truncated},
        {"named type without a name", record(24, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so entries found afterwards could only be left over from a
        // refused section.
        entries.clear();
        EXPECT_FALSE(platform::user::CResourceCatalog::Parse(c.bytes, entries)) << c.name;
        EXPECT_TRUE(entries.empty()) << c.name;
    }
}

// A block's strings are counted; a count that runs past the block ends the
// reading at that string, while the strings before it still read.
TEST(ResourceSection, StringBlocksStopAtACountPastTheEnd)
{
    std::vector<BYTE> block;
    // String 0 is "OK", string 1 is empty, string 2 claims 65535 units.
    for (int unit : {2, int('O'), int('K'), 0, 0xFFFF, int('x')}) {
        // Each 16-bit unit is stored low byte first.
        block.push_back(static_cast<BYTE>(unit));
        block.push_back(static_cast<BYTE>(unit >> 8));
    }
    struct Case {
        UINT index;
        bool found;
        std::u16string text;
    };
    // String 2 starts at the fifth unit, and only one unit follows its count. String 15 fails as
    // well, because the way to it leads past string 2.
    const Case cases[] = {{0, true, u"OK"}, {1, true, u""}, {2, false, u""}, {15, false, u""}};
    for (const Case& c : cases) {
        // The marker text shows that a failed read leaves the caller's string alone, while reading
        // the empty string 1 does replace it.
        std::u16string text = u"unchanged";
        EXPECT_EQ(platform::user::StringFromBlock(block.data(), static_cast<DWORD>(block.size()), c.index, text), c.found)
            << c.index;
        EXPECT_EQ(text, c.found ? c.text : u"unchanged") << c.index;
    }
}

} // namespace
