// What the edit, list box and combo box share, all on the public API: the
// C++ object behind a control's window, notifications to the parent, the
// WM_CTLCOLOR* answer, and the fonts a control draws with.
#pragma once

#include "controls/ControlPaint.h"

#include <windows.h>

#include <string>

namespace platform::controls {

// The object behind a control's window (ControlStateFor keeps it in the
// first pointer of the window extra bytes).
template <typename T>
T* ControlOf(HWND window)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, 0));
}

// The window procedure of control class T: its object is made at
// WM_NCCREATE and deleted after WM_NCDESTROY (ControlStateFor, ControlPaint.h),
// and gets every message in between (T::OnMessage).
template <typename T>
LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    T* control = ControlStateFor<T>(window, message);
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    control->m_hWnd = window;
    return control->OnMessage(message, wParam, lParam);
}

// Sends WM_COMMAND (id, code) from `control` to `receiver`.
void Notify(HWND receiver, HWND control, UINT code);
// The brush the parent answers to WM_CTLCOLOR* (`message`) with, after it
// set up the DC's colours; a parent that answers nothing gets the platform's
// defaults. `*pbDefault` tells whether the colours are the platform's own
// (a control may then show its disabled state in COLOR_GRAYTEXT) or the
// parent's choice, which the control keeps in every state.
HBRUSH ControlColorBrush(HWND receiver, HWND control, HDC dc, UINT message, bool* pbDefault = nullptr);

// The control's font (WM_SETFONT; the system font when none) and, made on
// demand, a copy of it drawn without grey levels: text drawn into a DC that
// the caller passed in WM_PAINT's wParam lands in a layer the caller keys
// on one colour, and a glyph edge blended into that colour would survive
// the keying as a fringe of it.
class CControlFont {
public:
    CControlFont() = default;
    CControlFont(const CControlFont&) = delete;
    CControlFont& operator=(const CControlFont&) = delete;
    ~CControlFont();

    void Set(HFONT font);
    HFONT Get() const { return m_hFont; }
    HFONT ForDrawing(bool bIntoCallersLayer);

private:
    HFONT m_hFont = nullptr;
    HFONT m_hHardEdged = nullptr;
};

// The clipboard's CF_TEXT ("" when none, or when it cannot be opened), and
// the clipboard emptied and given `text` as CF_TEXT owned by `owner`.
std::string ReadClipboardText(HWND owner);
bool WriteClipboardText(HWND owner, const std::string& text);

// The metrics of `font` as the window's DC measures it.
TEXTMETRICA FontMetrics(HWND window, HFONT font);

// The ANSI code page's case-insensitive comparison of two texts, for the
// list's sort order and its searches: < 0, 0 or > 0.
int CompareTextNoCase(const std::string& a, const std::string& b);
// True when `text` starts with `prefix`, ignoring case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

} // namespace platform::controls
