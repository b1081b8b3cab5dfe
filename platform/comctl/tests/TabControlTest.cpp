/*
 * Tests tabs on two levels: the layout function alone, fed with made-up widths, and live controls
 * driven by messages, clicks and keys. The window tests get a four-tab control from the fixture,
 * act on it, then compare its selection and rectangles with the selection notifications the parent
 * recorded. Those records pile up, so a test clears them before a step whose notifications it
 * wants to see alone. The answer registered for TCN_SELCHANGING decides whether a user's change
 * goes through.
 */
#include "ComctlTest.h"

#include "CTabLayout.h"

#include <string>

using namespace comctl_test;
using platform::comctl::CTabLayoutInput;
using platform::comctl::LayOutTabs;

namespace {

using TabControl = ControlTest;

// IntersectRect reports FALSE for an empty intersection, so tabs that merely share an edge, one
// ending at x 60 where the next begins, do not overlap.
bool Overlap(const RECT& a, const RECT& b)
{
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

TEST(TabLayout, OneRowScrollsAndRowsKeepTheSelectedNextToThePage)
{
    CTabLayoutInput single;
    // Five tabs of 60 need 300 and the client has 200, so the row overflows. The arrows take 30,
    // which leaves at most 170: tabs 2 to 4 would need 180, tabs 3 and 4 need 120. Hence 3 is the
    // last first tab worth scrolling to.
    single.m_anWidths = {60, 60, 60, 60, 60};
    single.m_nClientWidth = 200;
    single.m_nTabHeight = 20;
    single.m_nScrollRoom = 30;
    auto row = LayOutTabs(single);
    EXPECT_TRUE(row.m_bOverflow);
    EXPECT_EQ(row.m_nRows, 1);
    // From the last useful first tab the rest fits beside the arrows.
    EXPECT_EQ(row.m_nLastFirstVisible, 3);
    single.m_nFirstVisible = 9;   // clamped
    row = LayOutTabs(single);
    EXPECT_EQ(row.m_arcTabs[3].left, platform::comctl::TAB_ROW_LEFT);
    // The + 1 allows touching edges: tab 2 may end exactly where tab 3 starts.
    EXPECT_LT(row.m_arcTabs[2].right, row.m_arcTabs[3].left + 1);

    // The copy keeps the out-of-range first visible tab, so the checks on the rows also show that
    // it does no harm there. Three tabs of 60 fit into 200 and four do not, which makes two rows.
    CTabLayoutInput rows = single;
    rows.m_bMultiLine = true;
    rows.m_nSelected = 1;
    const auto lines = LayOutTabs(rows);
    ASSERT_EQ(lines.m_nRows, 2);
    EXPECT_FALSE(lines.m_bOverflow);
    for (size_t i = 0; i < lines.m_arcTabs.size(); ++i) {
        EXPECT_LE(lines.m_arcTabs[i].right, rows.m_nClientWidth);
        for (size_t j = i + 1; j < lines.m_arcTabs.size(); ++j)
            EXPECT_FALSE(Overlap(lines.m_arcTabs[i], lines.m_arcTabs[j])) << i << " " << j;
    }
    // The selected tab's row is the one next to the page.
    EXPECT_EQ(lines.m_arcTabs[1].bottom, lines.m_nRowsBottom);
    EXPECT_LT(lines.m_arcTabs[4].bottom, lines.m_nRowsBottom);
}

struct TabsFixture : TabControl {
    // Tests rely on the order of the names: index 0 is Mixer, 1 Surround, 2 Settings, 3 About.
    // Nothing is selected by hand, yet the click test finds tab 0 selected.
    HWND MakeTabs(DWORD style, RECT rect = RECT{10, 10, 390, 200})
    {
        HWND tabs = MakeControl(WC_TABCONTROL, style | WS_TABSTOP, rect);
        for (const char* name : {"Mixer", "Surround", "Settings", "About"}) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(name);
            // The current count as the index appends the tab, which keeps the order of the list.
            SendMessageA(tabs, TCM_INSERTITEM, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
        }
        platform::ui::RunUntilIdle();
        return tabs;
    }
    // The result is in the client coordinates of the tab control, as ClickAt and TCM_HITTEST take
    // them. It goes stale once the row scrolls or the tabs change.
    POINT CentreOfTab(HWND tabs, int index)
    {
        RECT rect{};
        SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Picks the two selection codes out of the recorded WM_NOTIFY messages and keeps their order,
    // so that other notifications, such as those for clicks or focus, do not disturb the
    // comparisons. It does not clear the record.
    std::vector<UINT> TabCodes()
    {
        std::vector<UINT> codes;
        for (const CHeard& heard : Heard(WM_NOTIFY)) {
            if (heard.m_nCode == TCN_SELCHANGING || heard.m_nCode == TCN_SELCHANGE)
                codes.push_back(heard.m_nCode);
        }
        return codes;
    }
};

TEST_F(TabsFixture, AClickChangesTheTabUnlessTheParentRefuses)
{
    HWND tabs = MakeTabs(0);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
    const POINT third = CentreOfTab(tabs, 2);
    POINT seenAt{};
    bool refuse = true;
    // The handler holds refuse and seenAt by reference: flipping refuse further down changes the
    // answer without registering a new one.
    Answer(TCN_SELCHANGING, [&](const NMHDR& header) {
        EXPECT_EQ(header.hwndFrom, tabs);
        EXPECT_EQ(header.idFrom, 100u);
        // The message position is the click's, so a handler can hit-test it.
        const DWORD position = GetMessagePos();
        // GetMessagePos packs screen coordinates. The GET_X_LPARAM pair keeps their sign, which
        // LOWORD would lose on a monitor left of or above the primary one.
        seenAt = POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
        ScreenToClient(tabs, &seenAt);
        TCHITTESTINFO hit{seenAt, 0};
        EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
        EXPECT_NE(hit.flags & (TCHT_ONITEMICON | TCHT_ONITEMLABEL), 0u);
        return refuse ? 1 : 0;
    });
    ClickAt(tabs, third);
    EXPECT_EQ(seenAt.x, third.x);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
    // A refused change stops after the question: TCN_SELCHANGE is not sent and tab 0 stays
    // selected.
    EXPECT_EQ(TabCodes(), (std::vector<UINT>{TCN_SELCHANGING}));

    refuse = false;
    // Without this the refused attempt's TCN_SELCHANGING would still lead the list compared below.
    Clear();
    ClickAt(tabs, third);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TabCodes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(GetFocus(), tabs);

    // Beside the tabs nothing changes and nobody is asked.
    Clear();
    ClickAt(tabs, POINT{370, 12});
    EXPECT_TRUE(TabCodes().empty());
}

TEST_F(TabsFixture, CtrlTabCyclesAndIsRefusableToo)
{
    HWND tabs = MakeTabs(0);
    SetFocus(tabs);
    // The modifiers go down before Tab and come up after it, because the control can tell Ctrl+Tab
    // from a plain Tab only while they are held.
    auto ctrlTab = [](bool shift) {
        platform::ui::KeyDown(VK_CONTROL);
        if (shift)
            platform::ui::KeyDown(VK_SHIFT);
        platform::ui::PressKey(VK_TAB);
        if (shift)
            platform::ui::KeyUp(VK_SHIFT);
        platform::ui::KeyUp(VK_CONTROL);
    };
    ctrlTab(false);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    // From tab 1 the first step back reaches 0 and the second wraps to 3, the last of four.
    ctrlTab(true);
    ctrlTab(true);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 3);   // wrapped round
    Answer(TCN_SELCHANGING, [](const NMHDR&) { return 1; });
    Clear();
    ctrlTab(false);
    // The arrow key takes the same refusable way as Ctrl+Tab: two keys, two questions, no change.
    platform::ui::PressKey(VK_LEFT);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(TabCodes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING}));
}

TEST_F(TabsFixture, SetCurSelTellsNobodyAndOwnNotificationsReachTheParent)
{
    HWND tabs = MakeTabs(0);
    // TCM_SETCURSEL answers the previously selected index, here 0. For an index that does not
    // exist it answers -1 and leaves the selection at 3.
    EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 3, 0), 0);
    EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(TabCodes().empty());
    // An owner that notifies the control's own window is heard by the parent.
    Answer(TCN_SELCHANGING, [](const NMHDR&) { return 1; });
    // The message goes to the control itself, not to its parent. The 1 that comes back is the
    // parent's answer, so the control has to pass on both the notification and the result.
    NMHDR header{tabs, 100, TCN_SELCHANGING};
    EXPECT_EQ(SendMessageA(tabs, WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&header)), 1);
    EXPECT_EQ(TabCodes(), (std::vector<UINT>{TCN_SELCHANGING}));
}

TEST_F(TabsFixture, AnOverflowingRowGetsScrollArrowsRowsDoNot)
{
    HWND roomy = MakeTabs(0);
    EXPECT_EQ(FindWindowExA(roomy, nullptr, UPDOWN_CLASS, nullptr), nullptr);

    // 150 pixels wide against 380 above, with the same four tabs.
    HWND narrow = MakeTabs(0, RECT{10, 210, 160, 290});
    HWND arrows = FindWindowExA(narrow, nullptr, UPDOWN_CLASS, nullptr);
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(IsWindowVisible(arrows));
    EXPECT_EQ(SendMessageA(narrow, TCM_GETROWCOUNT, 0, 0), 1);
    RECT before{};
    SendMessageA(narrow, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&before));
    RECT arrowsRect{};
    GetClientRect(arrows, &arrowsRect);
    // Three pixels in from the right edge is well inside the right-hand button of a horizontal
    // pair.
    ClickAt(arrows, POINT{arrowsRect.right - 3, arrowsRect.bottom / 2});   // the right arrow
    RECT after{};
    SendMessageA(narrow, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&after));
    EXPECT_LT(after.left, before.left);
    // Selecting a tab off to the right scrolls it into view.
    SendMessageA(narrow, TCM_SETCURSEL, 3, 0);
    SendMessageA(narrow, TCM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&after));
    RECT arrowsInTabs{};
    GetWindowRect(arrows, &arrowsInTabs);
    // A window rectangle is in screen coordinates and item rectangles are in the control's client
    // area. Mapping it as two points makes the edges comparable.
    MapWindowPoints(nullptr, narrow, reinterpret_cast<POINT*>(&arrowsInTabs), 2);
    EXPECT_LE(after.right, arrowsInTabs.left);

    HWND stacked = MakeTabs(TCS_MULTILINE, RECT{170, 210, 320, 290});
    EXPECT_GT(SendMessageA(stacked, TCM_GETROWCOUNT, 0, 0), 1);
    HWND none = FindWindowExA(stacked, nullptr, UPDOWN_CLASS, nullptr);
    // Both ways of having no arrows are accepted: no up-down window at all, or a hidden one.
    EXPECT_TRUE(!none || !IsWindowVisible(none));
}

TEST_F(TabsFixture, ItemsKeepTextStateAndDataAndThePageAreaRoundTrips)
{
    HWND tabs = MakeTabs(TCS_BUTTONS);
    TCITEMA set{};
    set.mask = TCIF_PARAM | TCIF_STATE | TCIF_IMAGE;
    set.lParam = 0x1234;
    set.iImage = 2;
    set.dwState = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    // Only bits in the mask may change. The pressed bit is set in dwState but missing here, so
    // reading both bits back yields just TCIS_HIGHLIGHTED.
    set.dwStateMask = TCIS_HIGHLIGHTED;
    EXPECT_TRUE(SendMessageA(tabs, TCM_SETITEM, 1, reinterpret_cast<LPARAM>(&set)));
    char text[5] = {};
    TCITEMA get{};
    get.mask = TCIF_TEXT | TCIF_PARAM | TCIF_STATE | TCIF_IMAGE;
    get.pszText = text;
    // Five bytes hold four characters and the terminator, so "Surround" comes back as "Surr".
    get.cchTextMax = sizeof(text);
    get.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    EXPECT_TRUE(SendMessageA(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&get)));
    EXPECT_STREQ(text, "Surr");   // cut to the buffer
    EXPECT_EQ(get.lParam, 0x1234);
    EXPECT_EQ(get.iImage, 2);
    EXPECT_EQ(get.dwState, static_cast<DWORD>(TCIS_HIGHLIGHTED));
    EXPECT_FALSE(SendMessageA(tabs, TCM_GETITEM, 9, reinterpret_cast<LPARAM>(&get)));

    SendMessageA(tabs, TCM_SETCURSEL, 2, 0);
    // Deleting a tab in front of the selected one shifts the index from 2 to 1 so that it still
    // means Settings. Deleting the selected tab itself leaves no selection; no neighbour takes
    // over.
    EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);   // the same tab, one place on
    EXPECT_TRUE(SendMessageA(tabs, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);

    TCHITTESTINFO nowhere{POINT{5, 150}, 0};
    EXPECT_EQ(SendMessageA(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&nowhere)), -1);
    EXPECT_EQ(nowhere.flags, static_cast<UINT>(TCHT_NOWHERE));

    HWND framed = MakeTabs(0, RECT{10, 210, 390, 290});
    // The control's own size: 390 - 10 by 290 - 210. FALSE turns this outer rectangle into the
    // page area below the tabs, TRUE goes the other way and must land on the same numbers.
    const RECT window{0, 0, 380, 80};
    RECT page = window;
    SendMessageA(framed, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    RECT tab{};
    SendMessageA(framed, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    EXPECT_GT(page.top, tab.bottom);
    SendMessageA(framed, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&page));
    EXPECT_TRUE(EqualRect(&page, &window) != FALSE);
}

} // namespace
