// One registry call's hold on the process-wide registry state: the lock,
// the open database and the table of open key handles. The lock is
// recursive so that the calls of a batch (Transact) run inside it.
#pragma once

#include "CRegistryDatabase.h"
#include "CRegistryStore.h"

#include <winreg.h>

#include <mutex>

namespace platform::registry {

enum class EResolve {
    Existing,       // the key must exist
    CreateClassRoot // HKEY_CLASSES_ROOT's backing key is created when missing
};

class CRegistrySession {
public:
    // Locks the registry and opens the database if it is not open yet.
    CRegistrySession();
    CRegistrySession(const CRegistrySession&) = delete;
    CRegistrySession& operator=(const CRegistrySession&) = delete;

    // ERROR_SUCCESS when the database is usable.
    LONG Opened() const { return m_lOpened; }
    CRegistryDatabase& Database();
    CRegistryStore& Store();

    // Inside a transaction: the key behind a handle. The predefined roots
    // have every right; HKEY_PERFORMANCE_DATA, HKEY_DYN_DATA and handles not
    // open are ERROR_INVALID_HANDLE. With bCheckExists a key deleted since
    // is ERROR_KEY_DELETED (reading calls find that out by themselves).
    [[nodiscard]] LONG Resolve(HKEY hKey, EResolve resolve, bool bCheckExists, tagKEY_REF* pKey);

    HKEY AddHandle(const tagKEY_REF& key);
    // ERROR_INVALID_HANDLE when it is not an open key handle.
    [[nodiscard]] LONG CloseHandle(HKEY hKey);

    // The rights a caller's requested access stands for (generic rights and
    // MAXIMUM_ALLOWED mapped to key rights).
    static REGSAM GrantedAccess(REGSAM samDesired);

    // Closes the database and forgets every handle (see <platform/registry.h>).
    static void CloseAll();

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    LONG m_lOpened = ERROR_SUCCESS;
};

} // namespace platform::registry
