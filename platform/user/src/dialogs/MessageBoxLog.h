// The test hook of message boxes: every box shown is logged, and a hook a
// test installs may answer it.
#pragma once

#include <windows.h>

#include <string>

namespace platform::user {

// Logs the box and asks the hook; the hook's answer, or 0 without a hook.
int AskMessageBoxHook(HWND box, HWND owner, const std::string& text, const std::string& caption, UINT type);
// Logs a box without asking the hook (a console program's box).
void LogMessageBox(HWND box, HWND owner, const std::string& text, const std::string& caption, UINT type);

} // namespace platform::user
