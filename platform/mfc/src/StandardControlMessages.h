// The standard controls' messages the wrappers send that winuser.h does
// not declare yet, with the platform's numbers.
#pragma once

#include <afxstr.h>
#include <windows.h>

#ifndef BM_GETCHECK
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#endif
#ifndef STM_SETICON
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#endif
#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#endif
#ifndef SBM_SETPOS
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#endif

// The item text of a list box or a combo box into a CString: the length
// message, then the text message.
inline void AfxGetItemText(HWND hControl, UINT nLengthMessage, UINT nTextMessage, int nIndex, CString& rString)
{
    const LRESULT lLength = ::SendMessageA(hControl, nLengthMessage, static_cast<WPARAM>(nIndex), 0);
    if (lLength < 0) {
        rString.Empty();
        return;
    }
    ::SendMessageA(hControl, nTextMessage, static_cast<WPARAM>(nIndex),
                   reinterpret_cast<LPARAM>(rString.GetBuffer(static_cast<int>(lLength))));
    rString.ReleaseBuffer();
}
