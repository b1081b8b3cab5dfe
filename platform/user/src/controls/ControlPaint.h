// Drawing helpers the standard controls share: solid fills, the colours a
// control asks its parent for (WM_CTLCOLOR*), its font, its keyboard cues
// and its caption. Written on the public API only, like the controls.
#pragma once

#include <windows.h>

#include <string>

namespace platform::controls {

void FillSolid(HDC dc, const RECT& rect, COLORREF color);
void FillSysColor(HDC dc, const RECT& rect, int colorIndex);

// The brush a control fills its background with comes from its parent's
// WM_CTLCOLOR* answer: ControlColorBrush (ControlSupport.h); the stock
// NULL_BRUSH means "no background".
// Fills `rect` with the brush unless it is the null brush.
void FillBackground(HDC dc, const RECT& rect, HBRUSH brush);

// The font the control was given with WM_SETFONT, or the system font.
HFONT ControlFont(HWND control);
std::string ControlText(HWND control);

// The DT_* flags for the control's keyboard cues: DT_HIDEPREFIX while
// mnemonics are hidden. FocusCueShown: the focus rectangle may be drawn.
UINT MnemonicFormat(HWND control);
bool FocusCueShown(HWND control);

// Caption text in the DC's text colour, or, for a disabled control, the
// platform's engraved look (highlight shadow, then shadow colour on top).
void DrawCaption(HDC dc, const std::string& text, RECT rect, UINT format, bool enabled);

// Images of buttons and statics (IMAGE_BITMAP or IMAGE_ICON): their size,
// and drawing one with its top-left corner at `at`, optionally stretched.
SIZE ImageSize(HANDLE image, UINT type);
void DrawImage(HDC dc, HANDLE image, UINT type, POINT at, SIZE size);
// The image of a disabled control, engraved as the platform shows it: its
// dark parts in the highlight colour one pixel down and right, then in the
// shadow colour in place; its light parts leave the background.
void DrawDisabledImage(HDC dc, HANDLE image, UINT type, POINT at, SIZE size);

// Where a box of `size` sits in `area` for the alignment: horizontal
// -1 left, 0 centre, 1 right; vertical likewise (top, centre, bottom).
POINT AlignBox(const RECT& area, SIZE size, int horizontal, int vertical);

// Selects the control's font into `dc` for the life of the object.
class CFontSelection {
public:
    CFontSelection(HDC dc, HWND control) : m_hDC(dc), m_hOld(SelectObject(dc, ControlFont(control))) {}
    ~CFontSelection() { SelectObject(m_hDC, m_hOld); }
    CFontSelection(const CFontSelection&) = delete;
    CFontSelection& operator=(const CFontSelection&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// Calls `paint(dc, updateRect)` for a WM_PAINT or WM_PRINTCLIENT: into the
// DC given in wParam when there is one (no BeginPaint: a skin paints the
// control into its own layer), else between BeginPaint and EndPaint.
template <typename PaintFunction>
void PaintMessage(HWND window, WPARAM wParam, PaintFunction paint)
{
    if (HDC given = reinterpret_cast<HDC>(wParam)) {
        paint(given);
        return;
    }
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    if (dc)
        paint(dc);
    EndPaint(window, &ps);
}

// The C++ state a control keeps behind its window extra bytes: made on
// WM_NCCREATE, deleted on WM_NCDESTROY (NULL then and before creation).
template <typename State>
State* ControlStateFor(HWND window, UINT message)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(new State));
    State* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        delete state;
        return nullptr;
    }
    return state;
}

// Registers a standard control's class for the system module: global,
// with room for its state pointer and the arrow cursor (or `cursor`).
void RegisterControlClass(HINSTANCE hSystem, const char* name, WNDPROC procedure, UINT style,
                          LPCSTR cursor = IDC_ARROW);

// Whether a WM_STYLECHANGED only toggled WS_VISIBLE (skins clear the bit
// around the standard procedure's work; that is no change of look).
bool OnlyVisibilityChanged(LPARAM styleStruct, WPARAM which);

} // namespace platform::controls
