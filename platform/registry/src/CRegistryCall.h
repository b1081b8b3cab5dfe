// The frame of one Reg* call: lock, database, one transaction, and the key
// behind the caller's handle, in that order; the transaction rolls back
// unless the call finishes successfully.
#pragma once

#include "CRegistrySession.h"

#include <optional>

namespace platform::registry {

// Reading calls learn that their key was deleted from their own query;
// writing calls check it first.
enum class ETransaction { Read, Write };

class CRegistryCall {
public:
    // samNeeded: the rights the handle must carry (ERROR_ACCESS_DENIED).
    CRegistryCall(HKEY hKey, ETransaction transaction, REGSAM samNeeded = 0,
                  EResolve resolve = EResolve::Existing);
    CRegistryCall(const CRegistryCall&) = delete;
    CRegistryCall& operator=(const CRegistryCall&) = delete;

    // ERROR_SUCCESS when the key was found, the rights suffice and the
    // transaction runs.
    LONG Error() const { return m_lError; }
    const tagKEY_REF& Key() const { return m_key; }
    bool Allows(REGSAM samNeeded) const { return (m_key.samGranted & samNeeded) == samNeeded; }
    CRegistryStore& Store() { return m_session.Store(); }
    CRegistrySession& Session() { return m_session; }

    // Commits when lResult is ERROR_SUCCESS and answers the commit's
    // result; otherwise rolls back and answers lResult.
    [[nodiscard]] LONG Finish(LONG lResult);

private:
    CRegistrySession m_session;
    std::optional<CTransaction> m_transaction;
    tagKEY_REF m_key;
    LONG m_lError = ERROR_SUCCESS;
};

} // namespace platform::registry
