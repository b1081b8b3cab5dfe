/*
 * Drives a real list view in list mode through its ANSI messages and simulated input, and checks
 * what it returns, what it tells its parent and which pixels it draws. The fixture builds the
 * window and wraps the message calls; results come back through item queries or the notifications
 * recorded by the base fixture. Tests that check notification codes clear the record first, since
 * earlier steps add to it. An answer installed for a notification stays in force for the steps
 * after it.
 */
#include "ComctlTest.h"

#include <set>
#include <string>

using namespace comctl_test;

namespace {

struct ListView : ControlTest {
    HWND MakeList(DWORD style, RECT rect = RECT{10, 10, 210, 110})
    {
        return MakeControl(WC_LISTVIEW, LVS_LIST | WS_TABSTOP | style, rect);
    }
    // Returns the index the control reports, which in a sorted list can differ from the one asked
    // for; a failed insertion gives -1. The cast is there for the non-const field: inserting just
    // reads the text.
    static int Add(HWND list, int at, const char* text, LPARAM data = 0)
    {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<char*>(text);
        item.lParam = data;
        return static_cast<int>(SendMessageA(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    }
    static std::string TextOf(HWND list, int index)
    {
        char text[64] = {};
        LVITEMA item{};
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(list, LVM_GETITEMTEXT, index, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static std::vector<int> Selected(HWND list)
    {
        std::vector<int> out;
        // The search starts after the index passed in, so -1 lets item 0 be found, and the -1
        // returned when nothing is left ends the loop. With 1 and 3 selected, i runs -1, 1, 3, -1.
        for (int i = -1; (i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
            out.push_back(i);
        return out;
    }
    static POINT CentreOf(HWND list, int index)
    {
        RECT rect{};
        // The message reads left as the code of the wanted part before it overwrites the
        // rectangle, so it must be set first. The result is in client coordinates.
        rect.left = LVIR_LABEL;
        SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    std::vector<UINT> Codes(std::set<UINT> wanted)
    {
        std::vector<UINT> out;
        for (const CHeard& heard : Heard(WM_NOTIFY)) {
            if (wanted.count(heard.m_nCode))
                out.push_back(heard.m_nCode);
        }
        return out;
    }
};

// Compares instead of subtracting: an LPARAM can be wider than the int returned, so a difference
// could lose its sign. Data 3 against 1 gives -1, which puts 3 first.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

TEST_F(ListView, SortedStylesPlaceItemsByTextWhereverTheyAreInserted)
{
    // Sorting ignores case; by byte values Charlie would come before bravo. Ascending, delta lands
    // at 0, Alpha goes before it at 0, Charlie between them at 1, and bravo after Alpha at 1,
    // hence 0, 0, 1, 1.
    struct {
        DWORD style;
        std::vector<std::string> order;
        std::vector<int> places;   // where each insertion landed
    } const cases[] = {
        {LVS_SORTASCENDING, {"Alpha", "bravo", "Charlie", "delta"}, {0, 0, 1, 1}},
        {LVS_SORTDESCENDING, {"delta", "Charlie", "bravo", "Alpha"}, {0, 1, 1, 2}},
        {0, {"bravo", "Alpha", "Charlie", "delta"}, {0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        HWND list = MakeList(c.style);
        std::vector<int> places;
        places.push_back(Add(list, 0, "delta"));
        places.push_back(Add(list, 0, "Alpha"));
        places.push_back(Add(list, 0, "Charlie"));
        places.push_back(Add(list, 0, "bravo"));
        std::vector<std::string> order;
        for (int i = 0; i < 4; ++i)
            order.push_back(TextOf(list, i));
        if (c.style == 0) {
            // Unsorted: each went where it was asked (0, 0, 0, then 0 again).
            EXPECT_EQ(order, (std::vector<std::string>{"bravo", "Charlie", "Alpha", "delta"}));
        } else {
            EXPECT_EQ(order, c.order) << c.style;
            EXPECT_EQ(places, c.places) << c.style;
        }
        DestroyWindow(list);
    }
    HWND list = MakeList(0);
    // Index 99 lies past the end, so the item is appended. Insertion order is 3, 1, 2, and the
    // data given here is what the sort callback receives, not the text or index.
    for (LPARAM data : {3, 1, 2})
        Add(list, 99, ("item " + std::to_string(data)).c_str(), data);
    EXPECT_TRUE(SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(ByDataDescending)));
    EXPECT_EQ(TextOf(list, 0), "item 3");
    EXPECT_EQ(TextOf(list, 2), "item 1");
}

TEST_F(ListView, SingleSelectionFollowsClicksAndTheParentMayRefuse)
{
    HWND list = MakeList(LVS_SINGLESEL);
    for (const char* text : {"one", "two", "three"})
        Add(list, 99, text);
    ClickAt(list, CentreOf(list, 1));
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 1);
    Clear();
    ClickAt(list, CentreOf(list, 2));
    EXPECT_EQ(Selected(list), (std::vector<int>{2}));
    // Item 1 lost selection and focus, item 2 gained both; then the click.
    const auto codes = Codes({LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK});
    EXPECT_EQ(codes.back(), NM_CLICK);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_ITEMCHANGED), 4);

    // A nonzero answer vetoes the change. NMHDR is the first member of NMLISTVIEW, which is what
    // makes the cast valid. Item 0 gaining selection is refused; item 2 losing it has no
    // LVIS_SELECTED in the new state and passes.
    Answer(LVN_ITEMCHANGING, [](const NMHDR& header) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        return (change.uNewState & LVIS_SELECTED) && change.iItem == 0 ? 1 : 0;
    });
    ClickAt(list, CentreOf(list, 0));
    EXPECT_EQ(Selected(list), (std::vector<int>{}));   // 2 let go, 0 was refused
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    EXPECT_FALSE(SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state)));
    EXPECT_TRUE(SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state)));
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(ListView, MultipleSelectionWithCtrlShiftAndKeys)
{
    HWND list = MakeList(0, RECT{10, 10, 310, 210});
    for (int i = 0; i < 6; ++i)
        Add(list, i, ("item " + std::to_string(i)).c_str());
    ClickAt(list, CentreOf(list, 1));
    platform::ui::KeyDown(VK_CONTROL);
    ClickAt(list, CentreOf(list, 3));
    platform::ui::KeyUp(VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
    platform::ui::KeyDown(VK_SHIFT);
    ClickAt(list, CentreOf(list, 5));   // from the mark (3) to 5
    platform::ui::KeyUp(VK_SHIFT);
    EXPECT_EQ(Selected(list), (std::vector<int>{3, 4, 5}));
    // Home without Shift selects item 0 alone and moves the mark there, so two Shift+Down presses
    // extend to 0, 1, 2 with the focus on 2.
    platform::ui::PressKey(VK_HOME);
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    platform::ui::KeyDown(VK_SHIFT);
    platform::ui::PressKey(VK_DOWN);
    platform::ui::PressKey(VK_DOWN);
    platform::ui::KeyUp(VK_SHIFT);
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 2);
    // Clicking beside every item clears the selection.
    ClickAt(list, POINT{295, 195});
    EXPECT_TRUE(Selected(list).empty());
    // The six labels share the prefix "item ", so it is the last character typed that decides; the
    // search has to gather the keys into one string.
    platform::ui::Type("item 4");
    EXPECT_EQ(Selected(list), (std::vector<int>{4}));
}

TEST_F(ListView, DeletingTellsTheParentOnceOrPerItemAsItAsks)
{
    HWND list = MakeList(0);
    for (const char* text : {"a", "b", "c"})
        Add(list, 99, text);
    Clear();
    EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 1, 0));
    // With two items left index 5 does not exist: the call fails and sends no notification, so one
    // code is expected for two calls.
    EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 5, 0));
    EXPECT_EQ(Codes({LVN_DELETEITEM, LVN_DELETEALLITEMS}), (std::vector<UINT>{LVN_DELETEITEM}));
    Clear();
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Codes({LVN_DELETEITEM, LVN_DELETEALLITEMS}),
              (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
    for (const char* text : {"a", "b"})
        Add(list, 99, text);
    // Answering 1 declines the notifications per item. The items are still removed, as the count
    // of 0 shows.
    Answer(LVN_DELETEALLITEMS, [](const NMHDR&) { return 1; });
    Clear();
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Codes({LVN_DELETEITEM, LVN_DELETEALLITEMS}), (std::vector<UINT>{LVN_DELETEALLITEMS}));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListView, PaintsItemsIntoTheGivenDcInTheColoursSetAndNothingElse)
{
    HWND list = MakeList(0);
    Add(list, 0, "Wave");
    Add(list, 1, "Line");
    // Background and text background are both set to KEY, so a pixel of the label is either that
    // or INK. SENTINEL differs from both and shows where nothing was drawn.
    constexpr COLORREF KEY = RGB(255, 0, 255);
    constexpr COLORREF INK = RGB(0, 0, 160);
    constexpr COLORREF SENTINEL = RGB(1, 2, 3);
    SendMessageA(list, LVM_SETBKCOLOR, 0, KEY);
    SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, KEY);
    SendMessageA(list, LVM_SETTEXTCOLOR, 0, INK);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)), KEY);

    RECT client{};
    GetClientRect(list, &client);
    HDC screen = GetDC(list);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP layer = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(list, screen);
    HGDIOBJ old = SelectObject(memory, layer);
    HBRUSH fill = CreateSolidBrush(SENTINEL);
    FillRect(memory, &client, fill);
    DeleteObject(fill);
    SendMessageA(list, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);

    RECT label{};
    label.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
    // Counting ink guards against an empty label, whose pixels would all be KEY and pass the loop.
    int inked = 0;
    for (int y = label.top; y < label.bottom; ++y) {
        for (int x = label.left; x < label.right; ++x) {
            const COLORREF pixel = GetPixel(memory, x, y);
            // Only the key and the text colour: no edge blended into the key.
            EXPECT_TRUE(pixel == KEY || pixel == INK) << x << "," << y << " " << std::hex << pixel;
            inked += pixel == INK;
        }
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(GetPixel(memory, client.right - 2, client.bottom - 2), SENTINEL);   // no background painted
    SelectObject(memory, old);
    DeleteObject(layer);
    DeleteDC(memory);

    // Scrolling ends in an ordinary repaint.
    platform::ui::RunUntilIdle();
    for (int i = 0; i < 40; ++i)
        Add(list, 99, "more");
    // Drains the repaints caused by the insertions, so that the update region found below comes
    // from the scroll.
    platform::ui::RunUntilIdle();
    SendMessageA(list, WM_HSCROLL, MAKEWPARAM(1 /* SB_LINERIGHT */, 0), 0);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(list, &update, FALSE));
}

TEST_F(ListView, ItsScrollBarAndKeysBringColumnsIntoView)
{
    HWND list = MakeList(0, RECT{10, 10, 150, 110});
    for (int i = 0; i < 40; ++i)
        Add(list, i, ("entry " + std::to_string(i)).c_str());
    const int perPage = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 0);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);
    // The window's scroll bar shows once the columns overflow; its right arrow.
    EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL, 0);
    RECT window{};
    GetWindowRect(list, &window);
    // The rectangle is in screen coordinates. Half an arrow's width and half the bar's height in
    // from the bottom right corner is the middle of the right arrow.
    const POINT arrow{window.right - GetSystemMetrics(SM_CXHSCROLL) / 2, window.bottom - GetSystemMetrics(SM_CYHSCROLL) / 2};
    platform::ui::MoveMouse(arrow);
    platform::ui::Click(arrow);
    const LRESULT rows = SendMessageA(list, LVM_GETTOPINDEX, 0, 0);
    EXPECT_GT(rows, 0);   // one column on
    SetFocus(list);   // the wheel turns the window with the focus
    platform::ui::Wheel(Screen(list, POINT{20, 20}), 120);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);
    platform::ui::PressKey(VK_END);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 39);
    const LRESULT top = SendMessageA(list, LVM_GETTOPINDEX, 0, 0);
    EXPECT_LE(top, 39);
    EXPECT_GT(top + perPage, 39);
    LVHITTESTINFO hit{CentreOf(list, 39), 0, -1, 0};
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 39);
    EXPECT_NE(hit.flags & LVHT_ONITEM, 0u);
}

} // namespace
