#include "CRegistrySession.h"

#include <platform/registry.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <unordered_map>

namespace platform::registry {

namespace {

struct tagREGISTRY_STATE {
    std::recursive_mutex mutex;
    CRegistryDatabase database;
    CRegistryStore store{database};
    std::unordered_map<uintptr_t, tagKEY_REF> mapHandles;
    // Handle values are multiples of 4 and never reused, so a stale handle
    // is refused rather than naming some other key.
    uintptr_t nNextHandle = 0x100;
    pid_t pidOwner = 0;
};

tagREGISTRY_STATE& State()
{
    static tagREGISTRY_STATE s_state;
    return s_state;
}

std::string DefaultDatabasePath()
{
    if (const char* pszPath = std::getenv("VANTOR_REGISTRY"); pszPath && *pszPath)
        return pszPath;
    std::string strConfig;
    if (const char* pszConfig = std::getenv("XDG_CONFIG_HOME"); pszConfig && *pszConfig)
        strConfig = pszConfig;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        strConfig = std::string(pszHome) + "/.config";
    else
        strConfig = ".";
    return strConfig + "/vantor/registry.db";
}

const std::vector<CKeyName>& ClassesRootPath()
{
    static const std::vector<CKeyName> s_vecPath{CKeyName("Software"), CKeyName("Classes")};
    return s_vecPath;
}

} // namespace

std::string DatabasePath()
{
    return DefaultDatabasePath();
}

void CloseDatabase()
{
    CRegistrySession::CloseAll();
}

LONG Transact(const std::function<LONG()>& body)
{
    CRegistrySession session;
    if (session.Opened() != ERROR_SUCCESS)
        return session.Opened();
    CTransaction transaction(session.Database(), true);
    if (transaction.Started() != ERROR_SUCCESS)
        return transaction.Started();
    const LONG lResult = body();
    if (lResult != ERROR_SUCCESS)
        return lResult; // rolled back with the transaction
    return transaction.Commit();
}

CRegistrySession::CRegistrySession() : m_lock(State().mutex)
{
    tagREGISTRY_STATE& state = State();
    if (state.pidOwner != getpid()) {
        // A forked child: the parent's connection is not usable here.
        state.database.Abandon();
        state.pidOwner = getpid();
    }
    if (state.database.IsOpen())
        return;
    const std::string strPath = DefaultDatabasePath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ignored);
    m_lOpened = state.database.Open(strPath);
}

CRegistryDatabase& CRegistrySession::Database()
{
    return State().database;
}

CRegistryStore& CRegistrySession::Store()
{
    return State().store;
}

LONG CRegistrySession::Resolve(HKEY hKey, EResolve resolve, tagKEY_REF* pKey)
{
    constexpr REGSAM ROOT_ACCESS = KEY_ALL_ACCESS;
    int64_t nRootId = 0;
    if (hKey == HKEY_LOCAL_MACHINE)
        nRootId = ROOTID_LOCAL_MACHINE;
    else if (hKey == HKEY_CURRENT_USER)
        nRootId = ROOTID_CURRENT_USER;
    else if (hKey == HKEY_USERS)
        nRootId = ROOTID_USERS;
    else if (hKey == HKEY_CURRENT_CONFIG)
        nRootId = ROOTID_CURRENT_CONFIG;
    if (nRootId != 0) {
        *pKey = {nRootId, ROOT_ACCESS};
        return ERROR_SUCCESS;
    }
    if (hKey == HKEY_CLASSES_ROOT) {
        pKey->samGranted = ROOT_ACCESS;
        if (resolve == EResolve::Existing)
            return Store().Find(ROOTID_LOCAL_MACHINE, ClassesRootPath(), &pKey->nKeyId);
        bool bCreated = false;
        return Store().FindOrCreate(ROOTID_LOCAL_MACHINE, ClassesRootPath(), {}, false, &pKey->nKeyId, &bCreated);
    }
    auto found = State().mapHandles.find(reinterpret_cast<uintptr_t>(hKey));
    if (found == State().mapHandles.end())
        return ERROR_INVALID_HANDLE;
    *pKey = found->second;
    return Store().CheckExists(pKey->nKeyId);
}

HKEY CRegistrySession::AddHandle(const tagKEY_REF& key)
{
    tagREGISTRY_STATE& state = State();
    const uintptr_t nValue = state.nNextHandle;
    state.nNextHandle += 4;
    state.mapHandles.emplace(nValue, key);
    return reinterpret_cast<HKEY>(nValue);
}

LONG CRegistrySession::CloseHandle(HKEY hKey)
{
    return State().mapHandles.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

REGSAM CRegistrySession::GrantedAccess(REGSAM samDesired)
{
    REGSAM samGranted = samDesired & (KEY_ALL_ACCESS | KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    if (samDesired & (GENERIC_ALL | MAXIMUM_ALLOWED))
        samGranted |= KEY_ALL_ACCESS;
    if (samDesired & GENERIC_READ)
        samGranted |= KEY_READ;
    if (samDesired & GENERIC_WRITE)
        samGranted |= KEY_WRITE;
    if (samDesired & GENERIC_EXECUTE)
        samGranted |= KEY_EXECUTE;
    return samGranted;
}

void CRegistrySession::CloseAll()
{
    tagREGISTRY_STATE& state = State();
    std::lock_guard lock(state.mutex);
    state.database.Close();
    state.mapHandles.clear();
}

} // namespace platform::registry
