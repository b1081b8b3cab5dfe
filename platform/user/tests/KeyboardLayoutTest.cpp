// MapVirtualKeyA on the US layout, and the scan codes of key messages.
#include "TestWindows.h"

#include <algorithm>

using namespace user_test;

namespace {

TEST(KeyboardLayout, MapVirtualKeyAnswersEachDirection)
{
    struct Case {
        UINT code;
        UINT mapType;
        UINT expected;
    };
    const Case cases[] = {
        {'A', MAPVK_VK_TO_VSC, 0x1E},
        {'0', MAPVK_VK_TO_VSC, 0x0B},
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},          // generic keys are the left ones
        {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
        {VK_RCONTROL, MAPVK_VK_TO_VSC, 0x1D},       // no E0 prefix in this form
        {VK_UP, MAPVK_VK_TO_VSC, 0x48},
        {VK_NUMPAD8, MAPVK_VK_TO_VSC, 0x48},
        {VK_F12, MAPVK_VK_TO_VSC, 0x58},
        {0x07, MAPVK_VK_TO_VSC, 0},                 // no such key
        {0x1E, MAPVK_VSC_TO_VK, 'A'},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0xE01D, MAPVK_VSC_TO_VK, VK_CONTROL},
        {0x48, MAPVK_VSC_TO_VK, VK_UP},             // the keypad's 8 with Num Lock off
        {0xE01C, MAPVK_VSC_TO_VK, VK_RETURN},       // the keypad's Enter
        {0x35, MAPVK_VSC_TO_VK, VK_OEM_2},
        {0xE035, MAPVK_VSC_TO_VK, VK_DIVIDE},
        {0x7F, MAPVK_VSC_TO_VK, 0},
        {0x2A, MAPVK_VSC_TO_VK_EX, VK_LSHIFT},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {0xE038, MAPVK_VSC_TO_VK_EX, VK_RMENU},
        {'A', MAPVK_VK_TO_CHAR, 'A'},               // letters in upper case
        {VK_OEM_1, MAPVK_VK_TO_CHAR, ';'},
        {VK_SPACE, MAPVK_VK_TO_CHAR, ' '},
        {VK_NUMPAD3, MAPVK_VK_TO_CHAR, '3'},
        {VK_F1, MAPVK_VK_TO_CHAR, 0},
        {0x141, MAPVK_VK_TO_CHAR, 0},
        {'A', 9, 0},                                // unknown map type
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapVirtualKeyA(c.code, c.mapType), c.expected) << std::hex << c.code << " type " << c.mapType;
}

using KeyMessages = WindowTest;

TEST_F(KeyMessages, ScanCodesInLParamAgreeWithTheLayout)
{
    HWND top = MakeTopLevel(RECT{0, 0, 200, 200});
    SetFocus(top);
    const BYTE keys[] = {'A', 'Z', VK_RETURN, VK_SHIFT, VK_F5, VK_UP, VK_DELETE, VK_RCONTROL, VK_NUMPAD8};
    const BYTE extended[] = {VK_UP, VK_DELETE, VK_RCONTROL};
    for (BYTE key : keys) {
        Recorder().Clear();
        platform::ui::PressKey(key);
        const CRecorded* down = Recorder().Last(top, WM_KEYDOWN);
        const CRecorded* up = Recorder().Last(top, WM_KEYUP);
        ASSERT_NE(down, nullptr) << int(key);
        ASSERT_NE(up, nullptr) << int(key);
        const UINT scanCode = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
        EXPECT_NE(scanCode, 0u) << int(key);
        EXPECT_EQ((down->m_lParam >> 16) & 0xFF, static_cast<LPARAM>(scanCode)) << int(key);
        EXPECT_EQ((up->m_lParam >> 16) & 0xFF, static_cast<LPARAM>(scanCode)) << int(key);
        const bool isExtended = std::find(std::begin(extended), std::end(extended), key) != std::end(extended);
        EXPECT_EQ((HIWORD(down->m_lParam) & KF_EXTENDED) != 0, isExtended) << int(key);
        // Back from the scan code to the key (keypad digits answer as their Num Lock off key).
        const UINT back = MapVirtualKeyA(scanCode | (isExtended ? 0xE000 : 0), MAPVK_VSC_TO_VK_EX);
        if (key != VK_NUMPAD8 && key != VK_SHIFT) {
            EXPECT_EQ(back, key) << int(key);
        }
    }
}

} // namespace
