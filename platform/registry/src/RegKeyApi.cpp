// Opening, creating, closing and deleting keys.
#include "CRegistryCall.h"

#include <shlwapi.h>
#include <winreg.h>

using namespace platform::registry;

namespace {

// The key a delete call names, which must not be a root key.
LONG FindKeyToDelete(CRegistryCall& call, LPCSTR lpSubKey, int64_t* pnKeyId)
{
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<CKeyName> vecNames;
    // Parsed for opening, not creating, since a delete must name a key that already exists.
    if (LONG lError = ParseKeyPath(lpSubKey, EPathUse::Open, &vecNames))
        return lError;
    // An empty name deletes the handle's own key, which needs DELETE access.
    if (vecNames.empty() && !call.Allows(DELETE))
        return ERROR_ACCESS_DENIED;
    tagKEY_REF key;
    if (LONG lError = call.Store().Find(call.Key(), vecNames, &key))
        return lError;
    *pnKeyId = key.nKeyId;
    bool bRoot = false;
    // The check is made on the key that was found, not on the text of the path, so it also covers
    // an empty name used on a root handle.
    if (LONG lError = call.Store().IsRoot(*pnKeyId, &bRoot))
        return lError;
    return bRoot ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

} // namespace

extern "C" {

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // No access right is demanded of hKey here; what the new handle may do depends on samDesired
    // alone.
    CRegistryCall call(hKey, ETransaction::Read);
    if (call.Error())
        return call.Error();
    std::vector<CKeyName> vecNames;
    if (LONG lError = ParseKeyPath(lpSubKey, EPathUse::Open, &vecNames))
        return lError;
    tagKEY_REF key;
    if (LONG lError = call.Store().Find(call.Key(), vecNames, &key))
        return lError;
    // The transaction is finished before the handle is made, so a failure here hands out no handle
    // and *phkResult stays null.
    if (LONG lError = call.Finish(ERROR_SUCCESS))
        return lError;
    // Find supplies the id and path; the access is set here from this request and is not inherited
    // from the parent handle.
    key.samGranted = CRegistrySession::GrantedAccess(samDesired);
    *phkResult = call.Session().AddHandle(key);
    return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, const SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, PHKEY phkResult,
                            LPDWORD lpdwDisposition)
{
    if (!phkResult || !lpSubKey)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (dwOptions & (REG_OPTION_CREATE_LINK | REG_OPTION_OPEN_LINK))
        return ERROR_INVALID_PARAMETER; // symbolic links are not kept
    // The required access is 0 because the call may turn out to open an existing key, which must
    // work without KEY_CREATE_SUB_KEY.
    CRegistryCall call(hKey, ETransaction::Write, 0, EResolve::CreateClassRoot);
    if (call.Error())
        return call.Error();
    std::vector<CKeyName> vecNames;
    if (LONG lError = ParseKeyPath(lpSubKey, EPathUse::Create, &vecNames))
        return lError;
    // Only a key that has to be created needs the right to create.
    tagKEY_REF key;
    // Looking first decides between opening and creating. For "A\\B" where only A exists, Find
    // gives ERROR_FILE_NOT_FOUND, FindOrCreate adds B and sets bCreated, and the disposition
    // becomes REG_CREATED_NEW_KEY. If both exist, bCreated stays false, and the class and the
    // volatile option passed in are ignored.
    const LONG lFound = call.Store().Find(call.Key(), vecNames, &key);
    bool bCreated = false;
    if (lFound == ERROR_FILE_NOT_FOUND) {
        if (!call.Allows(KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        const CKeyName className(lpClass ? lpClass : "");
        if (LONG lError = call.Store().FindOrCreate(call.Key(), vecNames, className.Name(),
                                                    (dwOptions & REG_OPTION_VOLATILE) != 0, &key, &bCreated))
            return lError;
    } else if (lFound != ERROR_SUCCESS) {
        // Other errors, such as ERROR_KEY_DELETED when the base key is gone, must not lead to
        // creation.
        return lFound;
    }
    if (LONG lError = call.Finish(ERROR_SUCCESS))
        return lError;
    key.samGranted = CRegistrySession::GrantedAccess(samDesired);
    *phkResult = call.Session().AddHandle(key);
    // Written only after the transaction has finished and the handle exists, so a failed call
    // leaves the disposition as the caller set it.
    if (lpdwDisposition)
        *lpdwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY hKey)
{
    // These handles are refused before a session is opened; the null handle is what a failed open
    // or create leaves in *phkResult.
    if (hKey == HKEY_PERFORMANCE_DATA || hKey == HKEY_DYN_DATA || hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    // Closing a predefined root is allowed and does nothing.
    if (hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE ||
        hKey == HKEY_USERS || hKey == HKEY_CURRENT_CONFIG)
        return ERROR_SUCCESS;
    CRegistrySession session;
    return session.CloseHandle(hKey);
}

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    CRegistryCall call(hKey, ETransaction::Write);
    if (call.Error())
        return call.Error();
    int64_t nKeyId = 0;
    if (LONG lError = FindKeyToDelete(call, lpSubKey, &nKeyId))
        return lError;
    // As on NT: only a key without subkeys can be deleted this way.
    bool bHasSubkeys = false;
    // The check and the delete run in the same write transaction, so the answer still holds when
    // DeleteTree runs. DeleteTree itself would remove subkeys without asking.
    if (LONG lError = call.Store().HasSubkeys(nKeyId, &bHasSubkeys))
        return lError;
    if (bHasSubkeys)
        return ERROR_ACCESS_DENIED;
    return call.Finish(call.Store().DeleteTree(nKeyId));
}

// Takes the same path as RegDeleteKeyA, including the refusal of root keys, but leaves out the
// subkey check, so the whole branch goes.
DWORD WINAPI SHDeleteKeyA(HKEY hKey, LPCSTR pszSubKey)
{
    CRegistryCall call(hKey, ETransaction::Write);
    if (call.Error())
        return static_cast<DWORD>(call.Error());
    int64_t nKeyId = 0;
    if (LONG lError = FindKeyToDelete(call, pszSubKey, &nKeyId))
        return static_cast<DWORD>(lError);
    return static_cast<DWORD>(call.Finish(call.Store().DeleteTree(nKeyId)));
}

} // extern "C"
