/*
 * Checks clipboard ownership, delayed rendering, text exchange with the desktop and the lock
 * counting of global memory blocks, each through the Win32 calls a program would make. PutText and
 * ClipboardText do the ordinary writing and reading, while TextBlock builds raw blocks for tests
 * that call SetClipboardData themselves. CFakeDesktop stands on the far side of the bridge: it
 * records text offered to it and hands out foreign text when a test sets its flag.
 */
#include "TestWindows.h"

#include <platform/desktop_clipboard.h>

#include <cstring>

using namespace user_test;

namespace {

using Clipboard = WindowTest;

// The size includes the terminator, so "late" takes 5 bytes. The caller owns the block until
// SetClipboardData succeeds with it.
HGLOBAL TextBlock(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}

using platform::ui::ClipboardText;

// A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
void PutText(HWND owner, const char* text)
{
    ASSERT_TRUE(platform::ui::SetClipboardText(text, owner));
}

TEST_F(Clipboard, HoldsTextUntilEmptiedAndTellsTheOldOwner)
{
    HWND first = MakeTopLevel(RECT{0, 0, 50, 50});
    HWND second = MakeTopLevel(RECT{0, 0, 50, 50});
    PutText(first, "one");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardOwner(), first);
    EXPECT_EQ(ClipboardText(), "one");
    PutText(second, "two");
    // Taking the clipboard for the second window empties it first, which is what notifies the
    // first.
    EXPECT_EQ(Recorder().Count(first, WM_DESTROYCLIPBOARD), 1);
    EXPECT_EQ(ClipboardText(), "two");

    // Everything but opening needs the clipboard open.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(EmptyClipboard());
    HGLOBAL refused = TextBlock("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, refused), nullptr);
    GlobalFree(refused);   // still the caller's
    EXPECT_EQ(ClipboardText(), "two");
    ASSERT_TRUE(OpenClipboard(second));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(Clipboard, DelayedFormatIsRenderedByItsOwner)
{
    HWND owner = MakeTopLevel(RECT{0, 0, 50, 50});
    On(owner, WM_RENDERFORMAT, [](HWND, UINT, WPARAM format, LPARAM) -> LRESULT {
        EXPECT_EQ(format, static_cast<WPARAM>(CF_TEXT));
        EXPECT_NE(SetClipboardData(CF_TEXT, TextBlock("late")), nullptr);   // without opening
        return 0;
    });
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // A null handle promises the format without data. The call returns the handle it was given, so
    // null is not a failure here.
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Recorder().Count(owner, WM_RENDERFORMAT), 0);
    EXPECT_EQ(ClipboardText(), "late");
    // The first read stored the rendered block, so this one must not ask the owner again.
    EXPECT_EQ(ClipboardText(), "late");
    EXPECT_EQ(Recorder().Count(owner, WM_RENDERFORMAT), 1);
}

// The desktop's side of the bridge, as a presenter would implement it.
struct CFakeDesktop : platform::desktop::CDesktopClipboard {
    std::string m_strOffered;
    std::string m_strForeign;
    bool m_bForeign = false;
    void OfferText(const std::string& utf8) override
    {
        m_strOffered = utf8;
        // An offer from our side is newer than any foreign text, so it replaces it.
        m_bForeign = false;
    }
    bool HasForeignText() override { return m_bForeign; }
    bool FetchText(std::string& utf8) override
    {
        utf8 = m_strForeign;
        return m_bForeign;
    }
};

TEST_F(Clipboard, JoinsTheDesktopsClipboardInUtf8)
{
    CFakeDesktop desktop;
    platform::desktop::SetDesktopClipboard(&desktop);
    HWND owner = MakeTopLevel(RECT{0, 0, 50, 50});
    // The literal is split before the e because a hex escape would otherwise swallow it as another
    // digit.
    PutText(owner, "Gr\xFC\xDF" "e\r\nzwei");   // in code page 1252
    EXPECT_EQ(desktop.m_strOffered, "Gr\u00FC\u00DFe\nzwei");

    // Another program of the desktop copies: its text is newer than ours.
    desktop.m_strForeign = "\u0142\u00E4\nb";
    desktop.m_bForeign = true;
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardText(), "?\xE4\r\nb");   // no 1252 character for the l with stroke
    EXPECT_EQ(Recorder().Count(owner, WM_DESTROYCLIPBOARD), 1);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    // The fake is a local, so it must be unregistered before it goes out of scope.
    platform::desktop::SetDesktopClipboard(nullptr);
}

TEST(GlobalMemory, LocksCountAndBadHandlesAreRefused)
{
    HGLOBAL moveable = GlobalAlloc(GHND, 16);
    ASSERT_NE(moveable, nullptr);
    EXPECT_EQ(GlobalSize(moveable), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(moveable));
    EXPECT_EQ(bytes[15], 0);   // zero-filled
    EXPECT_EQ(GlobalLock(moveable), bytes);
    // Two locks are held: the first unlock leaves one and returns TRUE, the second reaches zero
    // and returns FALSE with NO_ERROR.
    EXPECT_TRUE(GlobalUnlock(moveable));
    EXPECT_FALSE(GlobalUnlock(moveable));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(GlobalFree(moveable), nullptr);
    EXPECT_EQ(GlobalLock(moveable), nullptr);   // freed
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(moveable), moveable);

    HGLOBAL fixed = GlobalAlloc(GPTR, 4);
    EXPECT_EQ(GlobalLock(fixed), static_cast<void*>(fixed));   // a fixed block's handle is its address
    EXPECT_EQ(GlobalHandle(fixed), fixed);
    GlobalFree(fixed);
}

} // namespace
