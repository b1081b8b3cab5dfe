/*
 * Tests the tooltip against a clock the tests advance by exact milliseconds: move the pointer,
 * relay the move to the tip, advance the clock, look whether the tip is visible. The fixture
 * registers three tools, two child windows and one rectangle of the parent, and sets the delays to
 * 400 initial, 2000 auto-pop and 100 reshow. The times in the tests follow from these three
 * numbers, so a change there has to be carried through them.
 */
#include "ComctlTest.h"

#include <cstdio>
#include <string>

using namespace comctl_test;

namespace {

struct ToolTip : ControlTest {
    void SetUp() override
    {
        // The base goes first: Parent() and MakeControl are used right below.
        ControlTest::SetUp();
        m_hFaderA = MakeControl(TextClass(), 0, RECT{20, 20, 60, 200}, 201);
        m_hFaderB = MakeControl(TextClass(), 0, RECT{80, 20, 120, 200}, 202);
        // A popup owned by the parent, not a child, so it is not clipped to the parent.
        // TTS_ALWAYSTIP lets it show even while its owner is inactive.
        m_hTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                 Parent(), nullptr, nullptr, nullptr);
        ASSERT_NE(m_hTip, nullptr);
        SendMessageA(m_hTip, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
        SendMessageA(m_hTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);
        SendMessageA(m_hTip, TTM_SETDELAYTIME, TTDT_RESHOW, 100);
        AddTool(m_hFaderA, "-10.0 dB");
        AddTool(m_hFaderB, "-3.5 dB");
        // A rectangle tool on the parent's own client area.
        TOOLINFOA info{};
        info.cbSize = sizeof(info);
        info.hwnd = Parent();
        info.uId = 1;
        // In the parent's client coordinates, since TTF_IDISHWND is not set. It starts at x 200,
        // clear of the faders, which end at 120.
        info.rect = RECT{200, 20, 380, 200};
        info.lpszText = const_cast<char*>("Master");
        EXPECT_TRUE(SendMessageA(m_hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    }
    // With TTF_IDISHWND the tool is a whole window and uId carries its handle. The pair of hwnd
    // and uId names the tool from then on, so later messages must repeat both.
    void AddTool(HWND window, const char* text)
    {
        TOOLINFOA info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND;
        info.hwnd = Parent();
        info.uId = reinterpret_cast<UINT_PTR>(window);
        info.lpszText = const_cast<char*>(text);
        EXPECT_TRUE(SendMessageA(m_hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    }
    // The pointer onto a window, with the move relayed as a page's
    // PreTranslateMessage relays it.
    void Hover(HWND window, POINT client, UINT message = WM_MOUSEMOVE)
    {
        // The real pointer moves before the relay, so that the tip finds the pointer over the tool
        // it is told about. Another message, such as a button press, is relayed with the same
        // position.
        platform::ui::MoveMouse(Screen(window, client));
        platform::ui::RunUntilIdle();
        // lParam holds the client position, the last member the same point on the screen; the two
        // must agree.
        MSG relayed{window, message, 0, MAKELPARAM(client.x, client.y), GetTickCount(), Screen(window, client)};
        SendMessageA(m_hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    // A nonzero id names a rectangle tool and the window is then ignored, as in Text(nullptr, 1).
    // With id 0 the window's handle serves as the id. If nothing is written to the buffer the
    // result is an empty string.
    std::string Text(HWND window, UINT_PTR id = 0)
    {
        char text[80] = {};
        TOOLINFOA info{};
        info.cbSize = sizeof(info);
        info.hwnd = Parent();
        info.uId = id ? id : reinterpret_cast<UINT_PTR>(window);
        info.lpszText = text;
        SendMessageA(m_hTip, TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&info));
        return text;
    }
    bool Shown() const { return IsWindowVisible(m_hTip) != FALSE; }

    HWND m_hFaderA = nullptr;
    HWND m_hFaderB = nullptr;
    HWND m_hTip = nullptr;
};

TEST_F(ToolTip, ShowsAfterTheInitialDelayPopsAfterTheAutoPopDelay)
{
    EXPECT_EQ(SendMessageA(m_hTip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
    EXPECT_EQ(SendMessageA(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 3);
    Hover(m_hFaderA, POINT{10, 50});
    // One millisecond short of the 400 and then the last one: this pins the delay exactly. The
    // 1999 and 1 below do the same for the 2000 of auto-pop, counted from the moment the tip
    // appeared.
    platform::ui::AdvanceClock(399);
    EXPECT_FALSE(Shown());
    platform::ui::AdvanceClock(1);
    EXPECT_TRUE(Shown());
    // Below the pointer, not over it.
    RECT tip{};
    GetWindowRect(m_hTip, &tip);
    EXPECT_GT(tip.top, Screen(m_hFaderA, POINT{10, 50}).y);
    platform::ui::AdvanceClock(1999);
    EXPECT_TRUE(Shown());
    platform::ui::AdvanceClock(1);
    EXPECT_FALSE(Shown());
    // Popped: moving within the same tool does not bring it back ...
    Hover(m_hFaderA, POINT{12, 60});
    // Far longer than the initial delay, so the tip stays away because of the pop and not for lack
    // of time.
    platform::ui::AdvanceClock(1000);
    EXPECT_FALSE(Shown());
    // ... another tool after the initial delay does.
    Hover(m_hFaderB, POINT{10, 50});
    platform::ui::AdvanceClock(400);
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTip, MovingToTheNextToolWhileShownWaitsOnlyTheReshowDelay)
{
    Hover(m_hFaderA, POINT{10, 50});
    platform::ui::AdvanceClock(400);
    ASSERT_TRUE(Shown());
    Hover(Parent(), POINT{250, 100});   // the rectangle tool
    // Changing tools hides the tip at once; the new one appears after 100 and not after 400.
    EXPECT_FALSE(Shown());
    platform::ui::AdvanceClock(100);
    EXPECT_TRUE(Shown());
    TOOLINFOA current{};
    current.cbSize = sizeof(current);
    EXPECT_TRUE(SendMessageA(m_hTip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, 1u);
    // A press hides it; leaving every tool (no more relays) is noticed too.
    Hover(Parent(), POINT{250, 100}, WM_LBUTTONDOWN);
    EXPECT_FALSE(Shown());
    // The press ended the shown state, so this hover is given the full initial delay again.
    Hover(m_hFaderB, POINT{10, 50});
    platform::ui::AdvanceClock(400);
    ASSERT_TRUE(Shown());
    // Outside the three tools: right of the faders, left of the rectangle and below them all.
    // Nothing is relayed here, so the tip has to notice by itself, within 100 ms, that the pointer
    // has gone.
    platform::ui::MoveMouse(Screen(Parent(), POINT{150, 250}));
    platform::ui::AdvanceClock(100);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTip, GetTextAnswersTheCurrentTextAndUpdatesReachTheShownTip)
{
    EXPECT_EQ(Text(m_hFaderA), "-10.0 dB");
    EXPECT_EQ(Text(nullptr, 1), "Master");
    Hover(m_hFaderA, POINT{10, 50});
    platform::ui::AdvanceClock(400);
    RECT before{};
    GetWindowRect(m_hTip, &before);
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    info.hwnd = Parent();
    // The same hwnd and uId pair as in AddTool; without it the update would not find the tool.
    info.uId = reinterpret_cast<UINT_PTR>(m_hFaderA);
    info.lpszText = const_cast<char*>("-100.0 dB (muted)");
    SendMessageA(m_hTip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(Text(m_hFaderA), "-100.0 dB (muted)");
    RECT after{};
    GetWindowRect(m_hTip, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);   // refitted to the longer text

    // A short buffer gets as much as fits.
    char small[6] = {};
    info.lpszText = small;
    // wParam is the buffer size with the terminator: six bytes take five characters, "-100.".
    SendMessageA(m_hTip, TTM_GETTEXT, sizeof(small), reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(small, "-100.");

    // Colours: the tip is painted in the background asked for.
    SendMessageA(m_hTip, TTM_SETTIPBKCOLOR, RGB(20, 40, 60), 0);
    SendMessageA(m_hTip, TTM_SETTIPTEXTCOLOR, RGB(250, 182, 107), 0);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(m_hTip, TTM_GETTIPTEXTCOLOR, 0, 0)), RGB(250, 182, 107));
    // Lets the repaint in the new colours happen before the pixel is read from the screen.
    platform::ui::RunUntilIdle();
    EXPECT_EQ(platform::ui::PixelAt(POINT{after.left + 2, after.top + 2}), RGB(20, 40, 60));
}

TEST_F(ToolTip, DeactivatedItShowsNothingAndRemovedToolsAreGone)
{
    SendMessageA(m_hTip, TTM_ACTIVATE, FALSE, 0);
    Hover(m_hFaderA, POINT{10, 50});
    // More than twice the initial delay, so a tip that was merely late would have shown.
    platform::ui::AdvanceClock(1000);
    EXPECT_FALSE(Shown());
    SendMessageA(m_hTip, TTM_ACTIVATE, TRUE, 0);
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    info.hwnd = Parent();
    info.uId = reinterpret_cast<UINT_PTR>(m_hFaderA);
    SendMessageA(m_hTip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    // Three tools less the deleted one. The hover after it shows that the window no longer counts
    // as a tool although it still exists.
    EXPECT_EQ(SendMessageA(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 2);
    Hover(m_hFaderA, POINT{10, 50});
    platform::ui::AdvanceClock(1000);
    EXPECT_FALSE(Shown());
    // A subclassed tool relays for itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.lpszText = const_cast<char*>("by itself");
    SendMessageA(m_hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    // The pointer is moved directly and not through Hover, which would relay by hand and hide
    // whether TTF_SUBCLASS works.
    platform::ui::MoveMouse(Screen(m_hFaderA, POINT{10, 40}));
    platform::ui::AdvanceClock(400);
    EXPECT_TRUE(Shown());
}

// Answers the tip's request for text by writing into the notification's own buffer, so no string
// has to outlive the call. snprintf cuts to szText's size and terminates. The number is the tool's
// lParam, which shows that it arrives with the request.
LRESULT CALLBACK AskingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        std::snprintf(info->szText, sizeof(info->szText), "asked %ld", static_cast<long>(info->lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ToolTip, ACallbackToolAsksItsOwnerEachTime)
{
    WNDCLASSA info{};
    info.lpfnWndProc = AskingParentProc;
    info.lpszClassName = "ToolTipAskingOwner";
    RegisterClassA(&info);
    HWND owner = CreateWindowExA(0, "ToolTipAskingOwner", "", WS_CHILD | WS_VISIBLE, 140, 20, 40, 40, Parent(),
                                 nullptr, nullptr, nullptr);
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    // The request goes to the tool's hwnd. The owner is therefore both the tool and the window
    // asked, and the fixture's parent is not involved.
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    // A marker value, not a pointer to text: it makes the tip ask whenever it needs the text.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    tool.lParam = 7;
    ASSERT_TRUE(SendMessageA(m_hTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    char text[80] = {};
    // From here lpszText is the buffer that receives the answer; the registered tool keeps its
    // callback marker. The 7 in lParam comes back as "asked 7".
    tool.lpszText = text;
    SendMessageA(m_hTip, TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "asked 7");
    Hover(owner, POINT{10, 10});
    platform::ui::AdvanceClock(400);
    EXPECT_TRUE(Shown());
}

} // namespace
