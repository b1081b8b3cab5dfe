/*
 * Runs a mouse press on a scroll bar to its end in a nested message loop. TrackScrollBar hit-tests
 * the press and hands an enabled part to a CTracking, whose Run captures the mouse and loops: the
 * repeat timer leads to OnRepeat, mouse moves to OnMove, and both report through the site. The
 * model and the bar rectangle are read again from the site at each step, because handling a
 * notification may change them.
 */
#include "controls/ScrollBarTracker.h"

namespace platform::controls {

namespace {

// Timer ids belong to a window, so the site's window must not use this id itself: Loop swallows
// its messages during a press.
constexpr UINT_PTR REPEAT_TIMER = 0xFFF1;

POINT BarPoint(const RECT& bar, POINT screen) { return POINT{screen.x - bar.left, screen.y - bar.top}; }

RECT LocalBar(const RECT& bar) { return RECT{0, 0, bar.right - bar.left, bar.bottom - bar.top}; }

bool PartEnabled(const tagSCROLLMODEL& model, EScrollPart part)
{
    // With both arrows disabled the page areas and the thumb are dead too; with one disabled, they
    // and the other arrow still work.
    if (!NeedsScrolling(model) || model.uDisabledArrows == ESB_DISABLE_BOTH)
        return false;
    if (part == EScrollPart::LineUp)
        return !(model.uDisabledArrows & ESB_DISABLE_LTUP);
    if (part == EScrollPart::LineDown)
        return !(model.uDisabledArrows & ESB_DISABLE_RTDN);
    return true;
}

class CTracking {
public:
    CTracking(IScrollBarSite& site, EScrollPart part) : m_site(site), m_hWnd(site.Window())
    {
        m_track.part = part;
        m_track.bOverPart = true;
    }

    void Run(POINT start)
    {
        const tagSCROLLMODEL model = m_site.Model();
        m_nTrackPos = model.nPos;
        if (m_track.part == EScrollPart::Thumb) {
            const RECT bar = LocalBar(m_site.BarOnScreen());
            const tagSCROLLLAYOUT layout = LayoutScrollBar(model, bar);
            // The distance from the thumb's start to the press, kept so the thumb does not jump
            // under the mouse. A press at 45 on a thumb starting at 40 gives 5; moving to 60 then
            // asks for a start of 55.
            m_nGrab = Along(BarPoint(m_site.BarOnScreen(), start)) - layout.nThumbStart;
            m_track.nThumbPixel = layout.nThumbStart;
        }
        m_ptLast = start;
        m_site.ShowTrack(m_track, m_nTrackPos);
        if (m_track.part != EScrollPart::Thumb) {
            m_site.Notify(ScrollCodeOf(m_track.part), 0);
            SetTimer(m_hWnd, REPEAT_TIMER, SCROLL_FIRST_DELAY_MS, nullptr);
        }
        // If the first notification destroyed the window, Loop returns at its first check instead
        // of waiting for a message.
        SetCapture(m_hWnd);
        Loop();
        KillTimer(m_hWnd, REPEAT_TIMER);
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        if (!IsWindow(m_hWnd))
            return;
        // Without a release (capture lost or WM_QUIT) the drag ends with no SB_THUMBPOSITION.
        if (m_track.part == EScrollPart::Thumb && m_bReleased)
            m_site.Notify(SB_THUMBPOSITION, m_nTrackPos);
        m_site.Notify(SB_ENDSCROLL, 0);
        if (IsWindow(m_hWnd))
            m_site.ShowTrack(tagSCROLLTRACK{}, m_site.Model().nPos);
    }

private:
    int Along(POINT point) const { return m_site.Model().bVertical ? point.y : point.x; }

    // The part under the point in the bar as it is now (the parent may have
    // moved the thumb since the press).
    EScrollPart PartAt(POINT screen) const
    {
        const RECT bar = m_site.BarOnScreen();
        const tagSCROLLMODEL model = m_site.Model();
        return HitScrollBar(model, LayoutScrollBar(model, LocalBar(bar)), BarPoint(bar, screen));
    }

    void OnMove(POINT screen)
    {
        m_ptLast = screen;
        if (m_track.part != EScrollPart::Thumb) {
            const bool over = PartAt(screen) == m_track.part;
            if (over != m_track.bOverPart) {
                m_track.bOverPart = over;
                m_site.ShowTrack(m_track, m_nTrackPos);
            }
            return;
        }
        const RECT bar = m_site.BarOnScreen();
        const tagSCROLLMODEL model = m_site.Model();
        const tagSCROLLLAYOUT layout = LayoutScrollBar(model, LocalBar(bar), Along(BarPoint(bar, screen)) - m_nGrab);
        const int position = PosFromThumbPixel(model, layout, layout.nThumbStart);
        const bool moved = layout.nThumbStart != m_track.nThumbPixel;
        m_track.nThumbPixel = layout.nThumbStart;
        // On a long track with a small range the thumb can move by pixels while the position stays
        // the same, so a repaint needs either change but SB_THUMBTRACK only a new position.
        if (moved || position != m_nTrackPos) {
            m_nTrackPos = position;
            m_site.ShowTrack(m_track, m_nTrackPos);
        }
        if (position != m_nLastSent) {
            m_nLastSent = position;
            m_site.Notify(SB_THUMBTRACK, position);
        }
    }

    void OnRepeat()
    {
        // Setting the same id replaces the running timer, which turns the first delay of 250 ms
        // into the repeat delay of 50 ms.
        SetTimer(m_hWnd, REPEAT_TIMER, SCROLL_REPEAT_DELAY_MS, nullptr);
        // A page area stops repeating once the thumb has reached the mouse.
        if (PartAt(m_ptLast) == m_track.part)
            m_site.Notify(ScrollCodeOf(m_track.part), 0);
    }

    void Loop()
    {
        for (;;) {
            // Checked before each wait, since a notification or a dispatched message may have
            // moved the capture or destroyed the window.
            if (GetCapture() != m_hWnd || !IsWindow(m_hWnd))
                return;
            MSG msg{};
            // WM_QUIT is posted again so that the message loop outside this one also ends.
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            switch (msg.message) {
            case WM_TIMER:
                if (msg.hwnd == m_hWnd && msg.wParam == REPEAT_TIMER) {
                    OnRepeat();
                    continue;
                }
                break;
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE:
                OnMove(msg.pt);
                continue;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                // The release point counts as a last move, so m_nTrackPos is current before Run
                // sends SB_THUMBPOSITION.
                OnMove(msg.pt);
                m_bReleased = true;
                return;
            default:
                break;
            }
            // Other mouse input and the keyboard wait until the press ends.
            if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                || (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    IScrollBarSite& m_site;
    HWND m_hWnd;
    tagSCROLLTRACK m_track;
    int m_nTrackPos = 0;
    // A start value no ordinary position equals, so the first move of a drag sends SB_THUMBTRACK
    // even if the position has not changed.
    int m_nLastSent = -0x7FFFFFFF;
    int m_nGrab = 0;
    POINT m_ptLast{};
    bool m_bReleased = false;
};

} // namespace

void TrackScrollBar(IScrollBarSite& site, POINT screenPoint)
{
    const RECT bar = site.BarOnScreen();
    const tagSCROLLMODEL model = site.Model();
    const EScrollPart part =
        HitScrollBar(model, LayoutScrollBar(model, LocalBar(bar)), BarPoint(bar, screenPoint));
    if (part == EScrollPart::None || !PartEnabled(model, part))
        return;
    CTracking(site, part).Run(screenPoint);
}

} // namespace platform::controls
