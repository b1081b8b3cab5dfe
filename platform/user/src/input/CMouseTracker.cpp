/*
 * Keeps one tracking record per thread and turns mouse positions into leave and hover messages.
 * Track creates, merges, cancels or reports the calling thread's record. MouseAt applies a fresh
 * mouse position to the records of all threads, while SceneChanged only marks them, and the next
 * Poll for the thread does the hit test and also fires a hover that has come due. The map and its
 * records are guarded by m_mutex, and notices are gathered first and posted once the lock is
 * released. m_bAny mirrors whether the map has entries, so the frequent calls can return without
 * locking.
 */
#include "input/CMouseTracker.h"

#include "input/CInputRouter.h"
#include "input/CInputState.h"
#include "window/CWindowManager.h"

#include <platform/clock.h>

#include <cstdlib>

namespace platform::user {

CMouseTracker& CMouseTracker::Instance()
{
    static CMouseTracker tracker;
    return tracker;
}

bool CMouseTracker::IsOver(const CTracking& tracking, HWND window, LRESULT hit, bool captured)
{
    // The null test comes first so that an empty mouse window can't match a record whose handle is
    // still null.
    if (!window || window != tracking.m_hWnd)
        return false;
    if (captured)
        return true;   // the capture window has the mouse wherever it is
    // HTNOWHERE belongs to neither area, so it ends non-client tracking as well as client
    // tracking.
    if (tracking.m_bNonClient)
        return hit != HTCLIENT && hit != HTNOWHERE;
    return hit == HTCLIENT;
}

HWND CMouseTracker::MouseWindow(DWORD threadId, LRESULT& hit, bool& captured)
{
    const CInputState& input = CInputState::Instance();
    // With a capture window no hit test is made, so the answer stays HTCLIENT and IsOver goes by
    // `captured` instead.
    hit = HTCLIENT;
    captured = input.Capture() != nullptr;
    if (captured)
        return input.Capture();
    // HitTarget needs somewhere to put this; the value is not used here. With no target the result
    // is null, which IsOver takes as outside.
    DWORD foreignThread = 0;
    std::shared_ptr<CWindow> target = CInputRouter::HitTarget(input.CursorPos(), threadId, hit, foreignThread);
    return target ? target->m_hWnd : nullptr;
}

void CMouseTracker::RestartHover(CTracking& tracking, POINT screen) const
{
    tracking.m_ptHoverCentre = screen;
    // Milliseconds become microseconds: 400 gives a due time 400,000 ahead. The ull factor widens
    // the product to 64 bits, as a 32-bit one would wrap for long hover times.
    tracking.m_nHoverDueMicroseconds = platform::clock::NowMicroseconds() + tracking.m_nHoverTime * 1000ull;
}

// Only decides and collects; the record is still in the map when this returns false, and the
// caller must remove it. A hover-only record also ends on leaving, but without a message. Call
// with m_mutex held.
bool CMouseTracker::Follow(CTracking& tracking, bool over, POINT screen, std::vector<CNotice>& notices) const
{
    if (!over) {
        if (tracking.m_bLeave)
            notices.push_back(CNotice{tracking.m_hWnd, tracking.m_bNonClient ? UINT{WM_NCMOUSELEAVE} : UINT{WM_MOUSELEAVE}, 0, 0});
        return false;
    }
    // Half the size counts on either side, edges included: with a width of 4 and the centre at x
    // 100, 98 to 102 is still near. Moving further makes the new position the centre and starts
    // the full hover time again.
    const bool nearCentre = std::abs(screen.x - tracking.m_ptHoverCentre.x) <= static_cast<LONG>(m_nHoverWidth / 2)
        && std::abs(screen.y - tracking.m_ptHoverCentre.y) <= static_cast<LONG>(m_nHoverHeight / 2);
    if (tracking.m_bHover && !nearCentre)
        RestartHover(tracking, screen);
    return true;
}

void CMouseTracker::Deliver(const std::vector<CNotice>& notices)
{
    for (const CNotice& notice : notices)
        PostMessageA(notice.m_hWnd, notice.m_nMessage, notice.m_wParam, notice.m_lParam);
}

// The caller must already hold m_mutex, which is not recursive. Changes to the map have to be
// followed by an update of m_bAny, or the unlocked checks go wrong.
void CMouseTracker::Erase(DWORD threadId)
{
    m_tracking.erase(threadId);
    m_bAny = !m_tracking.empty();
}

void CMouseTracker::Track(TRACKMOUSEEVENT& request)
{
    const DWORD thread = CurrentThreadId();
    const bool nonClient = (request.dwFlags & TME_NONCLIENT) != 0;
    // The fields are cleared before the lookup, so a thread without tracking gets zero flags and a
    // null window.
    if (request.dwFlags & TME_QUERY) {
        std::lock_guard lock(m_mutex);
        request.dwFlags = 0;
        request.hwndTrack = nullptr;
        request.dwHoverTime = 0;
        auto found = m_tracking.find(thread);
        if (found == m_tracking.end())
            return;
        const CTracking& tracking = found->second;
        request.dwFlags = (tracking.m_bLeave ? TME_LEAVE : 0) | (tracking.m_bHover ? TME_HOVER : 0)
            | (tracking.m_bNonClient ? TME_NONCLIENT : 0);
        request.hwndTrack = tracking.m_hWnd;
        request.dwHoverTime = tracking.m_nHoverTime;
        return;
    }
    const bool leave = (request.dwFlags & TME_LEAVE) != 0;
    const bool hover = (request.dwFlags & TME_HOVER) != 0;
    if (request.dwFlags & TME_CANCEL) {
        std::lock_guard lock(m_mutex);
        auto found = m_tracking.find(thread);
        // A cancel must name the tracked window and the same area, otherwise nothing changes.
        if (found == m_tracking.end() || found->second.m_hWnd != request.hwndTrack
            || found->second.m_bNonClient != nonClient)
            return;
        // Only the kinds named in the request are switched off: cancelling the hover of a record
        // with both keeps the leave. The record goes when neither is left.
        found->second.m_bLeave &= !leave;
        found->second.m_bHover &= !hover;
        if (!found->second.m_bLeave && !found->second.m_bHover)
            Erase(thread);
        return;
    }
    if (!leave && !hover)
        return;

    LRESULT hit = HTNOWHERE;
    bool captured = false;
    // Done before the lock is taken: a window procedure reached by the hit test could call back
    // into this class and would block on the mutex.
    const HWND mouseWindow = MouseWindow(thread, hit, captured);
    // A temporary record, so that IsOver can judge the request before anything is stored.
    CTracking asked;
    asked.m_hWnd = request.hwndTrack;
    asked.m_bNonClient = nonClient;
    if (!IsOver(asked, mouseWindow, hit, captured)) {
        // Not over the window or area now: the leave is reported at once.
        if (leave)
            Deliver({CNotice{request.hwndTrack, nonClient ? UINT{WM_NCMOUSELEAVE} : UINT{WM_MOUSELEAVE}, 0, 0}});
        std::lock_guard lock(m_mutex);
        auto found = m_tracking.find(thread);
        if (found != m_tracking.end() && found->second.m_hWnd == request.hwndTrack)
            Erase(thread);
        return;
    }
    std::lock_guard lock(m_mutex);
    CTracking& tracking = m_tracking[thread];
    // A record just created has a null window, so it is filled in here too. Another window or area
    // replaces the old tracking entirely; the same one keeps its flags, so a leave request
    // followed by a hover request tracks both.
    if (tracking.m_hWnd != asked.m_hWnd || tracking.m_bNonClient != nonClient)
        tracking = asked;
    tracking.m_bLeave |= leave;
    if (hover) {
        tracking.m_bHover = true;
        tracking.m_nHoverTime = request.dwHoverTime == HOVER_DEFAULT ? m_nHoverTime : request.dwHoverTime;
        RestartHover(tracking, CInputState::Instance().CursorPos());
    }
    m_bAny = true;
}

void CMouseTracker::MouseAt(HWND window, LRESULT hit, bool captured, POINT screen)
{
    if (!m_bAny)
        return;
    std::vector<CNotice> notices;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_tracking.begin(); it != m_tracking.end();) {
            // Records of other threads are followed too, so moving onto one thread's window ends
            // the tracking held by another.
            if (Follow(it->second, IsOver(it->second, window, hit, captured), screen, notices))
                ++it;
            else
                it = m_tracking.erase(it);
        }
        m_bAny = !m_tracking.empty();
    }
    Deliver(notices);
}

// Leaves the hit testing to Poll, so a caller in the middle of moving windows triggers no messages
// here.
void CMouseTracker::SceneChanged()
{
    if (!m_bAny)
        return;
    std::lock_guard lock(m_mutex);
    for (auto& [thread, tracking] : m_tracking)
        tracking.m_bRecheck = true;
}

void CMouseTracker::ForgetWindow(HWND window)
{
    if (!m_bAny)
        return;
    std::lock_guard lock(m_mutex);
    // Searches by window rather than by calling thread; erase returns the next valid iterator.
    for (auto it = m_tracking.begin(); it != m_tracking.end();)
        it = it->second.m_hWnd == window ? m_tracking.erase(it) : std::next(it);
    m_bAny = !m_tracking.empty();
}

// Works in separately locked steps and looks the record up again in each, because it may be
// changed or erased while the lock is released.
void CMouseTracker::Poll(DWORD threadId)
{
    if (!m_bAny)
        return;
    bool recheck = false;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_tracking.find(threadId);
        if (found == m_tracking.end())
            return;
        // The mark is cleared before the hit test, so a scene change during the test sets it again
        // for the next Poll.
        recheck = found->second.m_bRecheck;
        found->second.m_bRecheck = false;
    }
    std::vector<CNotice> notices;
    const POINT cursor = CInputState::Instance().CursorPos();
    if (recheck) {
        // Hit testing sends messages: not under the lock.
        LRESULT hit = HTNOWHERE;
        bool captured = false;
        const HWND mouseWindow = MouseWindow(threadId, hit, captured);
        std::lock_guard lock(m_mutex);
        auto found = m_tracking.find(threadId);
        if (found != m_tracking.end() && !Follow(found->second, IsOver(found->second, mouseWindow, hit, captured), cursor, notices))
            Erase(threadId);
    }
    HWND hoverWindow = nullptr;
    bool nonClient = false;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_tracking.find(threadId);
        if (found != m_tracking.end() && found->second.m_bHover
            && platform::clock::NowMicroseconds() >= found->second.m_nHoverDueMicroseconds) {
            // A hover is reported once. The record survives only if a leave is still awaited.
            found->second.m_bHover = false;
            hoverWindow = found->second.m_hWnd;
            nonClient = found->second.m_bNonClient;
            if (!found->second.m_bLeave)
                Erase(threadId);
        }
    }
    if (hoverWindow) {
        // The two hover messages differ: the non-client one carries the hit-test code and screen
        // coordinates, the client one the key flags and client coordinates. SendMessageA runs with
        // the lock released, since it enters the window procedure.
        if (nonClient) {
            const LPARAM screenPoint = MAKELPARAM(cursor.x, cursor.y);
            notices.push_back(CNotice{hoverWindow, WM_NCMOUSEHOVER,
                                      static_cast<WPARAM>(SendMessageA(hoverWindow, WM_NCHITTEST, 0, screenPoint)),
                                      screenPoint});
        } else {
            POINT client = cursor;
            ScreenToClient(hoverWindow, &client);
            notices.push_back(CNotice{hoverWindow, WM_MOUSEHOVER, CInputState::Instance().MouseKeyFlags(true),
                                      MAKELPARAM(client.x, client.y)});
        }
    }
    Deliver(notices);
}

std::optional<uint64_t> CMouseTracker::NextDue(DWORD threadId) const
{
    if (!m_bAny)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    auto found = m_tracking.find(threadId);
    if (found == m_tracking.end() || !found->second.m_bHover)
        return std::nullopt;
    // An absolute time on the platform clock, not a remaining delay; it may already have passed.
    return found->second.m_nHoverDueMicroseconds;
}

void CMouseTracker::Reset()
{
    std::lock_guard lock(m_mutex);
    m_tracking.clear();
    m_bAny = false;
    // These repeat the member initialisers in the header, and the two must stay in step.
    m_nHoverTime = 400;
    m_nHoverWidth = 4;
    m_nHoverHeight = 4;
}

} // namespace platform::user
