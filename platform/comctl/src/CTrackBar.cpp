/*
 * Runs a slider: position, range, ticks and selection live in m_model, and the geometry is worked
 * out afresh from style and client size through Layout(). OnMessage is the entry point; the TBM_
 * setters change the model and repaint without telling the parent. A press starts a gesture,
 * dragging or paging, which mouse moves and the repeat timer carry on and EndGesture closes on
 * release or loss of capture. User input changes the model first and notifies the parent
 * afterwards, so a parent asking for the position in its handler gets the new one. Painting and
 * hit testing share the same layout.
 */
#include "CTrackBar.h"

#include <platform/classic_look.h>
#include "ControlClasses.h"
#include "ControlWindow.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::comctl {

namespace {

constexpr UINT_PTR REPEAT_TIMER = 1;
// The longer first wait lets a single click page once; holding the button then repeats at the
// shorter interval.
constexpr UINT FIRST_REPEAT_MILLISECONDS = 400;
constexpr UINT REPEAT_MILLISECONDS = 100;

// The coordinates are read as signed values, since during capture the mouse may be left of or
// above the control.
POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

bool RegisterTrackBar()
{
    // No CS_DBLCLKS: a quick second press must arrive as WM_LBUTTONDOWN, so
    // that owners can time double presses themselves.
    return RegisterControlClass(TRACKBAR_CLASSA, ControlProc<CTrackBar>, 0, COLOR_BTNFACE);
}

CTrackBarLayout CTrackBar::Layout() const
{
    // Nothing is cached, so a new size, style or thumb length takes effect at the next call
    // without any update step.
    RECT client{};
    GetClientRect(m_hWnd, &client);
    return CTrackBarLayout(Style(), SIZE{client.right, client.bottom}, m_nFixedThumbLength);
}

void CTrackBar::Notify(UINT code) const
{
    // The position travels in the high word of wParam and is cut to 16 bits: 70000 arrives as
    // 4464. A parent with a larger range has to ask with TBM_GETPOS. The other codes carry 0.
    const bool withPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    const WPARAM wParam = MAKEWPARAM(code, withPosition ? static_cast<WORD>(m_model.Position()) : 0);
    HWND parent = GetParent(m_hWnd);
    // The style decides between vertical and horizontal scroll message. lParam holds the control's
    // handle, which tells the parent this is not its own scroll bar.
    if (parent)
        SendMessageA(parent, (Style() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

void CTrackBar::Redraw(BOOL redraw) const
{
    // The background is not erased, because Paint covers the whole client area itself.
    if (redraw)
        InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CTrackBar::ApplyAutomaticTicks()
{
    // Has to run after each change of the range, as the automatic ticks depend on it. Without
    // TBS_AUTOTICKS the ticks set by the owner are left alone.
    if (Style() & TBS_AUTOTICKS)
        m_model.SetAutomaticTicks(m_model.TickFrequency());
}

LRESULT CTrackBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        ApplyAutomaticTicks();
        return 0;
    case TBM_GETPOS:
        return m_model.Position();
    case TBM_GETRANGEMIN:
        return m_model.Min();
    case TBM_GETRANGEMAX:
        return m_model.Max();
    case TBM_SETPOS:
        // Sets quietly: the parent hears of the user's moves only.
        if (m_model.SetPosition(static_cast<LONG>(lParam)))
            Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETRANGE:
        // The order matters: the ticks are worked out from the new range, and the repaint then
        // shows both.
        m_model.SetRange(static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam)));
        ApplyAutomaticTicks();
        Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETRANGEMIN:
        // Here lParam is one whole LONG rather than two words, so ends beyond 16 bits have to be
        // set through this message and TBM_SETRANGEMAX. The other end is passed on as it stands.
        m_model.SetRange(static_cast<LONG>(lParam), m_model.Max());
        ApplyAutomaticTicks();
        Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETRANGEMAX:
        m_model.SetRange(m_model.Min(), static_cast<LONG>(lParam));
        ApplyAutomaticTicks();
        Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETTICFREQ:
        if (Style() & TBS_AUTOTICKS) {
            m_model.SetAutomaticTicks(static_cast<LONG>(wParam));
            Redraw(TRUE);
        }
        return 0;
    case TBM_SETTIC:
        if (!m_model.AddTick(static_cast<LONG>(lParam)))
            return FALSE;
        Redraw(TRUE);
        return TRUE;
    case TBM_CLEARTICS:
        m_model.ClearTicks();
        Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_GETTIC: {
        const auto& ticks = m_model.Ticks();
        // wParam is unsigned, so a negative index becomes a huge one and also ends in -1.
        return wParam < ticks.size() ? ticks[wParam] : -1;
    }
    case TBM_GETTICPOS: {
        const auto& ticks = m_model.Ticks();
        return wParam < ticks.size() ? Layout().CentreOf(m_model, ticks[wParam]) : -1;
    }
    case TBM_GETNUMTICS:
        // The model's list is counted without the two end ticks, which PaintTicks draws from the
        // range itself. Three interior ticks are thus reported as 5.
        return (Style() & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(m_model.Ticks().size() + 2);
    case TBM_GETPTICS:
        // LONG and DWORD share their representation; the array stays the
        // control's until its ticks change.
        return m_model.Ticks().empty() ? 0 : reinterpret_cast<LRESULT>(m_model.Ticks().data());
    case TBM_SETSEL:
        if (m_model.SetSelection(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))))
            Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETSELSTART:
        if (m_model.SetSelectionStart(static_cast<LONG>(lParam)))
            Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETSELEND:
        if (m_model.SetSelectionEnd(static_cast<LONG>(lParam)))
            Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_GETSELSTART:
        return m_model.SelectionStart();
    case TBM_GETSELEND:
        return m_model.SelectionEnd();
    case TBM_CLEARSEL:
        if (m_model.SetSelection(0, 0))
            Redraw(static_cast<BOOL>(wParam));
        return 0;
    case TBM_SETPAGESIZE:
        return m_model.SetPageSize(static_cast<LONG>(lParam));
    case TBM_GETPAGESIZE:
        return m_model.PageSize();
    case TBM_SETLINESIZE:
        return m_model.SetLineSize(static_cast<LONG>(lParam));
    case TBM_GETLINESIZE:
        return m_model.LineSize();
    case TBM_GETTHUMBRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = Layout().Thumb(m_model);
        return 0;
    case TBM_GETCHANNELRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = Layout().ReportedChannel();
        return 0;
    case TBM_SETTHUMBLENGTH:
        // The length is taken only with TBS_FIXEDLENGTH; without that style the message changes
        // nothing.
        if (Style() & TBS_FIXEDLENGTH) {
            m_nFixedThumbLength = static_cast<int>(wParam);
            Redraw(TRUE);
        }
        return 0;
    case TBM_GETTHUMBLENGTH:
        return Layout().ThumbLength();

    case WM_LBUTTONDOWN:
        OnButtonDown(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp();
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture, so this control taking it again is no
        // loss. The gesture test also stops a second ending when EndGesture itself releases the
        // capture. The thumb stays where the drag left it, and TB_THUMBPOSITION is not sent.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && m_eGesture != EGesture::None)
            EndGesture(false);
        return 0;
    case WM_TIMER:
        if (wParam == REPEAT_TIMER)
            OnRepeatTimer();
        return 0;
    case WM_KEYDOWN:
        // Keys that OnKeyDown does not know go on to the default handling.
        if (OnKeyDown(wParam))
            return 0;
        break;
    case WM_KEYUP:
        switch (wParam) {
        // These are the same keys that OnKeyDown handles, so a key movement ends with TB_ENDTRACK
        // just as a mouse gesture does. The two lists must stay in step.
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
            Notify(TB_ENDTRACK);
            return 0;
        default:
            break;
        }
        break;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Paint draws the focus rectangle from this flag, hence the repaint on both messages.
        m_bFocused = message == WM_SETFOCUS;
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_STYLECHANGED:
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_ERASEBKGND:
        return 1;   // the paint covers the whole client area
    case WM_PAINT:
        return PaintMessage(m_hWnd, wParam, [this](HDC dc) { Paint(dc); });
    default:
        break;
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// --- Input ---
//
// | state  | event                        | action                                   | next   |
// |--------|------------------------------|------------------------------------------|--------|
// | idle   | press on the thumb           | focus, capture, keep the grab offset     | thumb  |
// | idle   | press elsewhere              | focus, capture, one page towards it,     | paging |
// |        |                              | repeat timer                             |        |
// | thumb  | move                         | position from the point; TB_THUMBTRACK   | thumb  |
// | thumb  | release                      | TB_THUMBPOSITION, TB_ENDTRACK, release   | idle   |
// | paging | timer                        | another page the same way while the      | paging |
// |        |                              | thumb has not reached the mouse          |        |
// | paging | move                         | the mouse's place is the new target      | paging |
// | paging | release                      | TB_ENDTRACK, release                     | idle   |
// | any    | capture taken by another     | gesture ends, TB_ENDTRACK                | idle   |
// | idle   | release while this window    | release the capture (an owner took it    | idle   |
// |        | holds the capture            | at its own press)                        |        |

void CTrackBar::OnButtonDown(POINT client)
{
    // Taken before the layout is computed, since a change of focus sends messages to other
    // windows, whose handlers may alter this control.
    if (GetFocus() != m_hWnd)
        SetFocus(m_hWnd);
    const CTrackBarLayout layout = Layout();
    const RECT thumb = layout.Thumb(m_model);
    SetCapture(m_hWnd);
    if (PtInRect(&thumb, client)) {
        m_eGesture = EGesture::Thumb;
        // Keeps the thumb from jumping to the pointer. With the thumb starting at 40 and a press
        // at 46 the offset is 6; moving to 60 then puts the thumb's start at 54.
        m_nGrabOffset = layout.Along(client) - (layout.IsVertical() ? thumb.top : thumb.left);
        return;
    }
    m_eGesture = EGesture::Paging;
    // Clears the direction of the previous gesture, so the first page may go either way.
    m_nPageCode = PAGE_NONE;
    m_nPageTarget = layout.Along(client);
    PageTowards(m_nPageTarget);
    // The first page has already been sent. If the parent's handler ended the gesture meanwhile,
    // this timer still starts, and OnRepeatTimer stops it at its first tick.
    SetTimer(m_hWnd, REPEAT_TIMER, FIRST_REPEAT_MILLISECONDS, nullptr);
}

void CTrackBar::PageTowards(int along)
{
    const CTrackBarLayout layout = Layout();
    const RECT thumb = layout.Thumb(m_model);
    const int start = layout.IsVertical() ? thumb.top : thumb.left;
    const int end = layout.IsVertical() ? thumb.bottom : thumb.right;
    // The end is exclusive. With the thumb from 40 to 51, a target of 45 or 50 does nothing, 30
    // pages up and 51 pages down.
    if (along >= start && along < end)
        return;   // the thumb has reached the mouse
    const UINT code = along < start ? TB_PAGEUP : TB_PAGEDOWN;
    // A gesture pages one way only: once the thumb has passed the mouse it
    // stops there instead of swinging back.
    if (m_nPageCode != PAGE_NONE && code != m_nPageCode)
        return;
    m_nPageCode = code;
    if (m_model.SetPosition(m_model.PositionAfter(code)))
        InvalidateRect(m_hWnd, nullptr, FALSE);
    // Sent even when the position did not change, for instance at the end of the range.
    Notify(code);
}

void CTrackBar::OnMouseMove(POINT client)
{
    if (m_eGesture == EGesture::Paging) {
        // Moving only shifts the target; the paging itself stays with the timer, so its pace does
        // not depend on how fast the mouse moves.
        m_nPageTarget = Layout().Along(client);
        return;
    }
    if (m_eGesture != EGesture::Thumb)
        return;
    const CTrackBarLayout layout = Layout();
    // The grab offset turns the pointer's place into the thumb's start, which the layout maps to a
    // value. TB_THUMBTRACK follows each move, even one too small to change the value.
    if (m_model.SetPosition(layout.ValueAtThumbStart(m_model, layout.Along(client) - m_nGrabOffset)))
        InvalidateRect(m_hWnd, nullptr, FALSE);
    Notify(TB_THUMBTRACK);
}

void CTrackBar::OnRepeatTimer()
{
    if (m_eGesture != EGesture::Paging) {
        KillTimer(m_hWnd, REPEAT_TIMER);
        return;
    }
    // Setting the same id again replaces the longer first interval. It comes before the paging
    // because the parent's handler may end the gesture, and a timer set afterwards would undo
    // EndGesture's KillTimer.
    SetTimer(m_hWnd, REPEAT_TIMER, REPEAT_MILLISECONDS, nullptr);
    PageTowards(m_nPageTarget);
}

void CTrackBar::OnButtonUp()
{
    if (m_eGesture == EGesture::None) {
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        return;
    }
    // Only a drag reports a final position; paging has already sent a code for each step.
    EndGesture(m_eGesture == EGesture::Thumb);
}

void CTrackBar::EndGesture(bool sendPosition)
{
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED at once. With the gesture
    // still set, that handler would come back in here and the parent would get TB_ENDTRACK twice.
    m_eGesture = EGesture::None;
    KillTimer(m_hWnd, REPEAT_TIMER);
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    // The final position goes out before TB_ENDTRACK, which is the last message of a gesture.
    if (sendPosition)
        Notify(TB_THUMBPOSITION);
    Notify(TB_ENDTRACK);
}

bool CTrackBar::OnKeyDown(WPARAM key)
{
    UINT code = 0;
    switch (key) {
    case VK_LEFT: case VK_UP: code = TB_LINEUP; break;
    case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; break;
    case VK_PRIOR: code = TB_PAGEUP; break;
    case VK_NEXT: code = TB_PAGEDOWN; break;
    case VK_HOME: code = TB_TOP; break;
    case VK_END: code = TB_BOTTOM; break;
    default: return false;
    }
    // The model works out the new position from the same scroll code that the parent is sent. The
    // parent hears of the key even if the position stayed the same.
    if (m_model.SetPosition(m_model.PositionAfter(code)))
        InvalidateRect(m_hWnd, nullptr, FALSE);
    Notify(code);
    return true;
}

// --- Drawing ---

void CTrackBar::PaintTicks(HDC dc, const CTrackBarLayout& layout, const RECT& strip, bool before) const
{
    // An empty strip means that this side carries no ticks.
    if (IsRectEmpty(&strip))
        return;
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    // The end ticks reach one pixel further out than the interior ones.
    auto tick = [&](LONG value, bool end) {
        const int at = layout.CentreOf(m_model, value);
        RECT mark = strip;
        if (layout.IsVertical()) {
            mark.top = at;
            mark.bottom = at + 1;
            // Outwards is towards lower coordinates for the strip before the channel and towards
            // higher ones for the strip after it. A strip from 2 to 5 gives end ticks from 1 to 5
            // before the channel, and from 2 to 6 after it.
            if (end)
                (before ? mark.left : mark.right) += before ? -1 : 1;
        } else {
            mark.left = at;
            mark.right = at + 1;
            if (end)
                (before ? mark.top : mark.bottom) += before ? -1 : 1;
        }
        look::FillSolid(dc, mark, ink);
    };
    // The two ends are drawn from the range and not from the tick list, so they appear even when
    // the list is empty.
    tick(m_model.Min(), true);
    for (LONG value : m_model.Ticks())
        tick(value, false);
    tick(m_model.Max(), true);
}

void CTrackBar::Paint(HDC dc) const
{
    const DWORD style = Style();
    const CTrackBarLayout layout = Layout();
    RECT client{};
    GetClientRect(m_hWnd, &client);
    // The layers go from back to front: background, channel, selection, ticks, thumb, focus.
    // WM_ERASEBKGND does nothing, so this fill has to cover the whole client area.
    look::FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));

    const RECT channel = layout.Channel();
    const RECT well = look::Edge(dc, channel, look::EEdge::Sunken);
    look::FillSolid(dc, well, GetSysColor(COLOR_WINDOW));
    // Computed in 64 bits because the ends may be too far apart for a LONG: -2000000000 to
    // 2000000000 spans 4000000000. A span above zero also gives std::clamp below its bounds in the
    // right order.
    const long long span = static_cast<long long>(m_model.Max()) - m_model.Min();
    if ((style & TBS_ENABLESELRANGE) && span > 0 && m_model.SelectionEnd() > m_model.SelectionStart()) {
        RECT selection = well;
        // The selection may reach beyond the range, so its ends are clamped to it before they are
        // turned into pixels.
        const int from = layout.CentreOf(m_model, std::clamp(m_model.SelectionStart(), m_model.Min(), m_model.Max()));
        const int to = layout.CentreOf(m_model, std::clamp(m_model.SelectionEnd(), m_model.Min(), m_model.Max()));
        if (layout.IsVertical()) {
            // Cut to the inside of the channel so that the highlight does not paint over the
            // sunken edge. The + 1 includes the pixel of the end value: from 20 to 60 fills 41
            // pixels.
            selection.top = std::max(well.top, static_cast<LONG>(from));
            selection.bottom = std::min(well.bottom, static_cast<LONG>(to + 1));
        } else {
            selection.left = std::max(well.left, static_cast<LONG>(from));
            selection.right = std::min(well.right, static_cast<LONG>(to + 1));
        }
        look::FillSolid(dc, selection, GetSysColor(COLOR_HIGHLIGHT));
    }

    if (!(style & TBS_NOTICKS)) {
        PaintTicks(dc, layout, layout.TicksBefore(), true);
        PaintTicks(dc, layout, layout.TicksAfter(), false);
    }

    if (!(style & TBS_NOTHUMB)) {
        const RECT thumb = layout.Thumb(m_model);
        const RECT face = look::Edge(dc, thumb, look::EEdge::Raised);
        look::FillSolid(dc, face, GetSysColor(IsWindowEnabled(m_hWnd) ? COLOR_BTNFACE : COLOR_3DLIGHT));
    }
    if (m_bFocused)
        look::FocusRectangle(dc, client);
}

} // namespace platform::comctl
