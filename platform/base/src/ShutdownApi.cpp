// ExitWindowsEx: checked like the platform checks it (the shutdown
// privilege for shutdown, restart and power-off), then recorded and handed
// to the handlers; the host is never asked to do anything.
#include <platform/shutdown.h>
#include <winbase.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

struct tagSHUTDOWN_STATE {
    std::mutex mutex;
    // Ids are handed out in rising order and not reused after a removal. As the map is sorted by
    // id, handlers run in the order they were added.
    int nNextId = 1;
    std::map<int, platform::shutdown::Handler> handlers;
    std::vector<platform::shutdown::tagSHUTDOWN_REQUEST> requests;
    std::function<void()> endProgram;
};

tagSHUTDOWN_STATE& State()
{
    static tagSHUTDOWN_STATE state;
    return state;
}

} // namespace

namespace platform::shutdown {

int AddHandler(Handler handler)
{
    tagSHUTDOWN_STATE& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nNextId++;
    state.handlers.emplace(id, std::move(handler));
    return id;
}

// An unknown id is ignored. An ExitWindowsEx call that has already copied the handlers still calls
// the removed one.
void RemoveHandler(int id)
{
    tagSHUTDOWN_STATE& state = State();
    std::lock_guard lock(state.mutex);
    state.handlers.erase(id);
}

std::vector<tagSHUTDOWN_REQUEST> Requests()
{
    tagSHUTDOWN_STATE& state = State();
    std::lock_guard lock(state.mutex);
    return state.requests;
}

// Passing an empty function brings back the default ending, std::exit(0).
void SetEndProgram(std::function<void()> endProgram)
{
    tagSHUTDOWN_STATE& state = State();
    std::lock_guard lock(state.mutex);
    state.endProgram = std::move(endProgram);
}

} // namespace platform::shutdown

extern "C" BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason)
{
    // The force bits do not change which action is meant: EWX_REBOOT | EWX_FORCE is 6 and leaves
    // 2, EWX_REBOOT. EWX_LOGOFF is 0, so no flags at all, or force bits alone, mean a logoff.
    const UINT action = uFlags & ~(EWX_FORCE | EWX_FORCEIFHUNG);
    if (action != EWX_LOGOFF && action != EWX_SHUTDOWN && action != EWX_REBOOT && action != EWX_POWEROFF &&
        action != (EWX_SHUTDOWN | EWX_POWEROFF)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (action != EWX_LOGOFF && !platform::IsPrivilegeEnabled("SeShutdownPrivilege")) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return FALSE;
    }
    tagSHUTDOWN_STATE& state = State();
    std::vector<platform::shutdown::Handler> handlers;
    std::function<void()> endProgram;
    {
        // Everything needed later is copied under the lock and called after it is released, so a
        // handler may itself add or remove handlers or read Requests.
        std::lock_guard lock(state.mutex);
        state.requests.push_back({uFlags, dwReason});
        for (const auto& [id, handler] : state.handlers)
            handlers.push_back(handler);
        endProgram = state.endProgram;
    }
    for (const auto& handler : handlers)
        handler(uFlags);
    // Set after the handlers, which may have changed the last error, and before the ending, which
    // may not return.
    SetLastError(ERROR_SUCCESS);
    if (endProgram)
        endProgram();
    else
        std::exit(0);
    // Reached only when an installed endProgram returns.
    return TRUE;
}
