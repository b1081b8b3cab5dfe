// The shell's ShellExecuteA and its result codes.
#pragma once

#include "windef.h"

// Results up to 32 are errors; above 32 the call succeeded.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

extern "C" {
// "open" (or NULL) on a program starts it with `parameters` (split by the
// platform's command-line rules, never by a shell) in `directory`; on a
// document runs the command of its file type (HKEY_CLASSES_ROOT\.ext), or
// hands it to xdg-open; on a URL ("scheme:...") hands it to xdg-open. The
// show command does not apply to programs of the host.
HINSTANCE WINAPI ShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT showCommand);
}
#define ShellExecute ShellExecuteA

// The notification area belongs to the window system.
#if __has_include(<platform/notify_icon.h>)
#include <platform/notify_icon.h>
#endif
