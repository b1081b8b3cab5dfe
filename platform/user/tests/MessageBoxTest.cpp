/*
 * Checks MessageBoxA as a modal dialog by driving it from inside its own blocking call. A test
 * installs a hook and then calls MessageBoxA; the hook runs while the box exists and either
 * returns a button ID, which becomes the answer, or returns 0, which leaves the box up for input.
 * In the second case the hook first queues steps with WhenIdle or InSteps, and these press keys or
 * click until a button ends the call. What hooks and steps observe reaches the test body through
 * captured locals, checked once MessageBoxA has returned.
 */
#include "TestWindows.h"

using namespace user_test;

namespace {

// The hook and the log of shown boxes outlive a test, so both are reset here. Hooks capture test
// locals by reference, and one left installed would refer to locals that are gone once the test
// body returns.
struct MessageBoxes : WindowTest {
    void TearDown() override
    {
        platform::ui::SetMessageBoxHook(nullptr);
        platform::ui::ClearMessageBoxLog();
        WindowTest::TearDown();
    }
};

TEST_F(MessageBoxes, TheHookSeesTheBoxAndAnswersIt)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    bool ownerDisabled = false;
    HWND box = nullptr;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        // Read inside the hook because the owner is enabled again by the time MessageBoxA returns.
        ownerDisabled = !IsWindowEnabled(owner);
        box = request.m_hBox;
        EXPECT_EQ(request.m_strText, "Save changes?");
        EXPECT_EQ(request.m_strCaption, "Vantor");
        EXPECT_NE(platform::ui::FindControl(request.m_hBox, IDNO), nullptr);
        return IDNO;
    });
    EXPECT_EQ(MessageBoxA(owner, "Save changes?", "Vantor", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(box));
    // The owner heard when the box waited for input.
    const CRecorded* idle = Recorder().Last(owner, WM_ENTERIDLE);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_wParam, static_cast<WPARAM>(MSGF_DIALOGBOX));
    EXPECT_EQ(idle->m_lParam, reinterpret_cast<LPARAM>(box));
    // A count of exactly one relies on TearDown emptying the log after each test.
    ASSERT_EQ(platform::ui::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(platform::ui::MessageBoxesShown()[0].m_nType, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
}

TEST_F(MessageBoxes, ScriptedInputAnswersThroughTheButtonsAndKeys)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND)> act;
        int expected;
    };
    // With MB_YESNO | MB_DEFBUTTON2 the default is the second button, No, so Return gives IDNO. In
    // the last row the focus starts on Yes, Tab moves it to No, and Return then answers IDNO.
    const Case cases[] = {
        {"click Retry", MB_RETRYCANCEL, [](HWND box) { platform::ui::ClickControl(box, IDRETRY); }, IDRETRY},
        {"Return takes the default button", MB_YESNO | MB_DEFBUTTON2, [](HWND) { platform::ui::PressKey(VK_RETURN); }, IDNO},
        {"Escape cancels", MB_OKCANCEL, [](HWND) { platform::ui::PressKey(VK_ESCAPE); }, IDCANCEL},
        {"Escape answers OK alone", MB_OK, [](HWND) { platform::ui::PressKey(VK_ESCAPE); }, IDOK},
        {"Tab moves to the next button", MB_YESNO,
         [](HWND) {
             platform::ui::PressKey(VK_TAB);
             platform::ui::PressKey(VK_RETURN);
         },
         IDNO},
    };
    for (const Case& c : cases) {
        platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
            const HWND box = request.m_hBox;
            // The step runs after the hook has returned but before MessageBoxA does. So box, a
            // local of the hook, is copied, while c can be a reference because the table entry
            // outlives the call.
            platform::ui::WhenIdle([&c, box] { c.act(box); });
            return 0;
        });
        EXPECT_EQ(MessageBoxA(owner, "Text\nsecond line", "Caption", c.type), c.expected) << c.name;
    }
    // A press on a button that ends off it answers nothing.
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        const HWND box = request.m_hBox;
        platform::ui::WhenIdle([box] {
            HWND yes = platform::ui::FindControl(box, IDYES);
            platform::ui::Drag(platform::ui::CenterOf(yes), POINT{5, 5});
            platform::ui::ClickControl(box, IDNO);
        });
        return 0;
    });
    // Had the press on Yes counted as an answer, the result would be IDYES and the later click on
    // No would come too late.
    EXPECT_EQ(MessageBoxA(owner, "Drag off", "Caption", MB_YESNO), IDNO);
}

TEST_F(MessageBoxes, ClicksOnTheDisabledOwnerBeep)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    int beepsDuring = 0;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        const HWND box = request.m_hBox;
        // Taken with the box already up, so the difference read in the second step covers only
        // what happened since.
        const int before = platform::ui::BeepCount();
        // The owner spans x 100 to 500 and y 100 to 400, so this point lies 10 pixels inside its
        // left and bottom edges.
        platform::ui::WhenIdle([] { platform::ui::Click(POINT{110, 390}); });   // the owner, outside the box
        platform::ui::WhenIdle([&, box, before] {
            beepsDuring = platform::ui::BeepCount() - before;
            platform::ui::ClickControl(box, IDOK);
        });
        return 0;
    });
    EXPECT_EQ(MessageBoxA(owner, "Modal", "Caption", MB_OK), IDOK);
    EXPECT_EQ(beepsDuring, 1);
    EXPECT_EQ(Recorder().Count(owner, WM_LBUTTONDOWN), 0);
}

// The box is a dialog of the dialog class with a STATIC for the text and
// BUTTONs; a child owner stands for its top-level window.
TEST_F(MessageBoxes, TheBoxIsADialogOfStandardControls)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    HWND page = MakeChild(owner, 3, RECT{10, 10, 200, 200});
    std::string boxClass, textClass, buttonClass, text;
    bool ownerDisabled = false;
    HWND parent = nullptr;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        char name[64] = {};
        GetClassNameA(request.m_hBox, name, sizeof(name));
        boxClass = name;
        GetClassNameA(platform::ui::FindControl(request.m_hBox, IDYES), name, sizeof(name));
        buttonClass = name;
        // The text control is found by its caption, so the test depends on neither its control ID
        // nor its place among the children.
        for (HWND child = GetWindow(request.m_hBox, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            GetClassNameA(child, name, sizeof(name));
            char caption[64] = {};
            GetWindowTextA(child, caption, sizeof(caption));
            if (std::string(caption) == "Apply the rate?") {
                textClass = name;
                text = caption;
            }
        }
        ownerDisabled = !IsWindowEnabled(owner);
        parent = GetParent(request.m_hBox);
        return IDYES;
    });
    EXPECT_EQ(MessageBoxA(page, "Apply the rate?", "Settings", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(boxClass, "#32770");
    EXPECT_EQ(buttonClass, "Button");
    EXPECT_EQ(textClass, "Static");
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(parent, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// Space presses a button and releasing it answers; Tab shows the focus.
TEST_F(MessageBoxes, SpaceAnswersOnReleaseAndTabShowsTheFocus)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    bool openAfterPress = false, pushedAfterPress = false;
    LRESULT cuesBefore = 0, cuesAfterTab = 0;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        const HWND box = request.m_hBox;
        HWND no = platform::ui::FindControl(box, IDNO);
        // A key is sent in one step and its effect read in the next, so the box's loop can handle
        // it in between.
        InSteps({[&, box] {
                     cuesBefore = SendMessageA(platform::ui::FindControl(box, IDYES), WM_QUERYUISTATE, 0, 0);
                     platform::ui::PressKey(VK_TAB);
                 },
                 [&, box, no] {
                     cuesAfterTab = SendMessageA(no, WM_QUERYUISTATE, 0, 0);
                     EXPECT_EQ(GetFocus(), no);
                     platform::ui::KeyDown(VK_SPACE);
                 },
                 [&, box, no] {
                     openAfterPress = IsWindow(box) && IsWindowVisible(box);
                     // BM_GETSTATE returns several flags at once, focus among them, so the pushed
                     // bit has to be masked out.
                     pushedAfterPress = (SendMessageA(no, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
                     platform::ui::KeyUp(VK_SPACE);
                 }});
        return 0;
    });
    EXPECT_EQ(MessageBoxA(owner, "Keys", "Caption", MB_YESNO), IDNO);
    EXPECT_TRUE(openAfterPress);
    EXPECT_TRUE(pushedAfterPress);
    // A set UISF_HIDEFOCUS bit means the focus rectangle is hidden: the box opens that way and Tab
    // clears the bit.
    EXPECT_TRUE(cuesBefore & UISF_HIDEFOCUS);
    EXPECT_FALSE(cuesAfterTab & UISF_HIDEFOCUS);
}

// Closing the screen while the box is up closes the owner once the box is answered.
TEST_F(MessageBoxes, ClosingTheScreenUnderABoxClosesTheOwnerAfterIt)
{
    HWND owner = MakeTopLevel(RECT{100, 100, 500, 400});
    // Starts at -1 so that a step that never ran cannot pass for the expected count of 0.
    int closesDuring = -1;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& request) {
        const HWND box = request.m_hBox;
        InSteps({[] { platform::desktop::RequestClose(); },
                 [&, box] {
                     closesDuring = Recorder().Count(owner, WM_CLOSE);
                     EXPECT_TRUE(IsWindow(box));
                     platform::ui::ClickControl(box, IDOK);
                 }});
        return 0;
    });
    EXPECT_EQ(MessageBoxA(owner, "Busy", "Caption", MB_OK), IDOK);
    EXPECT_EQ(closesDuring, 0);
    // Runs the loop so the held-back close can reach the owner; a count of one then shows it was
    // neither lost nor repeated.
    platform::ui::RunUntilIdle();
    EXPECT_EQ(Recorder().Count(owner, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(owner));
}

} // namespace
