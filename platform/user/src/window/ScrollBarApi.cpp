// The scroll-bar functions (SetScrollInfo and its kin, ShowScrollBar,
// EnableScrollBar) for both kinds of bar: SB_CTL goes to the SCROLLBAR
// control as SBM_* messages; SB_HORZ and SB_VERT are the bars in a
// window's frame (WS_HSCROLL, WS_VSCROLL), whose values the window keeps.
// Setting a frame bar's range or page shows the bar when the range needs
// it and hides it when not, or with SIF_DISABLENOSCROLL disables it instead.
#include "window/FrameScrollBars.h"

#include "controls/ScrollBarPainter.h"
#include "controls/ScrollBarTracker.h"
#include "input/WindowTracking.h"
#include "painting/CNonClientLayout.h"
#include "window/CWindowManager.h"

using namespace platform::controls;
using namespace platform::user;

namespace {

bool IsFrameBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }
DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Two sizes pass: the full structure, and the shorter one that ends before the last int,
// nTrackPos. A null pointer fails before cbSize is read.
bool ValidInfo(const SCROLLINFO* info)
{
    return info && (info->cbSize == sizeof(SCROLLINFO) || info->cbSize == sizeof(SCROLLINFO) - sizeof(int));
}

// SB_BOTH passes here because ShowScrollBar and EnableScrollBar accept it. Callers that work on
// one bar must reject it themselves before they use bar as an array index.
std::shared_ptr<CWindow> FrameBarWindow(HWND handle, int bar)
{
    if (!IsFrameBar(bar) && bar != SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CWindowManager::Instance().FindOrFail(handle);
}

// Shows or hides one frame bar; the frame is laid out again.
void ShowFrameBar(CWindow& window, int bar, bool show)
{
    const DWORD bit = StyleBit(bar);
    // The style bit is the record of whether the bar is shown. Leaving early when it already
    // matches spares a new frame layout on each range update.
    if (((window.m_dwStyle & bit) != 0) == show)
        return;
    if (show)
        window.m_dwStyle |= bit;
    else
        window.m_dwStyle &= ~bit;
    // The style bit must be set before this call, since SWP_FRAMECHANGED makes the frame be worked
    // out again from the window's state. The other flags keep position, size, z-order and
    // activation as they were.
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the position the model holds after ApplyScrollInfo, which callers should use instead of
// the one they passed in.
int SetFrameInfo(CWindow& window, int bar, const SCROLLINFO& info, BOOL redraw)
{
    tagSCROLLMODEL& model = window.m_aScrollModels[bar];
    const bool changed = ApplyScrollInfo(model, info);
    // During a thumb drag nTrackPos belongs to the tracker, which stores it through ShowTrack. At
    // other times it follows nPos, so a program that moves the bar leaves no stale drag position.
    if (window.m_aScrollTracks[bar].part != EScrollPart::Thumb)
        model.nTrackPos = model.nPos;
    // A call that sets only the position never shows, hides or disables the bar. The test runs on
    // the updated model, so a new page size counts even when the range came from an earlier call.
    if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool needed = NeedsScrolling(model);
        if (info.fMask & SIF_DISABLENOSCROLL) {
            if (!needed)
                ShowFrameBar(window, bar, true);
            model.uDisabledArrows = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
        } else {
            ShowFrameBar(window, bar, needed);
        }
    }
    // redraw controls only this repaint. Showing or hiding the bar above lays the frame out again
    // even when redraw is FALSE.
    if (changed && redraw)
        RedrawFrame(window);
    return model.nPos;
}

// The rectangle is relative to the window's top-left corner, as a window DC expects. It is
// computed anew on each call, so it follows a frame that changes during a drag.
RECT FrameBarRect(const CWindow& window, int bar)
{
    const CNonClientLayout layout = CNonClientLayout::ForWindow(window);
    return bar == SB_VERT ? layout.m_rcVerticalScroll : layout.m_rcHorizontalScroll;
}

// Lets the shared tracking loop drive a frame bar as it would any other IScrollBarSite. The bar's
// state lives in the window's arrays at index m_nBar, and the shared pointer keeps the window
// object alive if a scroll handler destroys the window in the middle of the loop.
class CFrameBarSite : public IScrollBarSite {
public:
    CFrameBarSite(std::shared_ptr<CWindow> window, int bar) : m_pWindow(std::move(window)), m_nBar(bar) {}
    HWND Window() const override { return m_pWindow->m_hWnd; }
    RECT BarOnScreen() const override
    {
        RECT rect = FrameBarRect(*m_pWindow, m_nBar);
        const RECT windowRect = m_pWindow->WindowRectOnScreen();
        // With the window at (100, 50), a bar whose left top is (180, 20) in the frame lands at
        // (280, 70) on the screen.
        OffsetRect(&rect, windowRect.left, windowRect.top);
        return rect;
    }
    // A copy, so the tracker must ask again to see changes a scroll handler made.
    tagSCROLLMODEL Model() const override { return m_pWindow->m_aScrollModels[m_nBar]; }
    void ShowTrack(const tagSCROLLTRACK& track, int trackPos) override
    {
        // Both values are stored before painting, so a full frame paint through
        // PaintFrameScrollBars draws the same pressed part.
        m_pWindow->m_aScrollTracks[m_nBar] = track;
        m_pWindow->m_aScrollModels[m_nBar].nTrackPos = trackPos;
        // The window DC is needed because the bar lies outside the client area. If there is none,
        // only the painting is skipped; the track is already stored.
        HDC dc = GetWindowDC(m_pWindow->m_hWnd);
        if (!dc)
            return;
        const RECT rect = FrameBarRect(*m_pWindow, m_nBar);
        PaintScrollBar(dc, rect, m_pWindow->m_aScrollModels[m_nBar], track, !(m_pWindow->m_dwStyle & WS_DISABLED),
                       nullptr);
        ReleaseDC(m_pWindow->m_hWnd, dc);
    }
    void Notify(WORD code, int position) override
    {
        // The message carries just 16 bits of the position: 70000 arrives as 4464. A handler with
        // a larger range reads the position through GetScrollInfo instead. The zero lParam marks a
        // frame bar, where a control would pass its handle. Sending makes the handler finish
        // before tracking goes on.
        SendMessageA(m_pWindow->m_hWnd, m_nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, static_cast<WORD>(position)), 0);
    }

private:
    std::shared_ptr<CWindow> m_pWindow;
    int m_nBar;
};

} // namespace

namespace platform::user {

void PaintFrameScrollBars(const CWindow& window, const CNonClientLayout& layout, HDC dc)
{
    const bool enabled = !(window.m_dwStyle & WS_DISABLED);
    // An empty rectangle in the layout means that the bar is not there.
    if (!IsRectEmpty(&layout.m_rcVerticalScroll))
        PaintScrollBar(dc, layout.m_rcVerticalScroll, window.m_aScrollModels[SB_VERT], window.m_aScrollTracks[SB_VERT],
                       enabled, nullptr);
    if (!IsRectEmpty(&layout.m_rcHorizontalScroll))
        PaintScrollBar(dc, layout.m_rcHorizontalScroll, window.m_aScrollModels[SB_HORZ],
                       window.m_aScrollTracks[SB_HORZ], enabled, nullptr);
    // The corner between two bars is plain face.
    if (!IsRectEmpty(&layout.m_rcVerticalScroll) && !IsRectEmpty(&layout.m_rcHorizontalScroll)) {
        // The corner takes its width from the vertical bar and its height from the horizontal one.
        // Bars spanning x 184 to 200 and y 134 to 150 give the square (184, 134) to (200, 150).
        const RECT corner{layout.m_rcVerticalScroll.left, layout.m_rcHorizontalScroll.top,
                          layout.m_rcVerticalScroll.right, layout.m_rcHorizontalScroll.bottom};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void TrackFrameScrollBar(CWindow& window, int bar, POINT screen)
{
    // The caller passes only a reference, so the owning pointer is looked up by handle and held
    // for the whole loop. A window no longer found is not tracked.
    std::shared_ptr<CWindow> held = CWindowManager::Instance().Find(window.m_hWnd);
    if (!held || !IsFrameBar(bar) || (held->m_dwStyle & WS_DISABLED))
        return;
    CFrameBarSite site(held, bar);
    TrackScrollBar(site, screen);
}

} // namespace platform::user

extern "C" {

int WINAPI SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(handle, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                             reinterpret_cast<LPARAM>(info)));
    std::shared_ptr<CWindow> window = FrameBarWindow(handle, bar);
    // SB_BOTH got through FrameBarWindow, but there is no single model for it.
    if (!window || bar == SB_BOTH || !ValidInfo(info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return SetFrameInfo(*window, bar, *info, redraw);
}

BOOL WINAPI GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageA(handle, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    std::shared_ptr<CWindow> window = FrameBarWindow(handle, bar);
    if (!window || bar == SB_BOTH || !ValidInfo(info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FillScrollInfo(window->m_aScrollModels[bar], *info);
    // Succeeds only if at least one value was asked for. A mask of 0, or SIF_DISABLENOSCROLL
    // alone, gives FALSE.
    return (info->fMask & SIF_ALL) != 0;
}

int WINAPI SetScrollPos(HWND handle, int bar, int position, BOOL redraw)
{
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
    // Going through GetScrollInfo and SetScrollInfo serves controls and frame bars alike. The old
    // position has to be read first, because SetScrollInfo returns the new one.
    if (!GetScrollInfo(handle, bar, &info))
        return 0;
    const int previous = info.nPos;
    info.nPos = position;
    SetScrollInfo(handle, bar, &info, redraw);
    return previous;
}

int WINAPI GetScrollPos(HWND handle, int bar)
{
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
    // A result of 0 can be a real position or a failure.
    return GetScrollInfo(handle, bar, &info) ? info.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND handle, int bar, int minimum, int maximum, BOOL redraw)
{
    // The comma operator drops the message's reply, so a live window gives TRUE whatever the
    // control answers.
    if (bar == SB_CTL)
        return IsWindow(handle) && (SendMessageA(handle, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
                                                 static_cast<WPARAM>(minimum), maximum),
                                    TRUE);
    if (!FrameBarWindow(handle, bar) || bar == SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // SIF_RANGE keeps the zero page and position from being applied. On a frame bar the new range
    // can show or hide the bar.
    SCROLLINFO info{sizeof(info), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(handle, bar, &info, redraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND handle, int bar, LPINT minimum, LPINT maximum)
{
    SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
    const BOOL got = GetScrollInfo(handle, bar, &info);
    // Either pointer may be null. On failure the given ones receive 0 and are not left unset.
    if (minimum)
        *minimum = got ? info.nMin : 0;
    if (maximum)
        *maximum = got ? info.nMax : 0;
    return got;
}

BOOL WINAPI ShowScrollBar(HWND handle, int bar, BOOL show)
{
    // ShowWindow reports the earlier visibility, not success, so its result is dropped.
    if (bar == SB_CTL)
        return IsWindow(handle) && (ShowWindow(handle, show ? SW_SHOW : SW_HIDE), TRUE);
    std::shared_ptr<CWindow> window = FrameBarWindow(handle, bar);
    if (!window)
        return FALSE;
    if (bar == SB_VERT || bar == SB_BOTH)
        ShowFrameBar(*window, SB_VERT, show != FALSE);
    if (bar == SB_HORZ || bar == SB_BOTH)
        ShowFrameBar(*window, SB_HORZ, show != FALSE);
    return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND handle, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageA(handle, SBM_ENABLE_ARROWS, arrows, 0));
    std::shared_ptr<CWindow> window = FrameBarWindow(handle, static_cast<int>(bar));
    if (!window)
        return FALSE;
    bool changed = false;
    for (int which : {SB_HORZ, SB_VERT}) {
        if (static_cast<int>(bar) != which && bar != SB_BOTH)
            continue;
        UINT& disabled = window->m_aScrollModels[which].uDisabledArrows;
        // The comparison has to come before the store below. Only the two arrow bits count, so an
        // arrows value of 7 is stored as 3.
        changed = changed || disabled != (arrows & ESB_DISABLE_BOTH);
        disabled = arrows & ESB_DISABLE_BOTH;
    }
    if (changed)
        RedrawFrame(*window);
    // FALSE also means that the arrows were already in the requested state.
    return changed ? TRUE : FALSE;
}

} // extern "C"
