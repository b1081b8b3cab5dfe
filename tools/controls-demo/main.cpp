// vantor-controls-demo: the common controls, one tab each; interactive
// under X11 (DISPLAY set), or "--script FOLDER" to drive it headless as a
// person would and write PNG screenshots.
#include "CControlsDemo.h"

#include <platform/clock.h>
#include <platform/presenter.h>
#include <platform/ui_harness.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <richedit.h>
#include <string>

namespace {

// Lets pending work finish first, so that the picture shows the result of the last input. The
// folder must already exist. A failed save is reported and returned as false, which the script
// folds into its result.
bool Shot(const std::string& folder, const char* name)
{
    platform::ui::RunUntilIdle();
    const std::string path = folder + "/" + name + ".png";
    if (!platform::display::SaveScreenshot(path)) {
        std::fprintf(stderr, "vantor-controls-demo: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Hands the condition back, so a caller can either stop on it or fold it into a running result.
bool Check(bool condition, const char* what)
{
    if (!condition)
        std::fprintf(stderr, "vantor-controls-demo: %s\n", what);
    return condition;
}

// The tab control answers in its own client coordinates while the mouse helpers take screen ones,
// hence the conversion. It serves the sheet's tabs as well as the tab controls inside a page.
POINT TabCentre(HWND tabs, int index)
{
    RECT rect{};
    SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    return platform::ui::ClientToScreenPoint(tabs, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// Walks every page with the mouse and keys, checking what each control
// reports and taking a screenshot of each.
int RunScript(const std::string& folder)
{
    // With an error code the call does not throw; a folder that cannot be made shows up as a
    // failed Shot.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Made virtual before the sheet exists, so the waits below are AdvanceClock calls instead of
    // real delays.
    platform::clock::UseVirtual(0);
    CControlsDemo demo;
    HWND window = demo.Create();
    if (!Check(window != nullptr, "the sheet could not be made"))
        return 1;
    // The EPage values are used as indices into this control, so the enum has to keep the order of
    // the sheet's tabs.
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(window, PSM_GETTABCONTROL, 0, 0));
    // Results are gathered with &=, which evaluates its right side even when ok is already false.
    // With && the later checks and screenshots would be skipped after the first failure.
    bool ok = true;

    // Sliders: drag the horizontal thumb, page the fader, keys on the meter,
    // then rest on the fader until its tip shows.
    HWND horizontal = demo.Control(CControlsDemo::ID_SLIDER_H);
    RECT thumb{};
    SendMessageA(horizontal, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const POINT grab = platform::ui::ClientToScreenPoint(horizontal, POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2});
    platform::ui::MoveMouse(grab);
    platform::ui::Drag(grab, POINT{grab.x + 120, grab.y}, 6);
    ok &= Check(SendMessageA(horizontal, TBM_GETPOS, 0, 0) > 40, "the horizontal thumb did not follow the drag");
    HWND fader = demo.Control(CControlsDemo::ID_SLIDER_V);
    const POINT low = platform::ui::ClientToScreenPoint(fader, POINT{20, 200});
    platform::ui::MoveMouse(low);
    platform::ui::Click(low);
    ok &= Check(SendMessageA(fader, TBM_GETPOS, 0, 0) == 30, "a click below the fader's thumb is not a page");
    // The key goes to the window with the focus, which the click gave to the fader. One line is 5
    // here: 30 becomes 35.
    platform::ui::PressKey(VK_DOWN);
    ok &= Check(SendMessageA(fader, TBM_GETPOS, 0, 0) == 35, "the down key is not a line");
    // Resting on a slider shows its tip after the initial delay.
    const POINT rest = platform::ui::ClientToScreenPoint(horizontal, POINT{40, 12});
    platform::ui::MoveMouse(rest);
    platform::ui::AdvanceClock(450);
    ok &= Check(FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASS, nullptr) != nullptr, "no tool tip window");
    ok &= Shot(folder, "1-sliders");

    // Progress: the up-down's upper arrow twice.
    platform::ui::Click(TabCentre(tabs, CControlsDemo::PAGE_PROGRESS));
    // Looked up only after the tab was clicked, because a page and its controls are made when the
    // page is first shown. The later pages follow the same order.
    HWND spin = demo.Control(CControlsDemo::ID_SPIN);
    const POINT up = platform::ui::ClientToScreenPoint(spin, POINT{8, 3});
    platform::ui::MoveMouse(up);
    platform::ui::Click(up);
    platform::ui::Click(up);
    ok &= Check(SendMessageA(demo.Control(CControlsDemo::ID_PROGRESS_SMOOTH), PBM_GETPOS, 0, 0) == 52,
                "the up-down did not move the bar");
    platform::ui::AdvanceClock(3000);
    ok &= Shot(folder, "2-progress");

    // List: a click, a Ctrl+click, Shift+Down, then typing.
    platform::ui::Click(TabCentre(tabs, CControlsDemo::PAGE_LIST));
    HWND list = demo.Control(CControlsDemo::ID_LIST);
    auto itemCentre = [&](int index) {
        RECT rect{};
        // LVM_GETITEMRECT reads the wanted part of the item from rect.left before it overwrites
        // the rectangle, so this must be set ahead of each call.
        rect.left = LVIR_LABEL;
        SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return platform::ui::ClientToScreenPoint(list, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    };
    platform::ui::MoveMouse(itemCentre(2));
    platform::ui::Click(itemCentre(2));
    platform::ui::KeyDown(VK_CONTROL);
    platform::ui::MoveMouse(itemCentre(15));
    platform::ui::Click(itemCentre(15));
    platform::ui::KeyUp(VK_CONTROL);
    // The Ctrl+click moved the mark to item 15, so Shift+Down selects 15 and the item below it and
    // drops item 2, giving 2. Ctrl has to be up by now, or the range would be added to the old
    // selection and item 2 would stay.
    platform::ui::KeyDown(VK_SHIFT);
    platform::ui::PressKey(VK_DOWN);
    platform::ui::KeyUp(VK_SHIFT);
    ok &= Check(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 2, "Shift+Down did not select from the mark");
    ok &= Shot(folder, "3-list");
    platform::ui::Type("rec");
    ok &= Check(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1, "typing did not select one item");

    // Images: drag the badge, with a screenshot in the middle of the drag.
    platform::ui::Click(TabCentre(tabs, CControlsDemo::PAGE_IMAGES));
    HWND field = demo.Control(CControlsDemo::ID_FIELD);
    const POINT badge = platform::ui::ClientToScreenPoint(field, demo.BadgePosition());
    platform::ui::MoveMouse(badge);
    platform::ui::Press(badge);
    // The five steps of (30, 20) end at (150, 100) from the start, the point of the release below.
    // The button stays down across the screenshot, so the picture is taken in mid-drag.
    for (int step = 1; step <= 5; ++step)
        platform::ui::MoveMouse(POINT{badge.x + step * 30, badge.y + step * 20});
    ok &= Shot(folder, "4-images-dragging");
    platform::ui::Release(POINT{badge.x + 150, badge.y + 100});
    ok &= Check(demo.BadgePosition().x == 60 + 150 && demo.BadgePosition().y == 60 + 100, "the badge was not dropped");
    ok &= Shot(folder, "5-images-dropped");

    // Tabs: scroll the single row, and try to leave "About".
    platform::ui::Click(TabCentre(tabs, CControlsDemo::PAGE_TABS));
    HWND row = demo.Control(CControlsDemo::ID_TABS_ROW);
    // The tab control makes this up-down child itself when a single row overflows, so it is found
    // by its class and not by one of the demo's ids.
    HWND arrows = FindWindowExA(row, nullptr, UPDOWN_CLASS, nullptr);
    ok &= Check(arrows && IsWindowVisible(arrows), "the overflowing row has no scroll arrows");
    if (arrows) {
        RECT client{};
        GetClientRect(arrows, &client);
        const POINT right = platform::ui::ClientToScreenPoint(arrows, POINT{client.right - 4, client.bottom / 2});
        platform::ui::MoveMouse(right);
        platform::ui::Click(right);
        platform::ui::Click(right);
    }
    HWND stacked = demo.Control(CControlsDemo::ID_TABS_ROWS);
    platform::ui::Click(TabCentre(stacked, 3));
    ok &= Check(SendMessageA(stacked, TCM_GETCURSEL, 0, 0) == 3, "the stacked tabs did not change");
    // The place of tab 5 is asked for only now, since choosing a tab in a control with several
    // rows can move the rows. Tab 3 must keep the selection.
    platform::ui::Click(TabCentre(stacked, 5));
    ok &= Check(SendMessageA(stacked, TCM_GETCURSEL, 0, 0) == 3, "\"About\" was left");
    ok &= Shot(folder, "6-tabs");

    // Rich text: select a line of the report with the mouse, copy it.
    platform::ui::Click(TabCentre(tabs, CControlsDemo::PAGE_TEXT));
    HWND report = demo.Control(CControlsDemo::ID_REPORT);
    ok &= Check(report != nullptr, "no rich edit");
    if (report) {
        auto where = [&](int line) {
            POINT at{};
            // A rich edit takes the point in wParam and the character index in lParam, unlike a
            // plain edit control. The point is the character's top left corner, so 5 is added to
            // land inside the line.
            SendMessageA(report, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), SendMessageA(report, EM_LINEINDEX, line, 0));
            return platform::ui::ClientToScreenPoint(report, POINT{at.x, at.y + 5});
        };
        platform::ui::MoveMouse(where(3));
        platform::ui::Drag(where(3), where(5));
        platform::ui::KeyDown(VK_CONTROL);
        platform::ui::PressKey('C');
        platform::ui::KeyUp(VK_CONTROL);
        std::string copied;
        if (OpenClipboard(nullptr)) {
            // The clipboard keeps ownership of the block: the text is copied out while it is
            // locked and the clipboard open, and the block is not freed. If any step fails, copied
            // stays empty and the check below reports it.
            if (HANDLE block = GetClipboardData(CF_TEXT)) {
                copied = static_cast<const char*>(GlobalLock(block));
                GlobalUnlock(block);
            }
            CloseClipboard();
        }
        ok &= Check(copied.rfind("Program\t1.0.0.1", 0) == 0, "the selection was not copied");
    }
    ok &= Shot(folder, "7-rich-text");

    // Colour: the chooser opens on the swatch, takes a colour typed in.
    platform::ui::Click(TabCentre(tabs, CControlsDemo::PAGE_COLOUR));
    // Queued before the click that opens the chooser, because a modal dialog holds up that call
    // until it closes. The inner steps capture chooser by value, as the lambda that declares it
    // has returned by the time they run.
    platform::ui::WhenIdle([&] {
        HWND chooser = FindWindowA(nullptr, "Color");
        ok &= Check(chooser != nullptr, "the colour chooser did not open");
        if (!chooser)
            return;
        platform::ui::ClickControl(chooser, 706 /* red */);
        platform::ui::WhenIdle([&, chooser] {
            platform::ui::Type("250");
            platform::ui::WhenIdle([&, chooser] {
                ok &= Shot(folder, "8-colour-chooser");
                platform::ui::ClickControl(chooser, IDOK);
            });
        });
    });
    platform::ui::ClickControl(window, CControlsDemo::ID_SWATCH);
    platform::ui::RunUntilIdle();
    // Only red was typed, so green and blue keep the swatch's starting values: (0, 120, 180)
    // becomes (250, 120, 180).
    ok &= Check(demo.SwatchColour() == RGB(250, 120, 180), "the chosen colour did not reach the swatch");
    ok &= Shot(folder, "9-colour-chosen");

    // Ctrl+Tab goes round the pages to the first one again.
    SetFocus(tabs);
    // The colour page is the last one, so a single Ctrl+Tab has to go from index 6 to 0.
    platform::ui::KeyDown(VK_CONTROL);
    platform::ui::PressKey(VK_TAB);
    platform::ui::KeyUp(VK_CONTROL);
    ok &= Check(SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == CControlsDemo::PAGE_SLIDERS, "Ctrl+Tab did not wrap");
    ok &= Check(IsWindowVisible(demo.Page(CControlsDemo::PAGE_SLIDERS)) != FALSE, "the first page is not shown");
    ok &= Shot(folder, "10-back-to-sliders");

    // Closing the sheet by its close box ends the demo.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    platform::ui::RunUntilIdle();
    ok &= Check(demo.Closed(), "closing did not end the sheet");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::display::RunDemo(argc, argv, "vantor-controls-demo", RunScript, [] {
        CControlsDemo demo;
        if (!demo.Create()) {
            std::fprintf(stderr, "vantor-controls-demo: the sheet could not be made\n");
            return 1;
        }
        MSG msg{};
        // Closed is asked before each GetMessageA, which could otherwise wait for a message that
        // never comes once the sheet is gone.
        while (!demo.Closed() && GetMessageA(&msg, nullptr, 0, 0)) {
            // A message the sheet has used must not be dispatched as well, or its key would be
            // handled twice.
            if (demo.PreTranslate(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return 0;
    });
}
