// The item text of a list box or a combo box into a CString, shared by
// both wrappers.
#pragma once

#include <afxstr.h>
#include <windows.h>

// The length message, then the text message.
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
