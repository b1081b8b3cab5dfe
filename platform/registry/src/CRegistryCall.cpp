/*
 * Prepares a registry call in fixed steps, stopping at the first failure and keeping it in
 * m_lError, and lets Finish commit the work.
 */
#include "CRegistryCall.h"

namespace platform::registry {

CRegistryCall::CRegistryCall(HKEY hKey, ETransaction transaction, REGSAM samNeeded, EResolve resolve)
{
    // Refused before the database is even looked at.
    if (hKey == HKEY_PERFORMANCE_DATA || hKey == HKEY_DYN_DATA || hKey == nullptr) {
        m_lError = ERROR_INVALID_HANDLE;
        return;
    }
    m_lError = m_session.Opened();
    if (m_lError != ERROR_SUCCESS)
        return;
    // Started before the handle is resolved, so the key lookup and the call's own work see one
    // state of the database.
    m_transaction.emplace(m_session.Database(), transaction == ETransaction::Write);
    m_lError = m_transaction->Started();
    if (m_lError != ERROR_SUCCESS)
        return;
    m_lError = m_session.Resolve(hKey, resolve, transaction == ETransaction::Write, &m_key);
    if (m_lError == ERROR_SUCCESS && !Allows(samNeeded))
        m_lError = ERROR_ACCESS_DENIED;
}

LONG CRegistryCall::Finish(LONG lResult)
{
    // m_transaction is empty if the constructor stopped early.
    if (lResult != ERROR_SUCCESS || !m_transaction)
        return lResult;
    return m_transaction->Commit();
}

} // namespace platform::registry
