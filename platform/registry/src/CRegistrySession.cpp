/*
 * Keeps the process-wide registry state and gives each call locked access to it. Constructing a
 * session takes the mutex and opens the database if needed; Resolve then turns a handle into the
 * row id, folded path and rights that the store works with, and AddHandle and CloseHandle maintain
 * the table behind it. Transact holds one session and one write transaction around a whole batch,
 * so sessions made inside it on the same thread re-enter the lock and their transactions nest as
 * savepoints.
 */
#include "CRegistrySession.h"

#include <platform/registry.h>

#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <pthread.h>
#include <unordered_map>

namespace platform::registry {

namespace {

// The mutex guards the other members. The store works through the database, so the database must
// be declared, and thus constructed, before it.
struct tagREGISTRY_STATE {
    std::recursive_mutex mutex;
    CRegistryDatabase database;
    CRegistryStore store{database};
    std::unordered_map<uintptr_t, tagKEY_REF> mapHandles;
    // Handle values are multiples of 4 and never reused, so a stale handle
    // is refused rather than naming some other key.
    uintptr_t nNextHandle = 0x100;
};

// Set in a child after fork(); read on every call, so it must be cheaper
// than asking the kernel for the process id.
std::atomic<bool> g_bForked{false};

tagREGISTRY_STATE& State()
{
    static tagREGISTRY_STATE s_state;
    static const int s_nAtFork = pthread_atfork(nullptr, nullptr, [] { g_bForked = true; });
    (void)s_nAtFork;
    return s_state;
}

std::string DefaultDatabasePath()
{
    // An empty variable counts as unset. VANTOR_REGISTRY names the file itself; the others lead to
    // a directory, so HOME=/home/u alone gives /home/u/.config/vantor/registry.db.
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
    // Declared after the session, so on an early return the rollback runs before the lock is
    // released.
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
    if (g_bForked.exchange(false)) {
        // A forked child: the parent's connection is not usable here.
        state.database.Abandon();
    }
    // A failed Open leaves no connection behind, so the next session tries again and reads the
    // environment afresh.
    if (state.database.IsOpen())
        return;
    const std::string strPath = DefaultDatabasePath();
    // A directory that cannot be created shows up as the failure of Open below.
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

LONG CRegistrySession::Resolve(HKEY hKey, EResolve resolve, bool bCheckExists, tagKEY_REF* pKey)
{
    struct tagROOT {
        HKEY hKey;
        int64_t nKeyId;
        const char* pszPath;
    };
    static const tagROOT s_aRoots[] = {
        {HKEY_LOCAL_MACHINE, ROOTID_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
        {HKEY_CURRENT_USER, ROOTID_CURRENT_USER, "HKEY_CURRENT_USER"},
        {HKEY_USERS, ROOTID_USERS, "HKEY_USERS"},
        {HKEY_CURRENT_CONFIG, ROOTID_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    };
    for (const tagROOT& root : s_aRoots) {
        if (root.hKey == hKey) {
            *pKey = {root.nKeyId, root.pszPath, KEY_ALL_ACCESS};
            return ERROR_SUCCESS;
        }
    }
    if (hKey == HKEY_CLASSES_ROOT) {
        const tagKEY_REF machine{ROOTID_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", KEY_ALL_ACCESS};
        // The store fills in only the id and the path, so the rights are set here.
        pKey->samGranted = KEY_ALL_ACCESS;
        if (resolve == EResolve::Existing)
            return Store().Find(machine, ClassesRootPath(), pKey);
        bool bCreated = false;
        return Store().FindOrCreate(machine, ClassesRootPath(), {}, false, pKey, &bCreated);
    }
    auto found = State().mapHandles.find(reinterpret_cast<uintptr_t>(hKey));
    if (found == State().mapHandles.end())
        return ERROR_INVALID_HANDLE;
    *pKey = found->second;
    // The store deletes keys without touching the handle table, so an entry may name a row that is
    // gone.
    return bCheckExists ? Store().CheckExists(pKey->nKeyId) : ERROR_SUCCESS;
}

HKEY CRegistrySession::AddHandle(const tagKEY_REF& key)
{
    tagREGISTRY_STATE& state = State();
    // Values run 0x100, 0x104, 0x108; adding one key twice gives two handles, each with its own
    // copy of the rights.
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
    // Bits outside this mask are dropped, the generic ones included; each generic right then adds
    // its key rights, so GENERIC_READ | KEY_SET_VALUE becomes KEY_READ | KEY_SET_VALUE.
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
    // nNextHandle is not reset, so handles from before the close stay invalid after a reopen.
    state.mapHandles.clear();
}

} // namespace platform::registry
