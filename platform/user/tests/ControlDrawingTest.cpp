/*
 * Draws edges, focus rectangles and frame controls, and compares single pixels with the system
 * colours they should have. The ControlDrawing tests work on a CCanvas in memory, with no window
 * involved. The Cues tests create real buttons and read the screen through ClientPixel, so pending
 * paints must run before a pixel is read. Expected colours are looked up through Sys rather than
 * written as fixed values, so the tests hold under any colour scheme whose colours differ.
 */
#include "ControlTestSupport.h"

using namespace user_test;

namespace {

COLORREF Sys(int index) { return GetSysColor(index); }

TEST(ControlDrawing, EdgesDrawTheirRingsInTheSystemColours)
{
    // The last four fields are COLOR_ indexes for Sys, not colours: the outer ring first, then the
    // inner one.
    struct tagCASE {
        UINT edge;
        UINT flags;
        int outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    const std::vector<tagCASE> cases = {
        {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW},
        {EDGE_SUNKEN, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {EDGE_ETCHED, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {EDGE_RAISED, BF_RECT | BF_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE},
        {EDGE_RAISED, BF_RECT | BF_MONO, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOW, COLOR_WINDOW},
    };
    for (const tagCASE& test : cases) {
        CCanvas canvas(20, 20);
        canvas.Fill(RGB(1, 2, 3));
        // The margin of 2 pixels leaves room to see, at (1, 1), that nothing is drawn outside the
        // rectangle.
        RECT rect{2, 2, 18, 18};
        ASSERT_TRUE(DrawEdge(canvas.DC(), &rect, test.edge, test.flags | BF_ADJUST | BF_MIDDLE));
        // BF_ADJUST shrinks the rectangle by the two one-pixel rings, from 2..18 to 4..16. The
        // cast to a const reference allows taking the address of a temporary, which lives until
        // the statement ends.
        EXPECT_TRUE(EqualRect(&rect, &(const RECT&)RECT{4, 4, 16, 16}));
        // The right and bottom bounds are exclusive, so the outer ring lies on 2 and 17 and the
        // inner ring on 3 and 16. The other coordinate, 8, stays clear of the corners.
        EXPECT_EQ(canvas.At(8, 2), Sys(test.outerTopLeft)) << test.edge << " " << test.flags;
        EXPECT_EQ(canvas.At(17, 8), Sys(test.outerBottomRight));
        EXPECT_EQ(canvas.At(17, 2), Sys(test.outerBottomRight));   // the shared corner goes to the bottom-right
        EXPECT_EQ(canvas.At(3, 8), Sys(test.innerTopLeft));
        EXPECT_EQ(canvas.At(8, 16), Sys(test.innerBottomRight));
        EXPECT_EQ(canvas.At(8, 8), Sys((test.flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
        EXPECT_EQ(canvas.At(1, 1), RGB(1, 2, 3));
    }
    // Only the sides asked for.
    CCanvas canvas(20, 20);
    canvas.Fill(RGB(1, 2, 3));
    RECT rect{0, 0, 20, 20};
    DrawEdge(canvas.DC(), &rect, EDGE_ETCHED, BF_TOP);
    EXPECT_EQ(canvas.At(5, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(5, 1), Sys(COLOR_BTNHIGHLIGHT));
    // The left side was not asked for, so its pixels keep the fill colour.
    EXPECT_EQ(canvas.At(0, 5), RGB(1, 2, 3));
    EXPECT_FALSE(DrawEdge(canvas.DC(), &rect, EDGE_RAISED, BF_DIAGONAL | BF_TOP));
}

TEST(ControlDrawing, AFocusRectangleDrawnTwiceLeavesNothing)
{
    CCanvas canvas(20, 20);
    canvas.Fill(Sys(COLOR_BTNFACE));
    RECT rect{3, 3, 15, 12};
    DrawFocusRect(canvas.DC(), &rect);
    EXPECT_NE(canvas.At(3, 3), Sys(COLOR_BTNFACE));   // dots on every other pixel from the corner
    EXPECT_EQ(canvas.At(4, 3), Sys(COLOR_BTNFACE));
    EXPECT_EQ(canvas.At(8, 7), Sys(COLOR_BTNFACE));   // the inside is untouched
    // The dots are drawn by XOR, so the same rectangle drawn again restores every pixel.
    DrawFocusRect(canvas.DC(), &rect);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(canvas.At(x, y), Sys(COLOR_BTNFACE)) << x << "," << y;
}

TEST(ControlDrawing, FrameControlsShowTheirState)
{
    struct tagCASE {
        UINT type;
        UINT state;
        POINT probe;
        int colorIndex;
    };
    // Cases share a probe where they can, so the state alone accounts for the colour: (0, 0) of a
    // push button turns from highlight to shadow when it is pushed.
    const std::vector<tagCASE> cases = {
        {DFC_BUTTON, DFCS_BUTTONCHECK, {6, 6}, COLOR_WINDOW},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE, {6, 6}, COLOR_BTNFACE},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, {5, 7}, COLOR_WINDOWTEXT},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_BUTTON3STATE, {5, 7}, COLOR_BTNSHADOW},
        {DFC_BUTTON, DFCS_BUTTONRADIO, {6, 6}, COLOR_WINDOW},
        {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, {6, 6}, COLOR_WINDOWTEXT},
        {DFC_BUTTON, DFCS_BUTTONRADIO, {5, 0}, COLOR_BTNSHADOW},
        {DFC_BUTTON, DFCS_BUTTONRADIO, {6, 11}, COLOR_BTNHIGHLIGHT},
        {DFC_BUTTON, DFCS_BUTTONPUSH, {0, 0}, COLOR_BTNHIGHLIGHT},
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, {0, 0}, COLOR_BTNSHADOW},
        {DFC_SCROLL, DFCS_SCROLLUP, {6, 6}, COLOR_BTNTEXT},
        {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE, {6, 6}, COLOR_BTNSHADOW},
    };
    for (const tagCASE& test : cases) {
        CCanvas canvas(12, 12);
        canvas.Fill(RGB(1, 2, 3));
        RECT rect{0, 0, 12, 12};
        ASSERT_TRUE(DrawFrameControl(canvas.DC(), &rect, test.type, test.state));
        EXPECT_EQ(canvas.At(test.probe.x, test.probe.y), Sys(test.colorIndex))
            << test.type << " " << std::hex << test.state << " at " << test.probe.x << "," << test.probe.y;
    }
    CCanvas canvas(12, 12);
    RECT rect{0, 0, 12, 12};
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), &rect, 99, 0));
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), &rect, DFC_BUTTON, 0x03));
}

using Cues = ControlTest;

// Focus rectangles and mnemonics stay hidden until the keyboard is used;
// the whole window tree then shows them.
TEST_F(Cues, HiddenUntilTheKeyboardAsksAndSharedByTheTree)
{
    HWND button = MakeControl("Button", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, "&Play", 1);
    SetFocus(button);
    platform::ui::RunUntilIdle();
    // Taken while the cue is still hidden, to compare with the same pixel once it is shown.
    const COLORREF hidden = ClientPixel(button, 3, 5);   // where a dot would be
    EXPECT_EQ(SendMessageA(button, WM_QUERYUISTATE, 0, 0), UISF_HIDEFOCUS | UISF_HIDEACCEL);
    // The request travels up to the top-level window, which then updates the whole tree. That is
    // why the parent's state changes although the message went to the button.
    SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(SendMessageA(Parent(), WM_QUERYUISTATE, 0, 0), UISF_HIDEACCEL);
    EXPECT_NE(ClientPixel(button, 3, 5), hidden);
    // A new child starts with its parent's cues; Alt shows the mnemonics.
    HWND later = MakeControl("Static", SS_LEFT, RECT{10, 50, 90, 70}, "&Label", 2);
    EXPECT_EQ(SendMessageA(later, WM_QUERYUISTATE, 0, 0), UISF_HIDEACCEL);
    platform::ui::PressKey(VK_MENU);
    // Alt clears the last hidden cue, and the static control sees it without being sent anything
    // by the test.
    EXPECT_EQ(SendMessageA(later, WM_QUERYUISTATE, 0, 0), 0);
    // Bad actions change nothing.
    SendMessageA(button, WM_CHANGEUISTATE, MAKEWPARAM(7, UISF_HIDEFOCUS), 0);
    EXPECT_EQ(SendMessageA(button, WM_QUERYUISTATE, 0, 0), 0);
}

TEST_F(Cues, DefaultAndPressedPushButtonsLookTheirPart)
{
    HWND plain = MakeControl("Button", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, "a", 1);
    HWND chosen = MakeControl("Button", BS_DEFPUSHBUTTON, RECT{10, 50, 90, 80}, "b", 2);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(plain, 0, 0), Sys(COLOR_BTNHIGHLIGHT));
    // The default button has a frame around it, which pushes its raised edge in by one pixel, to
    // (1, 1).
    EXPECT_EQ(ClientPixel(chosen, 0, 0), Sys(COLOR_WINDOWFRAME));
    EXPECT_EQ(ClientPixel(chosen, 1, 1), Sys(COLOR_BTNHIGHLIGHT));
    // BM_SETSTATE shows the pressed look without a click, so no mouse input or capture is
    // involved.
    SendMessageA(plain, BM_SETSTATE, TRUE, 0);
    SendMessageA(chosen, BM_SETSTATE, TRUE, 0);
    platform::ui::RunUntilIdle();
    EXPECT_EQ(ClientPixel(plain, 0, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(chosen, 1, 1), Sys(COLOR_BTNSHADOW));
    // The face colour already starts at (2, 2), so a pressed default button has a single shadow
    // ring inside its frame.
    EXPECT_EQ(ClientPixel(chosen, 2, 2), Sys(COLOR_BTNFACE));
}

} // namespace
