// The framework's private window messages (numbered as the framework's).
#pragma once

#define WM_SETMESSAGESTRING 0x0362  // wParam: string id, or lParam: the text
#define WM_IDLEUPDATECMDUI 0x0363   // wParam: disable items without handlers
#define WM_INITIALUPDATE 0x0364     // a view's first update
#define WM_COMMANDHELP 0x0365       // lParam: help context; TRUE when handled
#define WM_KICKIDLE 0x036A          // a modal loop is idle: lParam = idle count
