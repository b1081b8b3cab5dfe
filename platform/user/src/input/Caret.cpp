// The caret: one per thread, a small block inverted on its window's client
// area, blinking on the platform clock.
//
// It is drawn by inverting the pixels under it, so drawing it twice takes it
// away again; m_bDrawn says whether the screen shows it now. It is visible
// when its hide count is 0 and its window is not painting. BeginPaint takes
// it off the screen and EndPaint puts it back, so a window that paints from
// cached pictures (the skinned edit copies its layers between the two) still
// ends each paint with the caret on top. A window hidden by clearing
// WS_VISIBLE gets no pixels from GetDC, so the caret is only counted as
// drawn when its window is visible.
#include "input/Caret.h"

namespace platform::user::caret {

namespace {

constexpr UINT DEFAULT_BLINK_MILLISECONDS = 530;
UINT g_nBlinkMilliseconds = DEFAULT_BLINK_MILLISECONDS;   // a system setting, as on the platform

struct CCaretState {
    HWND m_hWnd = nullptr;
    HBITMAP m_hBitmap = nullptr;   // NULL: solid; (HBITMAP)1: grey; else the shape, inverted with SRCINVERT
    SIZE m_size{};
    POINT m_pos{};
    int m_nHideCount = 1;          // a new caret is hidden
    bool m_bPainting = false;      // its window is between BeginPaint and EndPaint
    bool m_bDrawn = false;
    UINT_PTR m_nTimer = 0;
};

thread_local CCaretState t_caret;

bool IsGreyShape(HBITMAP bitmap) { return bitmap == reinterpret_cast<HBITMAP>(1); }

void Invert(CCaretState& caret)
{
    HDC dc = GetDC(caret.m_hWnd);
    if (!dc)
        return;
    const POINT& pos = caret.m_pos;
    if (!caret.m_hBitmap) {
        PatBlt(dc, pos.x, pos.y, caret.m_size.cx, caret.m_size.cy, DSTINVERT);
    } else if (IsGreyShape(caret.m_hBitmap)) {
        static const WORD CHECKER[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, CHECKER);
        HBRUSH brush = CreatePatternBrush(pattern);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        PatBlt(dc, pos.x, pos.y, caret.m_size.cx, caret.m_size.cy, PATINVERT);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        DeleteObject(pattern);
    } else {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, caret.m_hBitmap);
        BitBlt(dc, pos.x, pos.y, caret.m_size.cx, caret.m_size.cy, source, 0, 0, SRCINVERT);
        SelectObject(source, old);
        DeleteDC(source);
    }
    ReleaseDC(caret.m_hWnd, dc);
}

bool IsVisible(const CCaretState& caret) { return caret.m_hWnd && caret.m_nHideCount == 0 && !caret.m_bPainting; }

void Erase(CCaretState& caret)
{
    if (!caret.m_bDrawn)
        return;
    caret.m_bDrawn = false;
    if (IsWindow(caret.m_hWnd))
        Invert(caret);
}

void Draw(CCaretState& caret)
{
    if (caret.m_bDrawn || !IsVisible(caret) || !IsWindowVisible(caret.m_hWnd))
        return;
    Invert(caret);
    caret.m_bDrawn = true;
}

void StopBlinking(CCaretState& caret)
{
    if (caret.m_nTimer)
        KillTimer(nullptr, caret.m_nTimer);
    caret.m_nTimer = 0;
}

void CALLBACK Blink(HWND, UINT, UINT_PTR, DWORD)
{
    CCaretState& caret = t_caret;
    if (caret.m_bDrawn)
        Erase(caret);
    else
        Draw(caret);
}

// Shows the caret solid now and blinks it from here: a caret that moves or
// reappears is seen at once, not half a blink later.
void RestartBlinking(CCaretState& caret)
{
    StopBlinking(caret);
    Draw(caret);
    if (IsVisible(caret) && g_nBlinkMilliseconds != INFINITE)
        caret.m_nTimer = SetTimer(nullptr, 0, g_nBlinkMilliseconds, Blink);
}

void Destroy(CCaretState& caret)
{
    StopBlinking(caret);
    Erase(caret);
    caret = CCaretState{};
}

// The caret's window when `window` names it (NULL names whichever has it).
bool IsCaretWindow(const CCaretState& caret, HWND window)
{
    return caret.m_hWnd && (!window || window == caret.m_hWnd);
}

} // namespace

void HideForPaint(HWND window)
{
    CCaretState& caret = t_caret;
    if (caret.m_hWnd != window || caret.m_bPainting)
        return;
    Erase(caret);
    caret.m_bPainting = true;
}

void ShowAfterPaint(HWND window)
{
    CCaretState& caret = t_caret;
    if (caret.m_hWnd != window || !caret.m_bPainting)
        return;
    caret.m_bPainting = false;
    if (IsVisible(caret))
        RestartBlinking(caret);
}

void OnWindowDestroyed(HWND window)
{
    CCaretState& caret = t_caret;
    if (caret.m_hWnd && caret.m_hWnd == window) {
        caret.m_bDrawn = false;   // its pixels go with the window
        Destroy(caret);
    }
}

} // namespace platform::user::caret

using namespace platform::user::caret;

extern "C" {

BOOL WINAPI CreateCaret(HWND window, HBITMAP bitmap, int width, int height)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    CCaretState& caret = t_caret;
    Destroy(caret);
    caret.m_hWnd = window;
    caret.m_hBitmap = bitmap;
    if (bitmap && !IsGreyShape(bitmap)) {
        BITMAP info{};
        if (!GetObjectA(bitmap, sizeof(info), &info)) {
            caret = CCaretState{};
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        caret.m_size = SIZE{info.bmWidth, info.bmHeight};
    } else {
        // 0 means the width (height) of a window border.
        caret.m_size = SIZE{width ? width : GetSystemMetrics(SM_CXBORDER), height ? height : GetSystemMetrics(SM_CYBORDER)};
    }
    return TRUE;
}

BOOL WINAPI DestroyCaret()
{
    CCaretState& caret = t_caret;
    if (!caret.m_hWnd)
        return FALSE;
    Destroy(caret);
    return TRUE;
}

BOOL WINAPI ShowCaret(HWND window)
{
    CCaretState& caret = t_caret;
    if (!IsCaretWindow(caret, window))
        return FALSE;
    if (caret.m_nHideCount > 0 && --caret.m_nHideCount == 0)
        RestartBlinking(caret);
    return TRUE;
}

BOOL WINAPI HideCaret(HWND window)
{
    CCaretState& caret = t_caret;
    if (!IsCaretWindow(caret, window))
        return FALSE;
    if (caret.m_nHideCount++ == 0) {
        StopBlinking(caret);
        Erase(caret);
    }
    return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y)
{
    CCaretState& caret = t_caret;
    if (!caret.m_hWnd)
        return FALSE;
    if (caret.m_pos.x == x && caret.m_pos.y == y)
        return TRUE;
    Erase(caret);
    caret.m_pos = POINT{x, y};
    if (IsVisible(caret))
        RestartBlinking(caret);
    return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT point)
{
    CCaretState& caret = t_caret;
    if (!caret.m_hWnd || !point)
        return FALSE;
    *point = caret.m_pos;
    return TRUE;
}

UINT WINAPI GetCaretBlinkTime()
{
    return g_nBlinkMilliseconds;
}

BOOL WINAPI SetCaretBlinkTime(UINT milliseconds)
{
    if (milliseconds == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    g_nBlinkMilliseconds = milliseconds;
    CCaretState& caret = t_caret;
    if (caret.m_nTimer)
        RestartBlinking(caret);
    return TRUE;
}

} // extern "C"
