// SetTimer and KillTimer.
#include "messages/CTimerTable.h"
#include "window/CWindowManager.h"

using namespace platform::user;

extern "C" {

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapseMilliseconds, TIMERPROC proc)
{
    DWORD threadId = CurrentThreadId();
    if (window) {
        std::shared_ptr<CWindow> found = CWindowManager::Instance().FindOrFail(window);
        if (!found)
            return 0;
        // The timer is filed under the window's thread, so its ticks come up when that thread
        // reads its queue, whoever called SetTimer.
        if (found->m_dwThreadId)
            threadId = found->m_dwThreadId;
    }
    return CTimerTable::Instance().Set(window, threadId, id, elapseMilliseconds, proc);
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    if (window && !CWindowManager::Instance().Find(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The caller's thread id matters just for a null window, where it keeps one thread from
    // stopping another's timer with the same id.
    if (!CTimerTable::Instance().Kill(window, CurrentThreadId(), id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
