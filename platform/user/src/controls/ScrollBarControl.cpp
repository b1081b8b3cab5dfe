// The SCROLLBAR class: a scroll bar of its own (SBS_HORZ, SBS_VERT) or a
// size box (SBS_SIZEBOX, SBS_SIZEGRIP). It keeps its values, answers the
// SBM_* messages (which SetScrollInfo and its kin send for SB_CTL), tells
// its parent with WM_HSCROLL / WM_VSCROLL (lParam: the control) and never
// moves its own position: the parent does, as on the platform.
//
// Keys while focused: arrows give SB_LINEUP / SB_LINEDOWN, Page Up / Down
// the page codes, Home and End SB_TOP / SB_BOTTOM, each followed by
// SB_ENDSCROLL when the key is let go.
#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"
#include "controls/ControlSupport.h"
#include "controls/ScrollBarPainter.h"
#include "controls/ScrollBarTracker.h"

namespace platform::controls {

namespace {

// One bar's values, what the mouse holds on it, and its focus. Painting, the message handlers and
// the tracker's site all work on this one object.
struct CScrollBarState {
    tagSCROLLMODEL m_model;
    tagSCROLLTRACK m_track;
    bool m_bFocused = false;
};

DWORD StyleOf(HWND bar) { return static_cast<DWORD>(GetWindowLongA(bar, GWL_STYLE)); }
bool IsSizeBox(HWND bar) { return (StyleOf(bar) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

// The position travels in the high word of wParam, so only its low 16 bits arrive: 70000 is sent
// as 4464. A parent with a larger range has to ask for the values with SBM_GETSCROLLINFO. A bar
// without a parent tells nobody.
void NotifyScroll(HWND bar, const CScrollBarState& state, WORD code, int position)
{
    HWND parent = GetParent(bar);
    if (!parent)
        return;
    SendMessageA(parent, state.m_model.bVertical ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(bar));
}

void Paint(HWND bar, HDC dc, const CScrollBarState& state)
{
    RECT client{};
    GetClientRect(bar, &client);
    if (IsSizeBox(bar)) {
        DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    HBRUSH brush = ControlColorBrush(GetParent(bar), bar, dc, WM_CTLCOLORSCROLLBAR);
    // The default brush gets the classic dotted track.
    if (brush == GetSysColorBrush(COLOR_SCROLLBAR))
        brush = nullptr;
    PaintScrollBar(dc, client, state.m_model, state.m_track, IsWindowEnabled(bar) != FALSE, brush);
    if (state.m_bFocused && (StyleOf(bar) & WS_TABSTOP) && FocusCueShown(bar)) {
        // Laid out with the same thumb pixel as the track being painted, so during a drag the
        // focus rectangle goes with the thumb and not with nPos. An empty thumb rectangle means
        // there is nothing to put the focus on.
        const tagSCROLLLAYOUT layout = LayoutScrollBar(state.m_model, client, state.m_track.nThumbPixel);
        if (!IsRectEmpty(&layout.rcThumb)) {
            RECT focus = layout.rcThumb;
            InflateRect(&focus, -2, -2);
            DrawFocusRect(dc, &focus);
        }
    }
}

void Redraw(HWND bar, BOOL redraw)
{
    if (redraw)
        InvalidateRect(bar, nullptr, FALSE);
}

// Connects the shared mouse tracking to this control: it supplies the bar's place and values, and
// takes back what to show and what to tell the parent. It holds a reference to the window's state,
// so it must not outlive that state.
class CControlSite : public IScrollBarSite {
public:
    CControlSite(HWND bar, CScrollBarState& state) : m_hBar(bar), m_state(state) {}
    HWND Window() const override { return m_hBar; }
    RECT BarOnScreen() const override
    {
        RECT client{};
        GetClientRect(m_hBar, &client);
        // A null target window means screen coordinates; the RECT is passed as its two corner
        // points. The tracker gets its starting point in the same coordinates from OnButtonDown.
        MapWindowPoints(m_hBar, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    }
    // Returned by value, so changes the parent makes while handling a notification are seen only
    // by calling this again.
    tagSCROLLMODEL Model() const override { return m_state.m_model; }
    // Stores the pressed part and the dragged position, then paints at once through UpdateWindow;
    // waiting for an ordinary WM_PAINT would let the thumb lag behind the mouse. nPos is left
    // alone, since only the parent moves it.
    void ShowTrack(const tagSCROLLTRACK& track, int trackPos) override
    {
        m_state.m_track = track;
        m_state.m_model.nTrackPos = trackPos;
        InvalidateRect(m_hBar, nullptr, FALSE);
        UpdateWindow(m_hBar);
    }
    void Notify(WORD code, int position) override { NotifyScroll(m_hBar, m_state, code, position); }

private:
    HWND m_hBar;
    CScrollBarState& m_state;
};

// --- Message handlers ---

LRESULT SetInfo(HWND bar, CScrollBarState& state, const SCROLLINFO* info, BOOL redraw)
{
    // Both structure sizes are accepted: the full one, and the older one that ends before
    // nTrackPos. Any other size changes nothing and just answers the current position.
    if (!info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int)))
        return state.m_model.nPos;
    if (ApplyScrollInfo(state.m_model, *info))
        Redraw(bar, redraw);
    // The track position falls back to nPos, except when the mask has SIF_TRACKPOS during a thumb
    // drag; then the dragged value stays. The caller's own nTrackPos is never copied into the
    // model.
    if (!(info->fMask & SIF_TRACKPOS) || state.m_track.part != EScrollPart::Thumb)
        state.m_model.nTrackPos = state.m_model.nPos;
    return state.m_model.nPos;
}

LRESULT GetInfo(const CScrollBarState& state, SCROLLINFO* info)
{
    if (!info || (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != sizeof(SCROLLINFO) - sizeof(int)))
        return FALSE;
    FillScrollInfo(state.m_model, *info);
    // A mask that names none of the known fields fills nothing and answers FALSE.
    return (info->fMask & SIF_ALL) != 0;
}

// Goes through SetInfo so that the position is limited in the same way as for SBM_SETSCROLLINFO.
// The answer is the position before the change, not the one that was reached.
LRESULT SetPos(HWND bar, CScrollBarState& state, int position, BOOL redraw)
{
    const int previous = state.m_model.nPos;
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, position, 0};
    SetInfo(bar, state, &info, redraw);
    return previous;
}

LRESULT SetRange(HWND bar, CScrollBarState& state, int minimum, int maximum, BOOL redraw)
{
    const int previous = state.m_model.nPos;
    SCROLLINFO info{sizeof(info), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetInfo(bar, state, &info, redraw);
    // The old position is reported only when the new range forced it to move: at position 80
    // without a page, a range of 0 to 50 moves it to 50 and answers 80. A range that still holds
    // the position answers 0.
    return state.m_model.nPos != previous ? previous : 0;
}

LRESULT EnableArrows(HWND bar, CScrollBarState& state, UINT arrows)
{
    // Other bits are masked off before comparing, and FALSE means that the arrows already were in
    // the asked state, so nothing is repainted.
    if (state.m_model.uDisabledArrows == (arrows & ESB_DISABLE_BOTH))
        return FALSE;
    state.m_model.uDisabledArrows = arrows & ESB_DISABLE_BOTH;
    InvalidateRect(bar, nullptr, FALSE);
    return TRUE;
}

LRESULT OnKey(HWND bar, CScrollBarState& state, UINT message, WPARAM key)
{
    WORD code = 0xFFFF;
    switch (key) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    // Other keys leave here, so the initial value of code is never sent and letting go of such a
    // key gives no SB_ENDSCROLL.
    default: return 0;
    }
    if (IsSizeBox(bar))
        return 0;
    // A held key repeats WM_KEYDOWN, and each repeat sends the scroll code again; the release
    // sends one SB_ENDSCROLL.
    NotifyScroll(bar, state, message == WM_KEYDOWN ? code : static_cast<WORD>(SB_ENDSCROLL), 0);
    return 0;
}

LRESULT OnButtonDown(HWND bar, CScrollBarState& state, LPARAM lParam)
{
    if (IsSizeBox(bar))
        return 0;
    // Only a bar that is a tab stop takes the focus on a click; otherwise the focus stays where
    // the user was working.
    if ((StyleOf(bar) & WS_TABSTOP) && GetFocus() != bar)
        SetFocus(bar);
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(bar, &screen);
    CControlSite site(bar, state);
    TrackScrollBar(site, screen);
    return 0;
}

LRESULT CALLBACK ScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    CScrollBarState* state = ControlStateFor<CScrollBarState>(bar, message);
    if (!state)
        return DefWindowProcA(bar, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        state->m_model.bVertical = create && (static_cast<DWORD>(create->style) & SBS_VERT);
        state->m_model.nMax = 0;   // a new control scrolls nothing until it is told
        return 0;
    }
    // Without this a dialog would use the arrow keys to move between its controls, and they would
    // not reach OnKey.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Reports the background as erased; Paint covers it, which avoids a flash between erasing and
    // drawing.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        PaintMessage(bar, wParam, [&](HDC dc) { Paint(bar, dc, *state); });
        return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick presses arrives as a double-click because the class has CS_DBLCLKS.
    // Handling it as a press keeps rapid clicks on an arrow from losing every other step.
    case WM_LBUTTONDBLCLK: return OnButtonDown(bar, *state, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: return OnKey(bar, *state, message, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state->m_bFocused = message == WM_SETFOCUS;
        InvalidateRect(bar, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_UPDATEUISTATE:
        // The default procedure has to update the window's cue state first, since the repaint asks
        // FocusCueShown whether to draw the focus rectangle.
        if (message == WM_UPDATEUISTATE)
            DefWindowProcA(bar, message, wParam, lParam);
        InvalidateRect(bar, nullptr, FALSE);
        return 0;
    case WM_STYLECHANGED:
        // Showing or hiding the bar also changes its style bits, but needs neither a new direction
        // nor a repaint from here.
        if (!OnlyVisibilityChanged(lParam, wParam)) {
            state->m_model.bVertical = (StyleOf(bar) & SBS_VERT) != 0;
            InvalidateRect(bar, nullptr, FALSE);
        }
        return 0;
    case SBM_SETSCROLLINFO:
        return SetInfo(bar, *state, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: return GetInfo(*state, reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_SETPOS: return SetPos(bar, *state, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return state->m_model.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        // Both messages set the range alike; only SBM_SETRANGEREDRAW asks for a repaint.
        return SetRange(bar, *state, static_cast<int>(wParam), static_cast<int>(lParam),
                        message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants just one end of the range.
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = state->m_model.nMin;
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = state->m_model.nMax;
        return 0;
    case SBM_ENABLE_ARROWS: return EnableArrows(bar, *state, static_cast<UINT>(wParam));
    default: return DefWindowProcA(bar, message, wParam, lParam);
    }
}

} // namespace

} // namespace platform::controls

void RegisterScrollBarClass(HINSTANCE hSystem)
{
    // The redraw styles repaint the whole bar on a size change, as its arrows and thumb all depend
    // on the length.
    platform::controls::RegisterControlClass(hSystem, WC_SCROLLBARA, platform::controls::ScrollBarProc,
                                             CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}
