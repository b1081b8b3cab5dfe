// The demo's application object: it runs the property sheet modally from
// InitInstance and ends with it, as the panel does. With "--script FOLDER"
// on the command line it drives the sheet as a person would (headless),
// one step each time the sheet's loop is idle, writes screenshots into
// FOLDER and ends with 0 when every step did what it should.
#pragma once

#include "CDemoSheet.h"

#include <functional>
#include <string>
#include <vector>

class CDemoApp : public CWinApp {
public:
    CDemoApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // F12 (before any window's own translation) saves the screen.
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    void ScheduleScript(const std::string& strFolder);
    void RunStep(size_t nStep);
    void Shot(const char* pszName);
    void Check(bool bOk, const char* pszWhat);

    CDemoSheet m_sheet;
    std::vector<std::function<void()>> m_steps;
    std::string m_strFolder;
    bool m_bScript = false;
    bool m_bScriptOk = true;
    int m_nTabChangesBefore = 0;
};
