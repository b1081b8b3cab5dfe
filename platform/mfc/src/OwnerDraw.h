// The owner-draw reflection the control wrappers share.
#pragma once

#include <windows.h>

// Reflected owner-draw messages of a control class: TRUE when the message
// was one the class draws (WM_DRAWITEM always; the list messages when
// bListMessages), with its answer in *pResult.
template <class TListControl>
BOOL AfxReflectOwnerDraw(TListControl& control, UINT message, LPARAM lParam, LRESULT* pResult, bool bListMessages)
{
    LRESULT lResult = TRUE;
    if (message != WM_DRAWITEM && !bListMessages)
        return FALSE;
    switch (message) {
    case WM_DRAWITEM:
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        if constexpr (requires { control.MeasureItem(nullptr); })
            control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        if constexpr (requires { control.CompareItem(nullptr); })
            lResult = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        if constexpr (requires { control.DeleteItem(nullptr); })
            control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}
