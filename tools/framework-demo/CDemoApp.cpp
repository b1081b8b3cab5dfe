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
    const bool bScript = strCmdLine.Left(9) == "--script ";
    if (bScript)
        platform::clock::UseVirtual(0);
    if (!m_frame.CreateFrame())
        return FALSE;
    m_pMainWnd = &m_frame;
    if (!bScript)
        return TRUE;   // the message loop runs until the window closes
    m_nScriptResult = RunScript(static_cast<LPCSTR>(strCmdLine.Mid(9))) ? 0 : 1;
    if (m_frame.m_hWnd)
        m_frame.DestroyWindow();
    return FALSE;
}

int CDemoApp::ExitInstance()
{
    return m_nScriptResult >= 0 ? m_nScriptResult : CWinApp::ExitInstance();
}

BOOL CDemoApp::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F12 && m_frame.m_hWnd) {
        m_frame.SaveScreen();
        return TRUE;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

bool CDemoApp::Shot(const std::string& strFolder, const char* pszName)
{
    platform::ui::RunUntilIdle();
    const std::string strPath = strFolder + "/" + pszName + ".png";
    if (!platform::display::SaveScreenshot(strPath)) {
        std::fprintf(stderr, "framework-demo: cannot write %s\n", strPath.c_str());
        return false;
    }
    std::printf("%s\n", strPath.c_str());
    return true;
}

bool CDemoApp::Check(bool bOk, const char* pszWhat)
{
    std::printf("%s: %s\n", bOk ? "ok" : "FAILED", pszWhat);
    return bOk;
}

// Drags a fader, points at another, types a name, switches to the colour
// sets and picks one, then tells the windows the display went to 16 bits.
bool CDemoApp::RunScript(const std::string& strFolder)
{
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    bool bOk = Shot(strFolder, "1-start");

    CDemoFader& fader = m_frame.m_mixer.m_faders[0];
    CRect rcThumb;
    fader.GetThumbRect(&rcThumb);
    const POINT ptFrom = platform::ui::ClientToScreenPoint(fader.m_hWnd, rcThumb.CenterPoint());
    platform::ui::Drag(ptFrom, POINT{ptFrom.x, ptFrom.y - 60}, 6);
    platform::ui::RunUntilIdle();
    bOk &= Check(fader.Level() > 70, "dragging the Line fader up raises its level");
    bOk &= Check(fader.ReflectedScrolls() > 0, "the fader heard its scroll messages first (reflection)");
    bOk &= Shot(strFolder, "2-fader-dragged");

    platform::ui::MoveMouse(platform::ui::CenterOf(m_frame.m_mixer.m_faders[2].m_hWnd));
    platform::ui::RunUntilIdle();
    bOk &= Check(m_frame.m_status.Text() == "Phono input level", "hovering a fader shows its text in the message bar");
    bOk &= Shot(strFolder, "3-hover");
    platform::ui::MoveMouse(POINT{20, 700});
    platform::ui::RunUntilIdle();
    bOk &= Check(m_frame.m_status.Text().IsEmpty(), "leaving it clears the bar");

    platform::ui::ClickWindow(m_frame.m_mixer.m_name.m_hWnd);
    platform::ui::PressKey(VK_END);
    platform::ui::Type(" live");
    platform::ui::RunUntilIdle();
    CString strName;
    m_frame.m_mixer.m_name.GetWindowText(strName);
    bOk &= Check(strName == "Studio A live", "typing into the bound edit field");
    bOk &= Check(m_frame.m_mixer.m_name.ColourRequests() > 0,
                 "the edit field chose its colours (reflected WM_CTLCOLOREDIT)");
    bOk &= Shot(strFolder, "4-typed");

    CRect rcTab;
    m_frame.m_tabs.GetItemRect(1, &rcTab);
    platform::ui::Click(platform::ui::ClientToScreenPoint(m_frame.m_tabs.m_hWnd, rcTab.CenterPoint()));
    platform::ui::RunUntilIdle();
    bOk &= Check(m_frame.m_list.IsWindowVisible() && !m_frame.m_mixer.IsWindowVisible(), "the second tab shows its page");
    bOk &= Check(m_frame.m_tabs.Changes() == 1, "the tab control heard the change first");
    CRect rcItem;
    m_frame.m_list.m_list.GetItemRect(2, &rcItem, LVIR_BOUNDS);
    platform::ui::Click(platform::ui::ClientToScreenPoint(m_frame.m_list.m_list.m_hWnd, rcItem.CenterPoint()));
    platform::ui::RunUntilIdle();
    bOk &= Check(m_frame.m_list.m_list.Selected() == 2 && m_frame.m_list.m_strChosen == "Sunset",
                 "picking a colour set reaches the list, then its page");
    bOk &= Shot(strFolder, "5-colour-set");

    m_frame.m_tabs.SetCurSel(0);
    m_frame.ShowPage(0);
    m_frame.SendMessage(WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768));
    bOk &= Check(fader.DisplayDepth() == 16, "WM_DISPLAYCHANGE reached the faders on a page");
    bOk &= Shot(strFolder, "6-sixteen-bits");
    return bOk;
}
