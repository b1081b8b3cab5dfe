// What the edit, list box and combo box share, all on the public API: the
// C++ object behind a control's window, notifications to the parent, the
// WM_CTLCOLOR* answer, and the fonts a control draws with.
#pragma once

#include <windows.h>

#include <string>

namespace platform::controls {

// A control keeps its object in the first pointer of its window extra bytes.
constexpr int CONTROL_EXTRA_BYTES = sizeof(void*);

template <typename T>
T* ControlOf(HWND window)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, 0));
}

inline void AttachControl(HWND window, void* control)
{
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(control));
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

// The ANSI code page's case-insensitive comparison of two texts, for the
// list's sort order and its searches: < 0, 0 or > 0.
int CompareTextNoCase(const std::string& a, const std::string& b);
// True when `text` starts with `prefix`, ignoring case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

} // namespace platform::controls
