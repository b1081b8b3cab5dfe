// How a common control keeps its object: the window's first extra pointer
// holds it from WM_NCCREATE to WM_NCDESTROY, and one procedure template
// forwards every message to the object's OnMessage. The skin protocol's
// private messages (WM_USER + 0x100 ... + 0x111) are sent to every child of a
// skinned container and must mean nothing to a standard control, so they are
// answered here, before any control sees them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

// Dialog codes and scroll codes the controls answer and send; guarded, since
// the window library's header may define them as well.
#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTCHARS 0x0080
#endif
#ifndef SB_THUMBPOSITION
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#endif
#ifndef SB_LINELEFT
#define SB_LINELEFT 0
#define SB_LINERIGHT 1
#define SB_PAGELEFT 2
#define SB_PAGERIGHT 3
#define SB_LEFT 6
#define SB_RIGHT 7
#endif

namespace platform::comctl {

constexpr UINT SKIN_PROTOCOL_FIRST = WM_USER + 0x100;
constexpr UINT SKIN_PROTOCOL_LAST = WM_USER + 0x111;

template <class TControl>
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* control = reinterpret_cast<TControl*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCCREATE && !control) {
        control = new TControl(window);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(control));
    }
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message >= SKIN_PROTOCOL_FIRST && message <= SKIN_PROTOCOL_LAST)
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        std::unique_ptr<TControl> owned(control);
        owned->OnMessage(message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return control->OnMessage(message, wParam, lParam);
}

// WM_PAINT for a control: into the DC in wParam when one is given (how
// owners compose a control into their own bitmap), else a paint cycle.
template <class TPaint>
LRESULT PaintMessage(HWND window, WPARAM wParam, TPaint paint)
{
    if (wParam) {
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    PAINTSTRUCT cycle{};
    HDC dc = BeginPaint(window, &cycle);
    if (dc)
        paint(dc);
    EndPaint(window, &cycle);
    return 0;
}

// Copies text into a caller's buffer of `size` characters, cut to fit and
// always terminated; returns the characters copied.
inline size_t CopyText(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

// Registers one control class of this module; a class already registered by
// this module counts as done.
bool RegisterControlClass(const char* name, WNDPROC procedure, UINT style, int backgroundColour,
                          LPCSTR cursor = IDC_ARROW);

// Sends WM_NOTIFY to the control's parent with its id filled in; `header`
// starts the notification record.
LRESULT NotifyParent(HWND control, UINT code, NMHDR& header);
LRESULT NotifyParent(HWND control, UINT code);

// The GUI font controls use until WM_SETFONT gives them one.
HFONT DefaultControlFont();

} // namespace platform::comctl
