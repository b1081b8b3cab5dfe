/*
 * Keeps a count under one mutex: Wait takes one when there is one, and Release adds to the count
 * and wakes the waiters. The loop in Wait tests the count after each wake, because another waiter
 * may have been faster.
 */
#include "Semaphore.h"

#include <platform/clock.h>

#include <chrono>
#include <unistd.h>

namespace platform {

namespace {
// How long a waiter sleeps in real time before it looks at the platform
// clock again, which a test may have moved forward.
constexpr auto CLOCK_RECHECK = std::chrono::milliseconds(5);
} // namespace

CSemaphore::CSemaphore(LONG initialCount, LONG maximumCount, std::string name, int lockFile)
    : m_nCount(initialCount), m_nMaximum(maximumCount), m_strName(std::move(name)), m_nLockFile(lockFile)
{
}

CSemaphore::~CSemaphore()
{
    if (m_nLockFile >= 0)
        close(m_nLockFile);
}

DWORD CSemaphore::Wait(DWORD milliseconds)
{
    std::unique_lock lock(m_mutex);
    const uint64_t deadline = clock::NowMicroseconds() + uint64_t{milliseconds} * 1000;
    while (m_nCount == 0) {
        if (milliseconds == INFINITE) {
            m_released.wait(lock);
            continue;
        }
        // With a timeout of 0 and no count left, this returns at once without sleeping.
        if (clock::NowMicroseconds() >= deadline)
            return WAIT_TIMEOUT;
        const auto remaining = std::chrono::microseconds(deadline - clock::NowMicroseconds());
        m_released.wait_for(lock, clock::IsVirtual() ? CLOCK_RECHECK : remaining);
    }
    --m_nCount;
    return WAIT_OBJECT_0;
}

BOOL CSemaphore::Release(LONG releaseCount, LONG* previousCount)
{
    {
        std::lock_guard lock(m_mutex);
        // Subtracting avoids an overflow that adding could cause. With maximum 5 and count 3,
        // releasing 3 exceeds the 2 left and changes nothing.
        if (releaseCount <= 0 || releaseCount > m_nMaximum - m_nCount) {
            SetLastError(releaseCount <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (previousCount)
            *previousCount = m_nCount;
        m_nCount += releaseCount;
    }
    m_released.notify_all();
    return TRUE;
}

} // namespace platform
