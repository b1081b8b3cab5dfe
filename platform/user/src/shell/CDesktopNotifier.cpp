/*
 * One mutex guards the listener pair and the pending cursor position, while an atomic flag lets
 * Notify skip the lock when nobody listens.
 */
#include "shell/CDesktopNotifier.h"

namespace platform::user {

CDesktopNotifier& CDesktopNotifier::Instance()
{
    static CDesktopNotifier notifier;
    return notifier;
}

void CDesktopNotifier::SetListener(Listener listener, void* context)
{
    std::lock_guard lock(m_mutex);
    m_pfnListener = listener;
    m_pContext = context;
    m_bListening = listener != nullptr;
}

void CDesktopNotifier::Notify()
{
    if (!m_bListening.load(std::memory_order_relaxed))
        return;
    std::lock_guard lock(m_mutex);
    // The listener runs under the mutex, so it must not call back into this object.
    if (m_pfnListener)
        m_pfnListener(m_pContext);
}

void CDesktopNotifier::NoteCursorWarp(POINT point)
{
    {
        std::lock_guard lock(m_mutex);
        m_warp = point;
    }
    // Called after the lock has ended, because Notify takes the same non-recursive mutex.
    Notify();
}

std::optional<POINT> CDesktopNotifier::TakeCursorWarp()
{
    std::lock_guard lock(m_mutex);
    std::optional<POINT> warp = m_warp;
    m_warp.reset();
    return warp;
}

} // namespace platform::user
