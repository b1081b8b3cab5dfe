/*
 * Makes the windows the tests start from: plain children with no framework object behind them,
 * ready to be attached or subclassed, and a framework-created top-level window to hold them.
 */
#include "FrameworkTest.h"

namespace mfc_test {

LPCSTR PlainClass()
{
    static const char kName[] = "MfcTestPlain";
    WNDCLASSA wndClass{};
    wndClass.lpfnWndProc = DefWindowProcA;
    wndClass.hInstance = GetModuleHandleA(NULL);
    wndClass.lpszClassName = kName;
    // Runs for each child made; AfxRegisterClass also succeeds when the class is already
    // registered.
    AfxRegisterClass(&wndClass);
    return kName;
}

HWND MakePlainChild(HWND hParent, int nID, const RECT& rect)
{
    return CreateWindowExA(0, PlainClass(), "", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                           GetModuleHandleA(NULL), NULL);
}

BOOL CLogWnd::CreateTopLevel(LPCSTR lpszName, const RECT& rect)
{
    return CreateEx(0, NULL, lpszName, WS_POPUP | WS_CAPTION | WS_VISIBLE, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, NULL, NULL);
}

} // namespace mfc_test
