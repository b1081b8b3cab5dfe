// vantor-dialog-demo: the dialog manager and the standard controls. Under
// X11 (DISPLAY set) the dialog is there to be used; "--script FOLDER" drives
// it headless as a person would and writes PNG screenshots.
#include "CDialogDemo.h"

#include <platform/clock.h>
#include <platform/presenter.h>
#include <platform/ui_harness.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Shot(const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name + ".png";
    if (!platform::display::SaveScreenshot(path)) {
        std::fprintf(stderr, "vantor-dialog-demo: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Reports only a failed condition and hands it back, so callers can join it with &=, which does
// not short-circuit: the script goes on after a failure and later checks still report.
bool Check(bool condition, const char* what)
{
    if (!condition)
        std::fprintf(stderr, "vantor-dialog-demo: %s\n", what);
    return condition;
}

// Holds Alt down around the key, which is how a dialog recognises a control's mnemonic.
void Alt(BYTE key)
{
    platform::ui::KeyDown(VK_MENU);
    platform::ui::PressKey(key);
    platform::ui::KeyUp(VK_MENU);
}

HWND Active() { return GetActiveWindow(); }
// Searches whichever window is active at the time, so during Preferences it would look there and
// not in the main dialog.
HWND Item(int id) { return GetDlgItem(Active(), id); }

std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

POINT ListItemPoint(HWND list, int index)
{
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Aims at the middle of the row, 10 pixels in. The rectangle is in the list's client
    // coordinates: a row from 32 to 48 gives y 40 before the conversion to screen coordinates.
    return platform::ui::ClientToScreenPoint(list, POINT{item.left + 10, (item.top + item.bottom) / 2});
}

// The right-hand arrow of a horizontal scroll bar control.
POINT RightArrow(HWND bar)
{
    RECT client{};
    GetClientRect(bar, &client);
    // Four pixels in from the right edge and halfway down falls on the arrow button.
    return platform::ui::ClientToScreenPoint(bar, POINT{client.right - 4, client.bottom / 2});
}

// Plays a whole session against the main dialog and returns 0 only if every check and screenshot
// succeeded. The steps are handed over before Run is called, because Run does not return until the
// dialog has closed. They capture local variables by reference, which works because those outlive
// the Run call.
int RunScript(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    platform::clock::UseVirtual(0);
    CDialogDemo demo;
    bool ok = true;
    HWND main = nullptr;
    platform::ui::InSteps({
        [&] {
            // Kept for the later steps, which need the main dialog while another window is active.
            main = Active();
            ok &= Check(GetFocus() == Item(CDialogDemo::ID_NAME), "the name edit has the first focus");
            ok &= Shot(folder, "1-opened");
            // The name's text is selected: typing replaces it.
            platform::ui::Type("Grace Hopper");
            Alt('L');   // Loudness off
            Alt('U');   // 5.1 Surround
            Alt('R');   // the sample rate combo
            // OnInitMain selected entry 1, 44100 Hz; two steps down pass 48000 Hz and reach 88200
            // Hz.
            platform::ui::PressKey(VK_DOWN);
            platform::ui::PressKey(VK_DOWN);
        },
        [&] {
            ok &= Check(TextOf(Item(CDialogDemo::ID_NAME)) == "Grace Hopper", "typing replaced the name");
            ok &= Check(IsDlgButtonChecked(main, CDialogDemo::ID_LOUDNESS) == BST_UNCHECKED, "Alt+L unchecked Loudness");
            ok &= Check(IsDlgButtonChecked(main, CDialogDemo::ID_SURROUND) == BST_CHECKED, "Alt+U chose 5.1");
            ok &= Check(IsDlgButtonChecked(main, CDialogDemo::ID_STEREO) == BST_UNCHECKED, "the radio group moved");
            ok &= Check(TextOf(Item(CDialogDemo::ID_RATE)) == "88200 Hz", "the arrows moved the rate");
            HWND list = Item(CDialogDemo::ID_CONFIGS);
            platform::ui::Click(ListItemPoint(list, 3));
            // Each click on the arrow adds one to the balance, which starts at 0, so the text that
            // OnBalance writes should read 3.
            for (int i = 0; i < 3; ++i)
                platform::ui::Click(RightArrow(Item(CDialogDemo::ID_BALANCE)));
        },
        [&] {
            ok &= Check(TextOf(Item(CDialogDemo::ID_STATUS)).find("Selected: ") == 0, "the list reported its selection");
            ok &= Check(TextOf(Item(CDialogDemo::ID_BALANCE_TEXT)) == "3", "three clicks moved the balance to 3");
            // The tab order shows its focus rectangle once the keyboard moved it.
            platform::ui::PressKey(VK_TAB);
        },
        [&] {
            ok &= Shot(folder, "2-changed");
            // The device combo opens its list.
            platform::ui::ClickControl(main, CDialogDemo::ID_DEVICE);
        },
        [&] {
            ok &= Check(SendMessageA(Item(CDialogDemo::ID_DEVICE), CB_GETDROPPEDSTATE, 0, 0) != 0, "the device list dropped");
            ok &= Shot(folder, "3-dropped");
            // With the list open, Escape closes only the list; the dialog would take a further one
            // as Cancel.
            platform::ui::PressKey(VK_ESCAPE);
        },
        [&] {
            ok &= Check(IsWindowVisible(main), "Escape closed the list, not the dialog");
            // More... opens the dialog built in memory.
            platform::ui::InSteps({
                [&] {
                    // A modal dialog disables its owner, so both conditions hold only while
                    // Preferences is open.
                    ok &= Check(Active() != main && !IsWindowEnabled(main), "Preferences is modal over the demo");
                    ok &= Shot(folder, "4-preferences");
                    Alt('E');
                    // Below the minimum of 10, so Enter brings up the message box and Preferences
                    // stays open.
                    platform::ui::Type("5");
                    platform::ui::PressKey(VK_RETURN);
                },
                [&] {
                    ok &= Shot(folder, "5-refused");
                    platform::ui::PressKey(VK_SPACE);   // the message box's OK
                },
                [&] {
                    // The refusal left the focus in the field with its text selected, so this
                    // replaces the 5 instead of adding to it. Alt+H then checks the start-hidden
                    // box, which was clear because m_bStartHidden begins as false.
                    platform::ui::Type("120");
                    Alt('H');
                    platform::ui::PressKey(VK_RETURN);
                },
                // Enter would press the focused "More..." again: OK by the mouse.
                [&] { platform::ui::ClickControl(main, IDOK); },
            });
            // Opens Preferences, whose modal loop runs until that dialog closes. That is why its
            // steps are set up first.
            Alt('M');
        },
    });
    const INT_PTR result = demo.Run(nullptr);
    // Refers to the result inside demo, so it is valid only as long as demo exists.
    const CDialogDemo::CResult& r = demo.Result();
    std::printf("result %d: name \"%s\", rate %s, device %s, configuration \"%s\", loudness %u, dither %u, "
                "speakers %d, balance %d, start hidden %d, refresh %u ms, language %s\n",
                static_cast<int>(result), r.m_strName.c_str(), r.m_strRate.c_str(), r.m_strDevice.c_str(),
                r.m_strConfiguration.c_str(), r.m_nLoudness, r.m_nDither, r.m_nSpeakers, r.m_nBalance,
                r.m_bStartHidden, r.m_nRefresh, r.m_strLanguage.c_str());
    ok &= Check(result == IDOK, "the demo ended with OK");
    ok &= Check(r.m_nRefresh == 120 && r.m_bStartHidden, "Preferences took 120 ms and start hidden");
    ok &= Check(r.m_strConfiguration == "Live set" || !r.m_strConfiguration.empty(), "a configuration was chosen");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Passes two ways to run: the script above, and a plain session that shows the dialog and
    // prints the outcome. The plain session returns 0 for Cancel as well as OK; after Cancel the
    // printed texts are empty, since Collect did not run.
    return platform::display::RunDemo(argc, argv, "vantor-dialog-demo", RunScript, [] {
        CDialogDemo demo;
        const INT_PTR result = demo.Run(nullptr);
        const CDialogDemo::CResult& r = demo.Result();
        std::printf("result %d: name \"%s\", rate %s, configuration \"%s\"\n", static_cast<int>(result),
                    r.m_strName.c_str(), r.m_strRate.c_str(), r.m_strConfiguration.c_str());
        return 0;
    });
}
