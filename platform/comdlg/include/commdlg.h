// The common dialogs: the colour chooser (ChooseColorA), as the platform's
// common-dialog module offers it. Link with platform_comdlg.
#pragma once

#include <windows.h>

extern "C" {

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;   // 16 colours, read and written back on OK
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} CHOOSECOLORA, *LPCHOOSECOLORA, CHOOSECOLOR, *LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// Extended errors (CommDlgExtendedError).
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B

// Opens the modal colour chooser owned by hwndOwner (which is disabled
// while it runs). TRUE when the user chose a colour (rgbResult, and the
// custom colours written back); FALSE when cancelled or on an error
// (CommDlgExtendedError tells which; 0 for a cancel). A hook procedure
// (CC_ENABLEHOOK) sees every message of the chooser before it does, the
// first being WM_INITDIALOG with lParam = the record; answering nonzero
// keeps the chooser's own handling from running. Custom templates are not
// offered (CDERR_NOTEMPLATE).
BOOL WINAPI ChooseColorA(LPCHOOSECOLORA choose);
DWORD WINAPI CommDlgExtendedError();

} // extern "C"
