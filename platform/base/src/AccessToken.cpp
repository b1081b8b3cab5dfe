// GetCurrentProcess, OpenProcessToken, LookupPrivilegeValueA and
// AdjustTokenPrivileges: the process's token as a desktop user's, so code
// that enables the shutdown privilege before restarting finds it granted.
#include <platform/kernel_object.h>
#include <platform/shutdown.h>
#include <winbase.h>

#include <cstring>
#include <mutex>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

// One row per known privilege. Lookups go from name to identifier and from identifier to row, and
// the position of a row also selects its flag in ProcessPrivileges.
struct tagPRIVILEGE_ENTRY {
    const char* name;
    DWORD luid;   // the platform's identifier
    bool held;    // a desktop user's token holds it
};

// Three rows are held: shutdown, change notify and undock. The others can be looked up by name but
// never enabled.
constexpr tagPRIVILEGE_ENTRY PRIVILEGES[] = {
    {"SeCreateTokenPrivilege", 2, false},     {"SeAssignPrimaryTokenPrivilege", 3, false},
    {"SeLockMemoryPrivilege", 4, false},      {"SeIncreaseQuotaPrivilege", 5, false},
    {"SeMachineAccountPrivilege", 6, false},  {"SeTcbPrivilege", 7, false},
    {"SeSecurityPrivilege", 8, false},        {"SeTakeOwnershipPrivilege", 9, false},
    {"SeLoadDriverPrivilege", 10, false},     {"SeSystemProfilePrivilege", 11, false},
    {"SeSystemtimePrivilege", 12, false},     {"SeProfileSingleProcessPrivilege", 13, false},
    {"SeIncreaseBasePriorityPrivilege", 14, false}, {"SeCreatePagefilePrivilege", 15, false},
    {"SeCreatePermanentPrivilege", 16, false}, {"SeBackupPrivilege", 17, false},
    {"SeRestorePrivilege", 18, false},        {"SeShutdownPrivilege", 19, true},
    {"SeDebugPrivilege", 20, false},          {"SeAuditPrivilege", 21, false},
    {"SeSystemEnvironmentPrivilege", 22, false}, {"SeChangeNotifyPrivilege", 23, true},
    {"SeRemoteShutdownPrivilege", 24, false}, {"SeUndockPrivilege", 25, true},
};
// Sizes the array of enabled flags, so a row added to the table gets its flag without further
// change.
constexpr size_t PRIVILEGE_COUNT = std::size(PRIVILEGES);

// A fixed marker rather than a registered handle; OpenProcessToken recognises it by value.
const HANDLE CURRENT_PROCESS = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

// Returns the row for an identifier, or null when it is unknown. The identifiers all fit in the
// low part, so a nonzero high part can match none.
const tagPRIVILEGE_ENTRY* FindPrivilege(const LUID& luid)
{
    if (luid.HighPart != 0)
        return nullptr;
    for (const tagPRIVILEGE_ENTRY& entry : PRIVILEGES) {
        if (entry.luid == luid.LowPart)
            return &entry;
    }
    return nullptr;
}

// The privilege states are the process's: every token handle sees them.
struct ProcessPrivileges {
    // Guards the flags; hold it for every read or write of them.
    std::mutex mutex;
    bool enabled[PRIVILEGE_COUNT] = {};
};

// Built on first use, which the language makes thread-safe, so it does not depend on the order in
// which globals are initialised.
ProcessPrivileges& Privileges()
{
    static ProcessPrivileges privileges;
    return privileges;
}

// Carries only the access asked for at opening. The privilege states live outside it, so closing a
// token does not undo what was enabled through it.
class CAccessToken final : public platform::KernelObject {
public:
    explicit CAccessToken(DWORD access) : m_dwAccess(access) {}
    // Every requested bit must have been granted: a token opened with TOKEN_QUERY alone fails a
    // check for TOKEN_ADJUST_PRIVILEGES. GENERIC_ALL passes any check.
    bool Allows(DWORD access) const { return (m_dwAccess & access) == access || (m_dwAccess & GENERIC_ALL); }

private:
    const DWORD m_dwAccess;
};

// Valid only for a pointer into PRIVILEGES, such as one from FindPrivilege; a null must be ruled
// out first.
size_t IndexOf(const tagPRIVILEGE_ENTRY* entry) { return static_cast<size_t>(entry - PRIVILEGES); }

} // namespace

namespace platform {

// An unknown or null name counts as not enabled. The lookup then leaves its error code as the last
// error.
bool IsPrivilegeEnabled(const char* name)
{
    LUID luid{};
    if (!LookupPrivilegeValueA(nullptr, name, &luid))
        return false;
    const tagPRIVILEGE_ENTRY* entry = FindPrivilege(luid);
    ProcessPrivileges& privileges = Privileges();
    std::lock_guard lock(privileges.mutex);
    return entry && privileges.enabled[IndexOf(entry)];
}

} // namespace platform

extern "C" HANDLE WINAPI GetCurrentProcess() { return CURRENT_PROCESS; }

extern "C" DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

extern "C" BOOL WINAPI OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token)
{
    if (!token) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    if (process != CURRENT_PROCESS) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *token = platform::RegisterHandle(std::make_shared<CAccessToken>(desiredAccess));
    return TRUE;
}

extern "C" BOOL WINAPI LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, PLUID luid)
{
    // A null or empty system name means this machine; other machines are not supported.
    if (systemName && *systemName) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (!name || !luid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (const tagPRIVILEGE_ENTRY& entry : PRIVILEGES) {
        // Case does not matter: "seshutdownprivilege" also finds 19.
        if (strcasecmp(entry.name, name) == 0) {
            luid->LowPart = entry.luid;
            luid->HighPart = 0;
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
}

// Works in two passes under one lock: the first collects the old states and can still fail, the
// second applies the change. A call that returns FALSE has therefore changed nothing.
extern "C" BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState,
                                             DWORD bufferLength, PTOKEN_PRIVILEGES previousState,
                                             PDWORD returnLength)
{
    const auto object = platform::LookupHandleAs<CAccessToken>(token);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reporting the previous states counts as reading the token, so it needs TOKEN_QUERY as well.
    if (!object->Allows(TOKEN_ADJUST_PRIVILEGES) || (previousState && !object->Allows(TOKEN_QUERY))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!disableAll && !newState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ProcessPrivileges& privileges = Privileges();
    std::lock_guard lock(privileges.mutex);

    // The states before the change, of the privileges it touches.
    std::vector<LUID_AND_ATTRIBUTES> before;
    bool allHeld = true;
    // With disableAll the list is ignored and may be null, so both loops over it must run zero
    // times.
    const DWORD count = disableAll ? 0 : newState->PrivilegeCount;
    for (DWORD i = 0; i < count; ++i) {
        const tagPRIVILEGE_ENTRY* entry = FindPrivilege(newState->Privileges[i].Luid);
        // A privilege that is unknown or not held is skipped, not treated as a failure; the rest
        // of the list still takes effect.
        if (!entry || !entry->held) {
            allHeld = false;
            continue;
        }
        // Recorded even when the new state is the same, so passing previousState back as newState
        // restores these privileges.
        before.push_back({newState->Privileges[i].Luid, privileges.enabled[IndexOf(entry)] ? SE_PRIVILEGE_ENABLED : 0u});
    }
    if (disableAll) {
        for (size_t i = 0; i < PRIVILEGE_COUNT; ++i) {
            // Only privileges that are on will change here, so only they are reported.
            if (privileges.enabled[i])
                before.push_back({{PRIVILEGES[i].luid, 0}, SE_PRIVILEGE_ENABLED});
        }
    }
    if (previousState) {
        // For example, two recorded privileges need 4 + 2 * 12 = 28 bytes, and none still needs 4
        // for the count.
        const DWORD needed = static_cast<DWORD>(sizeof(DWORD) + before.size() * sizeof(LUID_AND_ATTRIBUTES));
        if (returnLength)
            *returnLength = needed;
        // Must come before any flag is written. The caller can read the size from returnLength and
        // repeat the call with a larger buffer.
        if (bufferLength < needed) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        previousState->PrivilegeCount = static_cast<DWORD>(before.size());
        memcpy(previousState->Privileges, before.data(), before.size() * sizeof(LUID_AND_ATTRIBUTES));
    }

    if (disableAll) {
        for (bool& enabled : privileges.enabled)
            enabled = false;
    }
    for (DWORD i = 0; i < count; ++i) {
        const tagPRIVILEGE_ENTRY* entry = FindPrivilege(newState->Privileges[i].Luid);
        // Only the enabled bit of the attributes counts, so 0 turns the privilege off. If an
        // identifier is listed twice, the last entry wins.
        if (entry && entry->held)
            privileges.enabled[IndexOf(entry)] = (newState->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    // The result is TRUE even when entries were skipped, so callers must read the last error too.
    // Asking for 19 and 20 enables 19 and reports ERROR_NOT_ALL_ASSIGNED.
    SetLastError(allHeld ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}
