// GetSystemMetrics, system colours and their brushes, SystemParametersInfoA.
#include "input/CMouseTracker.h"
#include "painting/CScreenSurface.h"
#include "window/CWindowManager.h"

#include <array>
#include <mutex>

using namespace platform::user;

namespace {

// The desktop's colour scheme: the platform's "Windows Standard" colours.
std::array<COLORREF, COLOR_MENUBAR + 1> g_colors = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(236, 233, 216)};

// Guards the brush cache, and keeps a colour and its cached brush in step while SetSysColors
// replaces them.
std::mutex g_brushMutex;
// Indexed by COLOR_* like the colours. An entry stays null until GetSysColorBrush is first asked
// for it.
std::array<HBRUSH, COLOR_MENUBAR + 1> g_brushes{};

} // namespace

namespace platform::user {

// The height the task bar takes at the bottom of the screen.
int TaskBarHeight()
{
    // The maximized and full-screen heights and the work area all subtract this value, so they
    // change together.
    return 28;
}

} // namespace platform::user

extern "C" {

int WINAPI GetSystemMetrics(int index)
{
    // Asked for on each call, so the metrics built from it follow the window manager's current
    // screen size.
    const SIZE screen = CWindowManager::Instance().ScreenSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXTRACK:
        return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXTRACK:
        return screen.cy;
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
        return screen.cx;
    case SM_CYFULLSCREEN:
        // Leaves room for the task bar and a caption, whose 19 must match SM_CYCAPTION below. A
        // screen 768 high gives 768 - 28 - 19 = 721.
        return screen.cy - TaskBarHeight() - 19;
    case SM_CYMAXIMIZED:
        // The caption is part of a maximized window, so only the task bar comes off: 768 gives
        // 740.
        return screen.cy - TaskBarHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_SWAPBUTTON:
    case SM_MENUDROPALIGNMENT:
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    // An unknown index gives the same 0 as the metrics above that are truly zero, and no error is
    // set.
    default:
        return 0;
    }
}

DWORD WINAPI GetSysColor(int index)
{
    // The 0 for a bad index is also the value of black, so the result alone does not show a
    // failure.
    if (index < 0 || index >= static_cast<int>(g_colors.size()))
        return 0;
    return g_colors[static_cast<size_t>(index)];
}

HBRUSH WINAPI GetSysColorBrush(int index)
{
    if (index < 0 || index >= static_cast<int>(g_colors.size()))
        return nullptr;
    // The lock covers both the test and the creation, so two threads asking at once share one
    // brush.
    std::lock_guard lock(g_brushMutex);
    // A reference into the cache, so the brush created below is kept and later callers get the
    // same handle. It is shared, and callers must not delete it.
    HBRUSH& brush = g_brushes[static_cast<size_t>(index)];
    if (!brush)
        brush = CreateSolidBrush(g_colors[static_cast<size_t>(index)]);
    return brush;
}

BOOL WINAPI SetSysColors(int count, const INT* indices, const COLORREF* colors)
{
    // A count of 0 is valid even with null arrays; it changes no colour but still posts the notice
    // below.
    if (count < 0 || (count && (!indices || !colors))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        // The block ends the lock before the windows are notified, so it is not held during calls
        // into the window manager.
        std::lock_guard lock(g_brushMutex);
        for (int i = 0; i < count; ++i) {
            const int index = indices[i];
            // A bad index is skipped and the remaining pairs still apply. The call returns TRUE
            // all the same.
            if (index < 0 || index >= static_cast<int>(g_colors.size()))
                continue;
            g_colors[static_cast<size_t>(index)] = colors[i];
            // Only a brush already handed out needs a successor. An empty entry is filled from the
            // new colour at the next GetSysColorBrush.
            if (g_brushes[static_cast<size_t>(index)]) {
                // Old brushes may still be selected somewhere; they stay valid.
                g_brushes[static_cast<size_t>(index)] = CreateSolidBrush(colors[i]);
            }
        }
    }
    // Only the desktop's direct children, the top-level windows, are told. Posting lets the caller
    // go on without waiting for their handlers.
    for (CWindow* window : CWindowManager::Instance().Desktop().m_apChildren)
        PostMessageA(window->m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT)
{
    CMouseTracker& tracker = CMouseTracker::Instance();
    // Writes one UINT result for the getters. With a null pointer it returns false, and the case
    // then breaks to the common error exit.
    auto answer = [pvParam](UINT value) {
        if (!pvParam)
            return false;
        *static_cast<UINT*>(pvParam) = value;
        return true;
    };
    switch (action) {
    case SPI_GETMOUSEHOVERTIME:
        if (answer(tracker.HoverTime()))
            return TRUE;
        break;
    case SPI_GETMOUSEHOVERWIDTH:
        if (answer(tracker.HoverWidth()))
            return TRUE;
        break;
    case SPI_GETMOUSEHOVERHEIGHT:
        if (answer(tracker.HoverHeight()))
            return TRUE;
        break;
    // The setters take their value from uiParam and do not look at pvParam.
    case SPI_SETMOUSEHOVERTIME:
        tracker.SetHoverTime(uiParam);
        return TRUE;
    case SPI_SETMOUSEHOVERWIDTH:
        tracker.SetHoverWidth(uiParam);
        return TRUE;
    case SPI_SETMOUSEHOVERHEIGHT:
        tracker.SetHoverHeight(uiParam);
        return TRUE;
    case SPI_GETWORKAREA: {
        if (!pvParam)
            break;
        // The work area is the screen without the task bar: 1024 by 768 gives (0, 0, 1024, 740).
        // Its height must agree with SM_CYMAXIMIZED.
        const SIZE screen = CWindowManager::Instance().ScreenSize();
        *static_cast<RECT*>(pvParam) = RECT{0, 0, screen.cx, screen.cy - TaskBarHeight()};
        return TRUE;
    }
    case SPI_GETMENUSHOWDELAY:
        if (!pvParam)
            break;
        *static_cast<DWORD*>(pvParam) = 400;   // ms before a hovered submenu opens
        return TRUE;
    default:
        break;
    }
    // Reached for an unknown action and for a getter without a buffer.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // extern "C"
