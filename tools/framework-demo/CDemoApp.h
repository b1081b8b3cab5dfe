// The demo's application object. With "--script FOLDER" on the command
// line it drives itself as a person would (headless), writes screenshots
// into FOLDER and ends with 0 when every step did what it should.
#pragma once

#include "CDemoFrame.h"

#include <string>

class CDemoApp : public CWinApp {
public:
    CDemoApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // F12 (before any window's own translation) saves the screen.
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    bool RunScript(const std::string& strFolder);
    bool Shot(const std::string& strFolder, const char* pszName);
    bool Check(bool bOk, const char* pszWhat);

    CDemoFrame m_frame;
    int m_nScriptResult = -1;
};
