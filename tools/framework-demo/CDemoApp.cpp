/*
 * Runs the property sheet inside InitInstance and, in script mode, feeds it input from a chain of
 * steps. ScheduleScript fills m_steps and queues the first step before DoModal starts; each step
 * queues its successor after it has run, so the sheet's loop can handle the input in between. Shot
 * and Check can only turn m_bScriptOk from true to false, and ExitInstance makes the exit code
 * from that flag and from whether m_steps was emptied.
 */
#include "CDemoApp.h"

#include <platform/clock.h>
#include <platform/presenter.h>
#include <platform/ui_harness.h>

#include <cstdio>
#include <filesystem>

CDemoApp::CDemoApp() : CWinApp("Framework demo")
{
}

BOOL CDemoApp::InitInstance()
{
    InitCommonControls();
    const CString strCmdLine = m_lpCmdLine;
    // The prefix is nine characters with its trailing space, so "--script out" leaves "out" for
    // Mid(9) below.
    m_bScript = strCmdLine.Left(9) == "--script ";
    if (m_bScript) {
        platform::clock::UseVirtual(0);
        ScheduleScript(static_cast<LPCSTR>(strCmdLine.Mid(9)));
    }
    // The faders send their hover text to AfxGetMainWnd(), so the sheet must be the main window
    // before it runs.
    m_pMainWnd = &m_sheet;
    const INT_PTR nResult = m_sheet.DoModal();
    if (m_bScript)
        Check(nResult == IDCANCEL, "Escape closed the sheet (IDCANCEL)");
    // The sheet has ended: so does the program, with no loop of its own.
    return FALSE;
}

int CDemoApp::ExitInstance()
{
    // Steps still in the list mean the sheet closed before the script was through, which counts as
    // a failure even if no check failed.
    if (m_bScript)
        return m_bScriptOk && m_steps.empty() ? 0 : 1;
    return CWinApp::ExitInstance();
}

BOOL CDemoApp::PreTranslateMessage(MSG* pMsg)
{
    // Without a sheet window the key takes the normal path; otherwise TRUE stops it from being
    // dispatched.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F12 && m_sheet.m_hWnd) {
        m_sheet.SaveScreen();
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

void CDemoApp::Shot(const char* pszName)
{
    const std::string strPath = m_strFolder + "/" + pszName + ".png";
    // A failed write spoils the exit code, but the remaining steps still run.
    if (!platform::display::SaveScreenshot(strPath)) {
        std::fprintf(stderr, "framework-demo: cannot write %s\n", strPath.c_str());
        m_bScriptOk = false;
        return;
    }
    std::printf("%s\n", strPath.c_str());
}

void CDemoApp::Check(bool bOk, const char* pszWhat)
{
    std::printf("%s: %s\n", bOk ? "ok" : "FAILED", pszWhat);
    m_bScriptOk = m_bScriptOk && bOk;
}

void CDemoApp::RunStep(size_t nStep)
{
    // The lambda keeps an index into m_steps, so the list must stay unchanged while a step is
    // pending. With the ten steps below, step 9 finds 10 < 10 false and clears the list, after its
    // own function has returned.
    platform::ui::WhenIdle([this, nStep] {
        m_steps[nStep]();
        if (nStep + 1 < m_steps.size())
            RunStep(nStep + 1);
        else
            m_steps.clear();   // every step ran
    });
}

// Drags a fader, points at another, types a name, switches to the colour
// sets and picks one, tells the windows the display went to 16 bits, and
// closes the sheet with Escape. Each step looks at what the last one's
// input did, then gives the next input.
void CDemoApp::ScheduleScript(const std::string& strFolder)
{
    m_strFolder = strFolder;
    // With an error_code the call does not throw; a folder that could not be made shows up when
    // Shot fails to write.
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    // The reference names an object inside m_sheet, so the steps can use it after this function
    // has returned.
    CDemoFader& fader = m_sheet.m_mixer.m_faders[0];
    m_steps = {
        [this, &fader] {
            Shot("1-start");
            CRect rcThumb;
            fader.GetThumbRect(&rcThumb);
            const POINT ptFrom = platform::ui::ClientToScreenPoint(fader.m_hWnd, rcThumb.CenterPoint());
            // Screen y grows downwards, so minus 60 drags the thumb up.
            platform::ui::Drag(ptFrom, POINT{ptFrom.x, ptFrom.y - 60}, 6);
        },
        [this, &fader] {
            // Fader 0 starts at position 30 of 0..100, which is level (100 - 30) * 100 / 100 = 70,
            // so any rise gives more than 70.
            Check(fader.Level() > 70, "dragging the Line fader up raises its level");
            Check(fader.ReflectedScrolls() > 0, "the fader heard its scroll messages first (reflection)");
            Shot("2-fader-dragged");
            platform::ui::MoveMouse(platform::ui::CenterOf(m_sheet.m_mixer.m_faders[2].m_hWnd));
        },
        [this] {
            Check(m_sheet.m_status.Text() == "Phono input level", "hovering a fader shows its text in the message bar");
            Shot("3-hover");
            // Ctrl+Tab to the other page and back while the fader hovers.
            platform::ui::KeyDown(VK_CONTROL);
            platform::ui::PressKey(VK_TAB);
            platform::ui::KeyUp(VK_CONTROL);
        },
        [this] {
            // The chain behind this: OnKillActive releases the capture, the fader drops its hover,
            // and a message with neither text nor id empties the bar.
            Check(m_sheet.m_status.Text().IsEmpty(), "leaving the page ends the hover");
            m_sheet.SetActivePage(0);
            // The same point as before, but only a mouse move inside the fader starts a hover.
            platform::ui::MoveMouse(platform::ui::CenterOf(m_sheet.m_mixer.m_faders[2].m_hWnd));
        },
        [this] {
            Check(m_sheet.m_status.Text() == "Phono input level", "back on the page, the fader hovers again");
            platform::ui::MoveMouse(POINT{20, 700});
        },
        [this] {
            Check(m_sheet.m_status.Text().IsEmpty(), "leaving it clears the bar");
            platform::ui::ClickWindow(m_sheet.m_mixer.m_name.m_hWnd);
            // End puts the caret behind "Studio A", so the typed text is appended.
            platform::ui::PressKey(VK_END);
            platform::ui::Type(" live");
        },
        [this] {
            CString strName;
            m_sheet.m_mixer.m_name.GetWindowText(strName);
            Check(strName == "Studio A live", "typing into the bound edit field");
            Check(m_sheet.m_mixer.m_name.ColourRequests() > 0,
                  "the edit field chose its colours (reflected WM_CTLCOLOREDIT)");
            Shot("4-typed");
            // Earlier page changes may have been counted, so the next step compares with this
            // value and not with zero.
            m_nTabChangesBefore = m_sheet.m_tabs.Changes();
            CRect rcTab;
            m_sheet.m_tabs.GetItemRect(1, &rcTab);
            platform::ui::Click(platform::ui::ClientToScreenPoint(m_sheet.m_tabs.m_hWnd, rcTab.CenterPoint()));
        },
        [this] {
            Check(m_sheet.GetActivePage() == &m_sheet.m_list, "the second tab shows its page");
            Check(m_sheet.m_tabs.Changes() == m_nTabChangesBefore + 1, "the sheet's tab control heard the change first");
            CRect rcItem;
            m_sheet.m_list.m_list.GetItemRect(2, &rcItem, LVIR_BOUNDS);
            platform::ui::Click(platform::ui::ClientToScreenPoint(m_sheet.m_list.m_list.m_hWnd, rcItem.CenterPoint()));
        },
        [this] {
            Check(m_sheet.m_list.m_list.Selected() == 2 && m_sheet.m_list.m_strChosen == "Sunset",
                  "picking a colour set reaches the list, then its page");
            Shot("5-colour-set");
            m_sheet.SetActivePage(0);
            // The message carries the colour depth in wParam and the screen size in lParam. It
            // goes to the sheet, so the next step tests that it is passed down to the fader.
            m_sheet.SendMessage(WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768));
        },
        [this, &fader] {
            Check(fader.DisplayDepth() == 16, "WM_DISPLAYCHANGE reached the faders on a page");
            Shot("6-sixteen-bits");
            platform::ui::PressKey(VK_ESCAPE);
        },
    };
    // This only queues the first step: the windows it uses do not exist until DoModal has created
    // them.
    RunStep(0);
}
