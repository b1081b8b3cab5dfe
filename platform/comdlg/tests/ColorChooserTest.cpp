/*
 * Checks the colour scale by itself, then drives the whole chooser through ChooseColorA with
 * simulated mouse and keyboard input. ChooseColorA does not return until the chooser closes, so a
 * test hands its input to InSteps before the call, and those steps act on the open window. Results
 * are checked afterwards in the request record and the custom colours, which the fixture owns. One
 * test closes the chooser from a hook instead of from steps.
 */
#include "CColorSpace.h"

#include <commdlg.h>
#include <dlgs.h>
#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::comdlg;

namespace {

// The expected numbers are rounded: RGB(128, 0, 128) has a luminance of 60.2 on the scale, stored
// as 60.
TEST(ColorSpace, HuesLuminanceAndSaturationOnTheChoosersScale)
{
    struct {
        COLORREF colour;
        CHls hls;
    } const cases[] = {
        {RGB(255, 0, 0), {0, 120, 240}},      {RGB(0, 255, 0), {80, 120, 240}},
        {RGB(0, 0, 255), {160, 120, 240}},    {RGB(255, 255, 255), {160, 240, 0}},
        {RGB(0, 0, 0), {160, 0, 0}},          {RGB(128, 128, 128), {160, 120, 0}},
        {RGB(255, 255, 0), {40, 120, 240}},   {RGB(128, 0, 128), {200, 60, 240}},
    };
    for (const auto& c : cases) {
        const CHls hls = ToHls(c.colour);
        EXPECT_EQ(hls.m_nHue, c.hls.m_nHue) << std::hex << c.colour;
        EXPECT_EQ(hls.m_nLuminance, c.hls.m_nLuminance) << std::hex << c.colour;
        EXPECT_EQ(hls.m_nSaturation, c.hls.m_nSaturation) << std::hex << c.colour;
    }
    // Through the scale and back loses at most a step per channel.
    for (int i = 0; i < BASIC_COLUMNS * BASIC_ROWS; ++i) {
        const COLORREF colour = BasicColour(i);
        const COLORREF back = FromHls(ToHls(colour));
        // The scale is coarser than a byte, so an exact match cannot be asked for: RGB(0, 0, 160)
        // has luminance 75.3, stored as 75, and comes back as RGB(0, 0, 159).
        EXPECT_NEAR(GetRValue(back), GetRValue(colour), 2) << i;
        EXPECT_NEAR(GetGValue(back), GetGValue(colour), 2) << i;
        EXPECT_NEAR(GetBValue(back), GetBValue(colour), 2) << i;
    }
}

// Gives each test a virtual clock, a visible owner window and a request that is complete apart
// from its flags and starting colour.
struct ColorChooser : ::testing::Test {
    void SetUp() override
    {
        platform::clock::UseVirtual(10'000'000);
        platform::ui::Reset();
        WNDCLASSA info{};
        info.lpfnWndProc = DefWindowProcA;
        info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        info.lpszClassName = "ChooserOwner";
        RegisterClassA(&info);
        m_hOwner = CreateWindowExA(0, "ChooserOwner", "Settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400,
                                   nullptr, nullptr, nullptr, nullptr);
        // All white, so that a colour written by the chooser stands out from the untouched
        // entries.
        for (int i = 0; i < 16; ++i)
            m_acrCustom[i] = RGB(255, 255, 255);
        m_request.lStructSize = sizeof(m_request);
        m_request.hwndOwner = m_hOwner;
        m_request.lpCustColors = m_acrCustom;
        platform::ui::RunUntilIdle();
    }
    void TearDown() override
    {
        platform::ui::Reset();
        platform::clock::UseReal();
    }
    // Looks the window up by its title at each call, so it gives null once the chooser has closed
    // and no test keeps an old handle.
    static HWND Chooser() { return FindWindowA(nullptr, "Color"); }
    static HWND Item(int id) { return GetDlgItem(Chooser(), id); }
    // Aims inside a cell of a grid with 8 columns, cells 24 by 20 apart and a margin of 2. Index
    // 13 is column 5, row 1, so the click lands at (132, 30) in the swatch window. These numbers
    // must follow the chooser's own swatch layout.
    static void ClickSwatch(int id, int index)
    {
        const POINT cell{2 + (index % 8) * 24 + 10, 2 + (index / 8) * 20 + 8};
        const POINT at = platform::ui::ClientToScreenPoint(Item(id), cell);
        platform::ui::MoveMouse(at);
        platform::ui::Click(at);
    }
    static std::string TextOf(int id)
    {
        char text[16] = {};
        GetWindowTextA(Item(id), text, sizeof(text));
        return text;
    }

    HWND m_hOwner = nullptr;
    COLORREF m_acrCustom[16] = {};
    CHOOSECOLORA m_request{};
};

TEST_F(ColorChooser, AClickedBasicColourAndOkAnswerTheCaller)
{
    bool ownerDisabled = false;
    platform::ui::InSteps({
        [&] {
            ASSERT_NE(Chooser(), nullptr);
            // Noted while the chooser is open, because the owner is enabled again by the time
            // ChooseColorA returns.
            ownerDisabled = !IsWindowEnabled(m_hOwner);
            EXPECT_FALSE(IsWindowVisible(Item(COLOR_RAINBOW)));   // not opened fully
            ClickSwatch(COLOR_BOX1, 13);
        },
        [&] { platform::ui::ClickControl(Chooser(), IDOK); },
    });
    EXPECT_TRUE(ChooseColorA(&m_request));
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(m_hOwner));
    EXPECT_EQ(m_request.rgbResult, BasicColour(13));
    EXPECT_EQ(Chooser(), nullptr);
}

TEST_F(ColorChooser, OpenedFullyItShowsTheColourAndTakesNumbersTypedIn)
{
    m_request.Flags = CC_RGBINIT | CC_FULLOPEN;
    m_request.rgbResult = RGB(12, 34, 56);
    std::vector<std::string> shown;
    platform::ui::InSteps({
        [&] {
            for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
                shown.push_back(TextOf(id));
            EXPECT_TRUE(IsWindowVisible(Item(COLOR_RAINBOW)));
            // Clicking the field selects its 34, so the digits typed in the next step replace it;
            // otherwise they would join the old number.
            platform::ui::ClickControl(Chooser(), COLOR_GREEN);
        },
        [&] { platform::ui::Type("200"); },   // the click selected the field's text
        [&] {
            // The other numbers follow the one typed.
            EXPECT_EQ(TextOf(COLOR_HUE), std::to_string(ToHls(RGB(12, 200, 56)).m_nHue));
            // The click on this button takes the focus from the number field, so a later step
            // clicks the blue field before pressing Enter.
            platform::ui::ClickControl(Chooser(), COLOR_ADD);
        },
        // Enter on a focused button presses it; in a field it means OK.
        [&] { platform::ui::ClickControl(Chooser(), COLOR_BLUE); },
        [&] { platform::ui::PressKey(VK_RETURN); },
    });
    EXPECT_TRUE(ChooseColorA(&m_request));
    EXPECT_EQ(shown, (std::vector<std::string>{"12", "34", "56"}));
    // The typed numbers must come back exactly. Taking this colour through hue, luminance and
    // saturation and back would give RGB(12, 201, 54).
    EXPECT_EQ(m_request.rgbResult, RGB(12, 200, 56));
    EXPECT_EQ(m_acrCustom[0], RGB(12, 200, 56));
    // The second entry is still white, so adding a colour filled one entry only.
    EXPECT_EQ(m_acrCustom[1], RGB(255, 255, 255));
}

// Changes the current colour and adds a custom one before Esc, so there is something to discard;
// then runs the chooser again with the same record, using keys alone.
TEST_F(ColorChooser, CancelKeepsTheCallersColoursAndTheKeyboardAloneCanChoose)
{
    m_request.Flags = CC_RGBINIT;
    m_request.rgbResult = RGB(1, 2, 3);
    platform::ui::InSteps({
        [&] { ClickSwatch(COLOR_BOX1, 0); },
        [&] { platform::ui::ClickControl(Chooser(), COLOR_MIX); },
        [&] {
            EXPECT_TRUE(IsWindowVisible(Item(COLOR_RAINBOW)));
            platform::ui::ClickControl(Chooser(), COLOR_ADD);
        },
        [&] { platform::ui::PressKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(ChooseColorA(&m_request));
    // FALSE with an error of 0 is how a caller recognises a cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(m_request.rgbResult, RGB(1, 2, 3));
    // The added colour was kept in the chooser's own copy and did not reach the caller's array.
    EXPECT_EQ(m_acrCustom[0], RGB(255, 255, 255));

    // The basic swatches have the focus first, black (40) chosen: arrows
    // move, Enter chooses.
    m_request.Flags = 0;
    platform::ui::InSteps({
        [&] {
            platform::ui::PressKey(VK_RIGHT);
            platform::ui::PressKey(VK_UP);
        },
        [&] { platform::ui::PressKey(VK_RETURN); },
    });
    EXPECT_TRUE(ChooseColorA(&m_request));
    // Right goes from 40 to 41, and Up takes off a row of 8 to reach 33, which is RGB(128, 64, 0).
    EXPECT_EQ(m_request.rgbResult, BasicColour(33));
}

// A hook that accepts the starting colour as soon as the chooser is initialised, so the test needs
// no input steps.
UINT_PTR CALLBACK ChooseAtOnce(HWND chooser, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<CHOOSECOLORA*>(lParam);
        request->lCustData = 42;
        // Posted rather than sent, so the command waits in the queue until initialisation is over
        // and the chooser fetches messages.
        PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    }
    return 0;
}

TEST_F(ColorChooser, HooksSeeTheRecordAndBadRequestsFail)
{
    m_request.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    m_request.rgbResult = RGB(9, 8, 7);
    m_request.lpfnHook = ChooseAtOnce;
    EXPECT_TRUE(ChooseColorA(&m_request));
    // The hook wrote through its lParam, so finding 42 here shows that it was given the caller's
    // own record and not a copy.
    EXPECT_EQ(m_request.lCustData, 42);
    EXPECT_EQ(m_request.rgbResult, RGB(9, 8, 7));

    CHOOSECOLORA wrong = m_request;
    wrong.lStructSize = 12;
    EXPECT_FALSE(ChooseColorA(&wrong));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // Copied afresh from the good request, since a wrong size would be reported before the missing
    // custom colours.
    CHOOSECOLORA noCustom = m_request;
    noCustom.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorA(&noCustom));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

} // namespace
