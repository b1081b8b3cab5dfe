/*
 * Drives combo boxes of the three styles with injected mouse and keyboard input, then compares the
 * selection, the text, the drop state and the exact notifications sent to the parent. MakeCombo
 * fills each one with the same five rates, so an index means the same rate throughout. Two
 * selections are kept apart: the combo's own choice, read with CB_GETCURSEL, and the highlight in
 * the separate ComboLBox window. Input is followed by RunUntilIdle where queued messages must be
 * handled before the state is read.
 */
#include "ControlTests.h"

#include <set>

using namespace user_test;

namespace {

using ComboBox = ControlTest;

const char* const RATES[] = {"32000 Hz", "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz"};

// The rectangle's height of 200 is the dropped height, not that of the closed field. The rates are
// already in ascending order, so CBS_SORT leaves their indexes as they are.
HWND MakeCombo(ComboBox& test, DWORD style = CBS_DROPDOWNLIST)
{
    HWND combo = test.MakeControl("ComboBox", style | WS_TABSTOP, RECT{10, 10, 160, 210});
    for (const char* rate : RATES)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rate));
    platform::ui::RunUntilIdle();
    return combo;
}

// Searches the top-level windows, hidden ones included, so it fits drop-down styles only; the list
// of a simple combo is a child of the combo. It takes the first match, so a test should have one
// such combo at a time.
HWND DroppedList()
{
    return FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr);
}

// The screen point of item `index` of the dropped list.
POINT ListItemPoint(int index)
{
    // The item rectangle comes back in the list's client coordinates, while mouse input is given
    // in screen coordinates. The point lies 10 pixels in from the left, halfway down the item.
    HWND list = DroppedList();
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return platform::ui::ClientToScreenPoint(list, POINT{rect.left + 10, (rect.top + rect.bottom) / 2});
}

int Selected(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
bool IsDropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

TEST_F(ComboBox, KeepsItsClosedHeightAndTheDroppedHeightApart)
{
    HWND combo = MakeCombo(*this);
    RECT window{};
    GetWindowRect(combo, &window);
    const int closed = window.bottom - window.top;
    EXPECT_GT(closed, 15);
    EXPECT_LT(closed, 30);
    RECT dropped{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The control was created from y 10 to y 210.
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    MoveWindow(combo, 10, 10, 150, 120, TRUE);   // a new height is a new dropped height
    GetWindowRect(combo, &window);
    EXPECT_EQ(window.bottom - window.top, closed);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
}

TEST_F(ComboBox, MouseDropsChoosesAndCancels)
{
    HWND combo = MakeCombo(*this);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    ClearNotifications();
    platform::ui::ClickWindow(combo);
    ASSERT_TRUE(IsDropped(combo));
    ASSERT_TRUE(IsWindowVisible(DroppedList()));
    EXPECT_EQ(GetFocus(), combo);
    // Pointing moves the highlight only; the choice is made by the click.
    platform::ui::MoveMouse(ListItemPoint(3));
    // The list already highlights item 3 while the combo still reports item 1.
    EXPECT_EQ(SendMessageA(DroppedList(), LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Selected(combo), 1);
    platform::ui::Click(ListItemPoint(3));
    EXPECT_FALSE(IsDropped(combo));
    EXPECT_FALSE(IsWindowVisible(DroppedList()));
    EXPECT_EQ(Selected(combo), 3);
    EXPECT_EQ(WindowText(combo), "88200 Hz");
    EXPECT_EQ(Notifications(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

    // Press on the combo, drag onto an item, release: chosen in one gesture.
    ClearNotifications();
    // Moves the clock past the double-click time, or this press could count as the second half of
    // a double click with the one before.
    platform::ui::AdvanceClock(GetDoubleClickTime() + 1);
    // Both points are worked out before the press, while the list is still hidden, so this relies
    // on the hidden list keeping its place and its item rectangles.
    platform::ui::Drag(platform::ui::CenterOf(combo), ListItemPoint(0));
    EXPECT_EQ(Selected(combo), 0);
    EXPECT_FALSE(IsDropped(combo));

    // A click outside closes it and keeps the choice it had.
    ClearNotifications();
    platform::ui::AdvanceClock(GetDoubleClickTime() + 1);
    platform::ui::ClickWindow(combo);
    platform::ui::MoveMouse(ListItemPoint(4));
    // The parent is a popup at (100, 100), so this is about (400, 350) on the screen, clear of
    // both the combo and its list.
    platform::ui::Click(platform::ui::ClientToScreenPoint(Parent(), POINT{300, 250}));
    EXPECT_FALSE(IsDropped(combo));
    EXPECT_EQ(Selected(combo), 0);
    // There is no CBN_SETFOCUS this time because the combo had the focus already, and no
    // CBN_SELCHANGE because the highlight on item 4 was dropped.
    EXPECT_EQ(Notifications(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBox, KeysChooseClosedAndHighlightWhileDropped)
{
    HWND combo = MakeCombo(*this);
    SetFocus(combo);
    ClearNotifications();
    // Nothing is selected yet, so Down goes from -1 to item 0.
    platform::ui::PressKey(VK_DOWN);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Selected(combo), 0);
    platform::ui::PressKey(VK_END);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Selected(combo), 4);
    EXPECT_EQ(Notifications(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
    // The search wraps around: from item 4 it passes the end and stops at item 1, the first rate
    // that begins with 4.
    platform::ui::Type("4");   // type-ahead
    EXPECT_EQ(WindowText(combo), "44100 Hz");

    // F4 drops; arrows move the highlight; Esc puts it back, Enter takes it.
    for (BYTE closing : {VK_ESCAPE, VK_RETURN}) {
        // Both passes start from item 1, which holds only because Escape comes first and restores
        // it. Two Downs take the highlight to 3, and Enter then makes 3 the choice.
        platform::ui::PressKey(VK_F4);
        platform::ui::RunUntilIdle();
        ASSERT_TRUE(IsDropped(combo));
        // While the list is down the combo claims all keys, since a dialog would otherwise take
        // Enter and Escape for its default and cancel buttons.
        EXPECT_EQ(SendMessageA(combo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
        platform::ui::PressKey(VK_DOWN);
        platform::ui::PressKey(VK_DOWN);
        platform::ui::RunUntilIdle();
        // The arrows have moved only the list's highlight, so the combo's choice is unchanged.
        EXPECT_EQ(Selected(combo), 1);
        platform::ui::PressKey(closing);
        platform::ui::RunUntilIdle();
        EXPECT_FALSE(IsDropped(combo));
        EXPECT_EQ(Selected(combo), closing == VK_ESCAPE ? 1 : 3);
    }
    // Alt+Down drops too.
    platform::ui::KeyDown(VK_MENU);
    platform::ui::PressKey(VK_DOWN);
    platform::ui::KeyUp(VK_MENU);
    platform::ui::RunUntilIdle();
    EXPECT_TRUE(IsDropped(combo));
}

// What the skinned combo relies on: its parts ask the combo for their
// colours, the list's choice comes through the combo's own procedure, and
// all of it works with WS_VISIBLE cleared for the duration.
struct CSubclass {
    // The state is static because a window procedure receives no object pointer. A test has to set
    // all three members before it relies on them.
    static inline WNDPROC s_pfnOriginal = nullptr;
    static inline std::vector<UINT> s_seen;
    static inline bool s_bHideAroundCommand = false;
    // Records the colour requests and the list's selection change, then passes every message on to
    // the original procedure. With the flag set, commands and the two selection messages run with
    // WS_VISIBLE cleared, and the saved style is written back afterwards.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLOREDIT
            || (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE))
            s_seen.push_back(message == WM_COMMAND ? 0x10000u | HIWORD(wParam) : message);
        if (!s_bHideAroundCommand || (message != WM_COMMAND && message != CB_SETCURSEL && message != CB_SELECTSTRING))
            return CallWindowProcA(s_pfnOriginal, window, message, wParam, lParam);
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        SetWindowLongA(window, GWL_STYLE, style & ~static_cast<LONG>(WS_VISIBLE));
        const LRESULT result = CallWindowProcA(s_pfnOriginal, window, message, wParam, lParam);
        SetWindowLongA(window, GWL_STYLE, style);
        return result;
    }
};

TEST_F(ComboBox, PartsReportThroughTheCombosProcedureEvenWhileHidden)
{
    HWND combo = MakeCombo(*this);
    CSubclass::s_seen.clear();
    CSubclass::s_bHideAroundCommand = true;
    CSubclass::s_pfnOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubclass::Proc)));
    ClearNotifications();
    platform::ui::ClickWindow(combo);
    platform::ui::Click(ListItemPoint(2));
    EXPECT_EQ(Selected(combo), 2);
    EXPECT_EQ(Notifications().front(), CBN_SETFOCUS);
    const std::vector<int> codes = Notifications();
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
    // A set, because neither the order of these messages nor how often they repeat matters here.
    const std::set<UINT> seen(CSubclass::s_seen.begin(), CSubclass::s_seen.end());
    EXPECT_TRUE(seen.count(WM_CTLCOLORLISTBOX));
    EXPECT_TRUE(seen.count(0x10000u | LBN_SELCHANGE));
    // CB_SETCURSEL and CB_SELECTSTRING work in full behind a cleared WS_VISIBLE.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 4, 0), 4);
    // A start of -1 searches from the first item, so the prefix "32" finds item 0 and moves the
    // choice back from item 4.
    EXPECT_EQ(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("32")), 0);
    EXPECT_EQ(WindowText(combo), "32000 Hz");
    CSubclass::s_bHideAroundCommand = false;
    // The statics are shared by the whole program, so the flag is cleared and the original
    // procedure restored before the test ends.
    SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CSubclass::s_pfnOriginal));
}

TEST_F(ComboBox, APaintWhoseRegionWasValidatedDrawsNothing)
{
    HWND combo = MakeCombo(*this);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    platform::ui::RunUntilIdle();
    HDC screen = GetDC(Parent());
    RECT rect{};
    GetWindowRect(combo, &rect);
    // GetWindowRect answers in screen coordinates, but the fill goes through the parent's client
    // DC. Mapping two points converts both corners.
    MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&rect), 2);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(screen, &rect, green);   // paint over it so any drawing would show
    ReleaseDC(Parent(), screen);
    DeleteObject(green);
    // No RunUntilIdle may come between this and BeginPaint, or the pending paint would be handled
    // normally and cover the green.
    InvalidateRect(combo, nullptr, TRUE);
    PAINTSTRUCT paint{};
    // This BeginPaint takes the update region, so WM_PAINT arrives with nothing left to paint and
    // the green at the centre has to survive.
    BeginPaint(combo, &paint);   // as the skin does, then the standard procedure
    SendMessageA(combo, WM_PAINT, 0, 0);
    EndPaint(combo, &paint);
    EXPECT_EQ(platform::ui::PixelAt(platform::ui::CenterOf(combo)), RGB(0, 255, 0));
}

TEST_F(ComboBox, OwnerDrawnFieldAndItemsAreTheParents)
{
    std::vector<std::pair<UINT, UINT>> drawn;   // item, state
    std::vector<UINT> measured;
    // Both handlers are set before the combo exists, because an owner-drawn combo asks for its
    // measurements while it is being created.
    On(Parent(), WM_MEASUREITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measured.push_back(measure->itemID);
        measure->itemHeight = 20;
        return TRUE;
    });
    On(Parent(), WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(draw->CtlType, static_cast<UINT>(ODT_COMBOBOX));
        EXPECT_EQ(draw->CtlID, 100u);
        // Only the field bit is kept, so selection and focus flags cannot upset the comparisons.
        // The field gives {-1, ODS_COMBOBOXEDIT} while nothing is selected, and item 2 in the list
        // gives {2, 0}.
        drawn.push_back({draw->itemID, draw->itemState & ODS_COMBOBOXEDIT});
        return TRUE;
    });
    HWND combo = MakeCombo(*this, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT);
    EXPECT_NE(std::find(measured.begin(), measured.end(), static_cast<UINT>(-1)), measured.end());   // the field
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
    drawn.clear();
    InvalidateRect(combo, nullptr, TRUE);
    platform::ui::RunUntilIdle();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), std::make_pair(static_cast<UINT>(-1), static_cast<UINT>(ODS_COMBOBOXEDIT)));
    SendMessageA(combo, CB_SETITEMDATA, 2, 77);
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    // Goes from the current selection to its item data, as a program looks up the value behind the
    // chosen text.
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(SendMessageA(combo, CB_GETCURSEL, 0, 0)), 0), 77);
    drawn.clear();
    platform::ui::ClickWindow(combo);
    EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), std::make_pair(2u, 0u)) != drawn.end());   // the list's items
}

TEST_F(ComboBox, DropDownEditTypesAndShowsTheChoice)
{
    HWND combo = MakeCombo(*this, CBS_DROPDOWN | CBS_AUTOHSCROLL);
    platform::ui::ClickWindow(combo);
    // In the CBS_DROPDOWN style the focus goes to the edit child, which makes GetFocus a way to
    // find it.
    HWND edit = GetFocus();
    ASSERT_NE(edit, combo);
    EXPECT_TRUE(IsChild(combo, edit));
    ClearNotifications();
    platform::ui::Type("12");
    EXPECT_EQ(WindowText(combo), "12");
    // Each typed character gives an update and then a change, so two characters give two pairs.
    EXPECT_EQ(Notifications(), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // Down in the edit moves the combo's choice, which fills the edit.
    platform::ui::PressKey(VK_DOWN);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Selected(combo), 0);
    EXPECT_EQ(WindowText(combo), "32000 Hz");
    // "32000 Hz" has 8 characters, so the range from 0 to 8 means that the whole text is selected.
    EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), MAKELONG(0, 8));
}

TEST_F(ComboBox, SimpleShowsItsListForGood)
{
    HWND combo = MakeCombo(*this, CBS_SIMPLE);
    RECT window{};
    GetWindowRect(combo, &window);
    EXPECT_EQ(window.bottom - window.top, 200);   // no closed height
    // The list is a child of the combo in this style, so it is searched for there and not with
    // DroppedList.
    HWND list = FindWindowExA(combo, nullptr, "ComboLBox", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    ClearNotifications();
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    const POINT at = platform::ui::ClientToScreenPoint(list, POINT{10, (item.top + item.bottom) / 2});
    platform::ui::Click(at);
    EXPECT_EQ(Selected(combo), 2);
    EXPECT_EQ(WindowText(combo), "48000 Hz");
    EXPECT_TRUE(IsChild(combo, GetFocus()));   // the edit keeps the focus
    // The clock is not advanced, so this click completes a double click. The item is already
    // chosen, hence the single CBN_SELCHANGE.
    platform::ui::Click(at);
    const std::vector<int> codes = Notifications();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
    EXPECT_EQ(codes.back(), CBN_DBLCLK);
    // A simple combo has no dropped state, so asking it to drop changes nothing.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(IsDropped(combo));
}

} // namespace
