// The track bar window ("msctls_trackbar32"): TBM_* messages over the model,
// mouse and keys, scroll notifications to the parent, classic painting.
// The style is read anew for every paint and hit test, so a style changed
// with SetWindowLong takes effect at once.
#pragma once

#include "CTrackBarLayout.h"
#include "CTrackBarModel.h"

#include <windows.h>

namespace platform::comctl {

class CTrackBar {
public:
    explicit CTrackBar(HWND window) : m_hWnd(window) {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class EGesture { None, Thumb, Paging };

    CTrackBarLayout Layout() const;
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    void Notify(UINT code) const;
    void Redraw(BOOL redraw) const;
    void ApplyAutomaticTicks();

    // Input
    void OnButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnButtonUp();
    void OnRepeatTimer();
    void PageTowards(int along);
    void EndGesture(bool sendPosition);
    bool OnKeyDown(WPARAM key);

    // Drawing
    void Paint(HDC dc) const;
    void PaintTicks(HDC dc, const CTrackBarLayout& layout, const RECT& strip, bool before) const;

    HWND m_hWnd;
    CTrackBarModel m_model;
    int m_nFixedThumbLength = 0;
    EGesture m_eGesture = EGesture::None;
    int m_nGrabOffset = 0;     // mouse along the track minus the thumb's start
    int m_nPageTarget = 0;     // where the mouse holds a page gesture
    static constexpr UINT PAGE_NONE = ~0u;
    UINT m_nPageCode = PAGE_NONE;   // TB_PAGEUP or TB_PAGEDOWN once the gesture paged
    bool m_bFocused = false;
    HFONT m_hFont = nullptr;
};

} // namespace platform::comctl
