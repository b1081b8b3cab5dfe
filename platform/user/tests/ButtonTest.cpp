/*
 * Drives real button controls with mouse, keyboard and messages, then checks their state, the
 * notifications their parent received and the pixels they drew. Tests create buttons through the
 * fixture with a control id, and that id later picks out the button's notifications from the
 * recorded ones. The record accumulates during a test, so expected counts are running totals
 * unless it is cleared. Painting is deferred, so tests let the message loop go idle before they
 * read freshly drawn pixels.
 */
#include "ControlTestSupport.h"

using namespace user_test;
using platform::ui::ClientToScreenPoint;

namespace {

using Button = ControlTest;

// The result is a set of bits, so callers mask it with BST_PUSHED instead of comparing it whole.
LRESULT State(HWND button) { return SendMessageA(button, BM_GETSTATE, 0, 0); }
LRESULT Check(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0); }

// The press-and-release table of ButtonControl.cpp, walked step by step:
// where the mouse is, whether it is held, and what the button then shows.
TEST_F(Button, MousePressTableOnlyAReleaseInsideClicks)
{
    HWND button = MakeControl("Button", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, "Play", 7);
    // The button is 80 x 30, so (40, 15) is its centre and (40, 80) lies well below its bottom
    // edge.
    const POINT inside = ClientToScreenPoint(button, POINT{40, 15});
    const POINT outside = ClientToScreenPoint(button, POINT{40, 80});
    // The clicks field is the total since the test began, not the number added by the step.
    struct tagSTEP {
        const char* what;
        std::function<void()> act;
        bool pushed;
        size_t clicks;
    };
    // Each row starts from the state the row before it left, so rows cannot be moved or dropped on
    // their own. Losing the capture ends the press, which is why the release after it adds no
    // click.
    const std::vector<tagSTEP> table = {
        {"press inside", [&] { platform::ui::Press(inside); }, true, 0},
        {"drag off", [&] { platform::ui::MoveMouse(outside); }, false, 0},
        {"back on", [&] { platform::ui::MoveMouse(inside); }, true, 0},
        {"release inside", [&] { platform::ui::Release(inside); }, false, 1},
        {"press again", [&] { platform::ui::Press(inside); }, true, 1},
        {"drag off", [&] { platform::ui::MoveMouse(outside); }, false, 1},
        {"release outside", [&] { platform::ui::Release(outside); }, false, 1},
        {"press, then capture lost", [&] { platform::ui::Press(inside); ReleaseCapture(); }, false, 1},
        {"release after the loss", [&] { platform::ui::Release(inside); }, false, 1},
    };
    for (const tagSTEP& step : table) {
        step.act();
        EXPECT_EQ((State(button) & BST_PUSHED) != 0, step.pushed) << step.what;
        EXPECT_EQ(Notifications(7).size(), step.clicks) << step.what;
    }
    EXPECT_EQ(Notifications(7), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(GetFocus(), button);
    // A capture left behind would keep sending mouse input to this button.
    EXPECT_EQ(GetCapture(), nullptr);
}

// Space presses on key-down and clicks on key-up. The second half moves the focus between the two,
// which must release the button without a click.
TEST_F(Button, SpaceClicksOnKeyUpAndFocusLossCancels)
{
    HWND button = MakeControl("Button", BS_DEFPUSHBUTTON, RECT{10, 10, 90, 40}, "OK", 1);
    HWND other = MakeControl("Button", BS_PUSHBUTTON, RECT{10, 50, 90, 80}, "Other", 2);
    SetFocus(button);
    platform::ui::KeyDown(VK_SPACE);
    EXPECT_TRUE(State(button) & BST_PUSHED);
    EXPECT_TRUE(Notifications(1).empty());
    platform::ui::KeyUp(VK_SPACE);
    EXPECT_FALSE(State(button) & BST_PUSHED);
    EXPECT_EQ(Notifications(1), std::vector<int>{BN_CLICKED});

    platform::ui::KeyDown(VK_SPACE);
    SetFocus(other);
    EXPECT_FALSE(State(button) & BST_PUSHED);
    platform::ui::KeyUp(VK_SPACE);
    // Still the one click from the first half; the cancelled press added none.
    EXPECT_EQ(Notifications(1).size(), 1u);
    EXPECT_TRUE(Notifications(2).empty());   // its key-down went to the first button
}

// WS_GROUP on A and on D bounds the first group, which holds A, B, C and the label. The label sits
// among them to show that a control that is no radio button does not upset the group.
TEST_F(Button, AutoRadioButtonsCheckOnlyWithinTheirGroup)
{
    HWND a = MakeControl("Button", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 10, 100, 30}, "A", 11);
    HWND b = MakeControl("Button", BS_AUTORADIOBUTTON, RECT{10, 30, 100, 50}, "B", 12);
    HWND c = MakeControl("Button", BS_RADIOBUTTON, RECT{10, 50, 100, 70}, "C", 13);
    HWND label = MakeControl("Static", SS_LEFT, RECT{10, 70, 100, 90}, "in the group, not a radio", 14);
    HWND d = MakeControl("Button", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 90, 100, 110}, "D", 15);
    // D is checked in advance so that the later clicks in the first group could be seen to clear
    // it.
    SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);
    // C is a plain radio button checked by message. The click on A must clear it too, so the
    // automatic unchecking is not limited to automatic buttons.
    SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
    platform::ui::ClickWindow(a);
    EXPECT_EQ(Check(a), BST_CHECKED);
    EXPECT_EQ(Check(c), BST_UNCHECKED);
    platform::ui::ClickWindow(b);
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_CHECKED);
    EXPECT_EQ(Check(d), BST_CHECKED);   // another group
    // The checked radio button is its group's tab stop.
    EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_TABSTOP);
    // The tab stop moved from A to B together with the check, although neither was created with
    // WS_TABSTOP.
    EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
    // A plain radio button leaves checking to its owner.
    platform::ui::ClickWindow(c);
    // C was cleared by the click on A and stays so: its own click only sends BN_CLICKED.
    EXPECT_EQ(Check(c), BST_UNCHECKED);
    EXPECT_EQ(Notifications(13), std::vector<int>{BN_CLICKED});
    (void)label;
}

TEST_F(Button, CheckStatesFollowTheType)
{
    // One click is sent for each entry of afterClicks, so its length is also the number of
    // notifications expected.
    struct tagCASE {
        DWORD style;
        WPARAM set;
        LRESULT afterSet;
        std::vector<LRESULT> afterClicks;
    };
    // Types with two states turn BST_INDETERMINATE into BST_CHECKED, and a push button ignores the
    // check altogether. The types without AUTO keep their state when clicked; BS_AUTO3STATE goes
    // from unchecked to checked to indeterminate and round again.
    const std::vector<tagCASE> cases = {
        {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED, {BST_UNCHECKED, BST_CHECKED}},
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED, {BST_CHECKED}},
        {BS_AUTO3STATE, BST_UNCHECKED, BST_UNCHECKED, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE, {BST_INDETERMINATE}},
        {BS_AUTOCHECKBOX | BS_PUSHLIKE, BST_UNCHECKED, BST_UNCHECKED, {BST_CHECKED}},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED, {BST_UNCHECKED}},
    };
    // Raised before use, so the six cases get ids 21 to 26 and none sees the clicks of another.
    int id = 20;
    for (const tagCASE& test : cases) {
        HWND button = MakeControl("Button", test.style, RECT{10, 10, 120, 40}, "x", ++id);
        SendMessageA(button, BM_SETCHECK, test.set, 0);
        EXPECT_EQ(Check(button), test.afterSet) << std::hex << test.style;
        for (LRESULT expected : test.afterClicks) {
            SendMessageA(button, BM_CLICK, 0, 0);
            EXPECT_EQ(Check(button), expected) << std::hex << test.style;
        }
        EXPECT_EQ(Notifications(id).size(), test.afterClicks.size());
        DestroyWindow(button);
    }
}

TEST_F(Button, DialogCodesAndStyleChangesServeTheDialogManager)
{
    const std::vector<std::pair<DWORD, LRESULT>> codes = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const auto& [style, code] : codes) {
        HWND button = MakeControl("Button", style, RECT{10, 10, 120, 40}, "x", 30);
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), code) << std::hex << style;
        // Destroyed before the next round, because the same id and place are used again.
        DestroyWindow(button);
    }
    HWND button = MakeControl("Button", BS_PUSHBUTTON | BS_NOTIFY | BS_MULTILINE, RECT{10, 10, 120, 40}, "x", 31);
    // The message passes only the new type. BS_NOTIFY and BS_MULTILINE are not in it and must
    // survive, or a dialog manager moving the default look would strip them.
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & (BS_NOTIFY | BS_MULTILINE),
              static_cast<DWORD>(BS_NOTIFY | BS_MULTILINE));
}

TEST_F(Button, ImagesAreTheCallersHandlesUnchanged)
{
    HWND button = MakeControl("Button", BS_PUSHBUTTON | BS_BITMAP, RECT{10, 10, 60, 40}, "", 40);
    HDC screen = GetDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(screen, 8, 8);
    HBITMAP second = CreateCompatibleBitmap(screen, 8, 8);
    // The DC serves only to create the bitmaps, which outlive it.
    ReleaseDC(nullptr, screen);
    // BM_SETIMAGE returns the image it replaces: nothing the first time, the first bitmap the
    // second time.
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    // The button holds a bitmap, so asking for an icon gives 0 and not the bitmap's handle.
    EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    DestroyWindow(button);
    // The button never owned them.
    BITMAP info{};
    // GetObjectA returns the number of bytes it filled in, so the full size shows that the bitmap
    // still exists after the button is gone.
    EXPECT_EQ(GetObjectA(first, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(GetObjectA(second, sizeof(info), &info), static_cast<int>(sizeof(info)));
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(Button, AnImageButtonShowsItsImageAndEngravesItWhenDisabled)
{
    HDC screen = GetDC(nullptr);
    HBITMAP black = CreateCompatibleBitmap(screen, 10, 10);   // new bitmaps are black
    ReleaseDC(nullptr, screen);
    HWND button = MakeControl("Button", BS_PUSHBUTTON | BS_BITMAP, RECT{10, 10, 60, 40}, "", 45);
    SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(black));
    platform::ui::RunUntilIdle();
    // Centred in the 50 x 30 face: from (20, 10) to (30, 20).
    EXPECT_EQ(ClientPixel(button, 25, 15), RGB(0, 0, 0));
    // Two pixels left of the image, where the plain face must show.
    EXPECT_EQ(ClientPixel(button, 18, 15), GetSysColor(COLOR_BTNFACE));
    EnableWindow(button, FALSE);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(button, 25, 15), GetSysColor(COLOR_BTNSHADOW));
    // The image covers x 20 to 29 and y 10 to 19. Its highlight copy is shifted by one pixel right
    // and down, so (30, 20) belongs to the highlight alone, while the shadow copy covers the pixel
    // tested before.
    EXPECT_EQ(ClientPixel(button, 30, 20), GetSysColor(COLOR_BTNHIGHLIGHT));   // the engraving's edge
    DestroyWindow(button);
    DeleteObject(black);
}

TEST_F(Button, NotifyStyleReportsFocusHighlightAndDoubleClicks)
{
    HWND button = MakeControl("Button", BS_PUSHBUTTON | BS_NOTIFY, RECT{10, 10, 90, 40}, "x", 50);
    MakeControl("Button", BS_PUSHBUTTON, RECT{10, 50, 90, 80}, "y", 51);
    platform::ui::ClickWindow(button);
    // Clicking the second button takes the focus from the first, which accounts for the
    // BN_KILLFOCUS at the end of the list.
    platform::ui::ClickControl(Parent(), 51);
    EXPECT_EQ(Notifications(50), (std::vector<int>{BN_SETFOCUS, BN_HILITE, BN_UNHILITE, BN_CLICKED, BN_KILLFOCUS}));
    // Emptied so that the next list holds the double click alone. It begins with BN_SETFOCUS again
    // because the focus had gone to the other button.
    Recorder().Clear();
    platform::ui::DoubleClick(platform::ui::CenterOf(button));
    // The second press is reported as BN_DOUBLECLICKED and brings no second BN_CLICKED.
    EXPECT_EQ(Notifications(50),
              (std::vector<int>{BN_SETFOCUS, BN_HILITE, BN_UNHILITE, BN_CLICKED, BN_DOUBLECLICKED}));
    EXPECT_TRUE(Notifications(51).empty());   // without BS_NOTIFY: only clicks
}

// The skins run the standard procedure with WS_VISIBLE cleared: it must do
// all its work, draw nothing then, and take the style toggle for no change.
TEST_F(Button, WorksWhileItsVisibleBitIsClearedAndIgnoresTheToggle)
{
    HWND button = MakeControl("Button", BS_AUTOCHECKBOX, RECT{10, 10, 120, 30}, "Loud", 60);
    platform::ui::RunUntilIdle();
    const COLORREF before = ClientPixel(button, 6, 10);   // inside the box
    const LONG style = GetWindowLongA(button, GWL_STYLE);
    // Clearing the bit through the style does not hide the window as ShowWindow would: its pixels
    // stay on screen and can be compared.
    SetWindowLongA(button, GWL_STYLE, style & ~WS_VISIBLE);
    // Sent straight to the button, so the test does not depend on the mouse finding a window whose
    // visible bit is off.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    // The click and the pushed state would both change the look of the box; the same pixel shows
    // that nothing was drawn.
    EXPECT_EQ(ClientPixel(button, 6, 10), before);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    // The bit is restored before the results are read: the check, the click, the focus and the
    // released capture must all be as for a visible button.
    SetWindowLongA(button, GWL_STYLE, style);
    EXPECT_EQ(Check(button), BST_CHECKED);
    EXPECT_EQ(Notifications(60), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), nullptr);
    // Only the check and the state asked for a repaint, not the toggle.
    platform::ui::RunUntilIdle();
    RECT update{};
    // The idle run above has used up the repaint owed to the check, so an update region found
    // after this toggle could only come from the toggle.
    SetWindowLongA(button, GWL_STYLE, style & ~WS_VISIBLE);
    SetWindowLongA(button, GWL_STYLE, style);
    EXPECT_FALSE(GetUpdateRect(button, &update, FALSE));
}

} // namespace
