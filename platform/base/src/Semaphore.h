// A semaphore kernel object. A named one also holds a shared lock on its
// lock file in the runtime folder for as long as it lives: that lock is how
// other processes see the name, and the kernel drops it when the process
// dies, so the name never outlives its holders.
#pragma once

#include <platform/kernel_object.h>
#include <winbase.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace platform {

class CSemaphore final : public WaitableObject {
public:
    CSemaphore(LONG initialCount, LONG maximumCount, std::string name, int lockFile);
    ~CSemaphore() override;

    DWORD Wait(DWORD milliseconds) override;
    // FALSE with ERROR_TOO_MANY_POSTS when the count would pass the maximum.
    BOOL Release(LONG releaseCount, LONG* previousCount);
    const std::string& Name() const { return m_strName; }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    LONG m_nCount;
    const LONG m_nMaximum;
    const std::string m_strName;
    const int m_nLockFile; // -1 for an unnamed semaphore
};

} // namespace platform
