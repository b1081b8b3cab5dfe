/*
 * Drives a list box control through its window messages and through simulated mouse and keyboard
 * input, then checks its items, selection, scrolling and what it reports to its parent. The
 * helpers at the top wrap the message calls: MakeList builds and fills a list, Items and ItemText
 * read it back, and ItemPoint turns an item index into a screen point for the mouse. Notifications
 * pile up in the fixture, so a test clears them before the action whose reports it wants to see.
 * Time comes from a test clock that is moved on by hand, which decides between double clicks,
 * quick typing and pauses.
 */
#include "ControlTests.h"

using namespace user_test;

namespace {

using ListBox = ControlTest;

// The index must exist: for a bad one LB_GETTEXT answers LB_ERR, and -1 as a size is far too large
// for the resize.
std::string ItemText(HWND list, int index)
{
    // LB_GETTEXT also writes a terminating zero, so "Tape" needs 5 bytes; the resize by the copied
    // length then brings the string back to 4.
    std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                                 reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::vector<std::string> Items(HWND list)
{
    std::vector<std::string> items;
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
        items.push_back(ItemText(list, i));
    return items;
}

LRESULT Send(HWND list, UINT message, WPARAM wParam, const char* text)
{
    return SendMessageA(list, message, wParam, reinterpret_cast<LPARAM>(text));
}

// LB_GETITEMRECT answers in client coordinates, while the mouse helpers take screen ones. The item
// has to be scrolled into view for a click at this point to land on it.
POINT ItemPoint(HWND list, int index)
{
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return platform::ui::ClientToScreenPoint(list, POINT{rect.left + 10, (rect.top + rect.bottom) / 2});
}

HWND MakeList(ListBox& test, DWORD style, std::initializer_list<const char*> items)
{
    HWND list = test.MakeControl("ListBox", WS_BORDER | style, RECT{10, 10, 160, 80});
    for (const char* item : items)
        Send(list, LB_ADDSTRING, 0, item);
    return list;
}

TEST_F(ListBox, ItemsSortFindAndKeepTheirData)
{
    HWND list = MakeList(*this, LBS_SORT, {"delta", "Alpha", "charlie", "bravo"});
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    EXPECT_EQ(Send(list, LB_INSERTSTRING, 1, "zulu"), 1);   // inserting never sorts
    // An index of -1 appends: five items are there by now, so echo gets index 5.
    EXPECT_EQ(Send(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "echo"), 5);
    EXPECT_EQ(Send(list, LB_INSERTSTRING, 9, "bad"), LB_ERR);
    // Removes zulu again, which leaves Alpha, bravo, charlie, delta, echo at 0 to 4. The searches
    // below count on these positions.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 5);   // answers the count left
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 7, 0), LB_ERR);

    // m_nStart is the item before the first one looked at, so -1 searches from the top.
    struct CFind {
        UINT m_nMessage;
        int m_nStart;
        const char* m_pszText;
        LRESULT m_nFound;
    };
    // "ch" from 2 looks at 3, 4, 0, 1 and at last 2, where charlie is; "alpha" from 3 looks at 4
    // and then finds 0.
    const CFind finds[] = {
        {LB_FINDSTRING, -1, "CH", 2},          // a prefix, any case
        {LB_FINDSTRING, 2, "ch", 2},           // after the start, wrapping round to it
        {LB_FINDSTRING, -1, "x", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, "DELTA", 3},  // the whole text, any case
        {LB_FINDSTRINGEXACT, -1, "del", LB_ERR},
        {LB_FINDSTRINGEXACT, 3, "alpha", 0},
    };
    for (const CFind& find : finds)
        EXPECT_EQ(Send(list, find.m_nMessage, static_cast<WPARAM>(find.m_nStart), find.m_pszText), find.m_nFound)
            << find.m_pszText << " from " << find.m_nStart;

    EXPECT_EQ(Send(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), "br"), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 1, 0x1234), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 0x1234);
    Send(list, LB_INSERTSTRING, 0, "first");   // marks and data move with their items
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0x1234);
    // Clearing the selection with -1 answers LB_ERR even though it works, so the next line asks
    // for the selection itself.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 17, 0), LB_ERR);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Notifications().empty());   // nothing the program does is reported
}

TEST_F(ListBox, MouseSelectsAndNotifiesOnlyWithLbsNotify)
{
    HWND list = MakeList(*this, LBS_NOTIFY, {"one", "two", "three", "four"});
    // The second list gets the id 101, so that its notifications can be asked for apart from those
    // of the first.
    HWND quiet = MakeControl("ListBox", WS_BORDER, RECT{200, 10, 300, 80}, "", 101);
    Send(quiet, LB_ADDSTRING, 0, "only");
    ClearNotifications();
    platform::ui::Click(ItemPoint(list, 1));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Notifications(), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    ClearNotifications();
    // Moves past the double-click time; otherwise this click and the one before it, at the same
    // point, would count as a double click.
    platform::ui::AdvanceClock(GetDoubleClickTime() + 1);
    platform::ui::Click(ItemPoint(list, 1));   // no change, no report
    platform::ui::AdvanceClock(GetDoubleClickTime() + 1);
    platform::ui::DoubleClick(ItemPoint(list, 2));
    // The first press moves the selection from 1 to 2 and the second makes the double click. The
    // earlier click on item 1 adds nothing, as it was selected already.
    EXPECT_EQ(Notifications(), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    // A drag moves the selection along.
    platform::ui::Drag(ItemPoint(list, 0), ItemPoint(list, 3));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(GetCapture(), nullptr);

    ClearNotifications();
    platform::ui::Click(ItemPoint(quiet, 0));
    EXPECT_EQ(SendMessageA(quiet, LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(Notifications(101).empty());
    // The one report left is from the first list, which loses the focus to the quiet one.
    EXPECT_EQ(Notifications(), (std::vector<int>{LBN_KILLFOCUS}));
}

TEST_F(ListBox, KeysMoveTheSelectionAndTypingFindsItems)
{
    HWND list = MakeList(*this, LBS_NOTIFY, {"Default", "Live", "Mastering", "Mix", "Monitor", "Phono", "Quiet",
                                              "Rehearsal", "Studio", "Tape"});
    SetFocus(list);
    // A step with m_nKey 0 types m_chTyped instead. An m_nSelected of -2 marks the page step,
    // whose exact target depends on the item height.
    struct CStep {
        BYTE m_nKey;
        char m_chTyped;
        int m_nSelected;
    };
    // The first Down starts with nothing selected and lands on 0. Repeated m goes through
    // Mastering, Mix and Monitor at 2, 3 and 4, then wraps to 2, rather than searching for "mm".
    const CStep steps[] = {
        {VK_DOWN, 0, 0}, {VK_DOWN, 0, 1}, {VK_END, 0, 9}, {VK_UP, 0, 8}, {VK_HOME, 0, 0}, {VK_NEXT, 0, -2},
        {0, 'm', 2}, {0, 'm', 3}, {0, 'm', 4}, {0, 'm', 2},   // the same letter steps through its items
    };
    for (const CStep& step : steps) {
        if (step.m_nKey)
            platform::ui::PressKey(step.m_nKey);
        else
            platform::ui::Type(std::string(1, step.m_chTyped));
        platform::ui::RunUntilIdle();
        if (step.m_nSelected == -2) {   // a page: at least one item on, the focused one in view
            const int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
            EXPECT_GT(selected, 1);
            EXPECT_LE(SendMessageA(list, LB_GETTOPINDEX, 0, 0), selected);
            continue;
        }
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), step.m_nSelected);
    }
    // Letters typed quickly make a prefix; after a pause a new one starts.
    platform::ui::AdvanceClock(1500);
    // "mo" passes over Mastering and Mix. The pause before it keeps the letters typed in the loop
    // out of the prefix.
    platform::ui::Type("mo");
    EXPECT_EQ(ItemText(list, static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0))), "Monitor");
    // Without this pause the t would make "mot", which no item starts with.
    platform::ui::AdvanceClock(1500);
    platform::ui::Type("t");
    EXPECT_EQ(ItemText(list, static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0))), "Tape");
    // The selected item is always scrolled into view.
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&rect));
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_GE(rect.top, 0);
    EXPECT_LE(rect.bottom, client.bottom);
    // A top index above 0 shows that the list really had to scroll to bring item 9 into view.
    EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBox, ScrollMessagesAndTheWheelMoveTheTopItem)
{
    HWND list = MakeList(*this, WS_VSCROLL, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    RECT client{};
    GetClientRect(list, &client);
    // The division drops a partly visible last item, so page counts whole items. The two asserts
    // make sure that the twelve items need scrolling.
    const int page = client.bottom / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 12);
    struct CStep {
        UINT m_nMessage;
        WPARAM m_wParam;
        int m_nTop;
    };
    // Steps build on each other. With a page of 4 the top goes 0, 1, then 1 + 3 = 4, since a page
    // step keeps one item in sight, and the bottom is 12 - 4 = 8. One wheel notch is three items,
    // 3 to 6. The page and wheel steps expect no stop at the end, which holds for pages up to 6.
    const CStep steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 1 + page - 1},
        {WM_VSCROLL, SB_BOTTOM, 12 - page},   // the last page stays full
        {WM_VSCROLL, SB_LINEDOWN, 12 - page},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 3},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 6},
    };
    for (const CStep& step : steps) {
        SendMessageA(list, step.m_nMessage, step.m_wParam, 0);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), step.m_nTop) << step.m_wParam;
        // The scroll bar follows: its range is the items, its page what fits.
        SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
        // nMax is the last index, 11 for twelve items, not their count.
        EXPECT_EQ(info.nMax, 11);
        EXPECT_EQ(static_cast<int>(info.nPage), page);
        EXPECT_EQ(info.nPos, step.m_nTop);
    }
    // Once everything fits the bar goes, and comes back when it does not.
    while (SendMessageA(list, LB_GETCOUNT, 0, 0) > 2)
        SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    for (const char* item : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        Send(list, LB_ADDSTRING, 0, item);
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBox, OwnerDrawnVariableItemsAreMeasuredAndDrawnByTheOwner)
{
    std::vector<UINT> measured;
    std::vector<std::pair<UINT, UINT>> drawn;   // item, state
    On(Parent(), WM_MEASUREITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(measure->CtlType, static_cast<UINT>(ODT_LISTBOX));
        measured.push_back(measure->itemID);
        // The values 0, 1 and 2 give heights of 10, 15 and 20, so item 2 starts at 10 + 15 = 25.
        measure->itemHeight = 10 + 5 * static_cast<UINT>(measure->itemData);
        return TRUE;
    });
    On(Parent(), WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Other state bits, such as the focus, are masked out so that they can't upset the
        // comparison below.
        drawn.push_back({draw->itemID, draw->itemState & ODS_SELECTED});
        return TRUE;
    });
    HWND list = MakeControl("ListBox", WS_BORDER | LBS_OWNERDRAWVARIABLE, RECT{10, 10, 160, 110});
    for (LPARAM value : {0, 1, 2})
        SendMessageA(list, LB_ADDSTRING, 0, value);
    // Variable items are measured while they are being added, before any painting.
    EXPECT_EQ(measured, (std::vector<UINT>{0, 1, 2}));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 2, 0), 20);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 1);   // without strings the value is the item
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.top, 25);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Forgets the painting done so far; the invalidated list then draws its three items once, in
    // order.
    drawn.clear();
    InvalidateRect(list, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(drawn, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {1, ODS_SELECTED}, {2, 0}}));
}

} // namespace
