#include "CRegistryDatabase.h"

#include <winerror.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>
#include <vector>

namespace platform::registry {

namespace {

// "VREG": marks a file as a registry database, so that some other SQLite
// file named by mistake is refused instead of being filled with keys.
constexpr int64_t REGISTRY_APPLICATION_ID = 0x56524547;
constexpr int64_t REGISTRY_SCHEMA_VERSION = 2;
// How long a call waits for another process's write to finish.
constexpr int REGISTRY_BUSY_TIMEOUT_MS = 10000;

// Every key row carries its full folded path ("HKEY_CURRENT_USER\SOFTWARE\...")
// so that opening a key is one indexed lookup however deep it lies; keys
// are never renamed, so the path of a row never changes.
const char* const SQL_SCHEMA = R"sql(
CREATE TABLE reg_key(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES reg_key(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    class TEXT NOT NULL DEFAULT '',
    volatile INTEGER NOT NULL DEFAULT 0,
    written INTEGER NOT NULL,
    path TEXT NOT NULL,
    UNIQUE(parent, fold));
CREATE UNIQUE INDEX reg_key_path ON reg_key(path);
CREATE TABLE reg_value(
    key INTEGER NOT NULL REFERENCES reg_key(id) ON DELETE CASCADE,
    fold TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY(key, fold)) WITHOUT ROWID;
CREATE INDEX reg_value_order ON reg_value(key, seq);
CREATE TABLE reg_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
INSERT INTO reg_key(id, parent, name, fold, written, path) VALUES
    (1, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE', 0, 'HKEY_LOCAL_MACHINE'),
    (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER', 0, 'HKEY_CURRENT_USER'),
    (3, NULL, 'HKEY_USERS', 'HKEY_USERS', 0, 'HKEY_USERS'),
    (4, NULL, 'HKEY_CURRENT_CONFIG', 'HKEY_CURRENT_CONFIG', 0, 'HKEY_CURRENT_CONFIG');
PRAGMA application_id = 1448232263;
PRAGMA user_version = 2;
)sql";
static_assert(REGISTRY_APPLICATION_ID == 1448232263 && REGISTRY_SCHEMA_VERSION == 2, "keep SQL_SCHEMA in step");

// The first schema had no path column.
const char* const SQL_MIGRATE_FROM_1 = R"sql(
ALTER TABLE reg_key ADD COLUMN path TEXT NOT NULL DEFAULT '';
WITH RECURSIVE tree(id, path) AS (
    SELECT id, fold FROM reg_key WHERE parent IS NULL
    UNION ALL
    SELECT reg_key.id, tree.path || '\' || reg_key.fold FROM reg_key JOIN tree ON reg_key.parent = tree.id)
UPDATE reg_key SET path = (SELECT tree.path FROM tree WHERE tree.id = reg_key.id);
CREATE UNIQUE INDEX reg_key_path ON reg_key(path);
PRAGMA user_version = 2;
)sql";

const char* const SQL_GET_BOOT = "SELECT value FROM reg_meta WHERE name = 'boot'";
const char* const SQL_SET_BOOT = "INSERT OR REPLACE INTO reg_meta(name, value) VALUES ('boot', ?1)";
const char* const SQL_DROP_VOLATILE = "DELETE FROM reg_key WHERE volatile = 1";

// Volatile keys live until the machine restarts; the kernel's boot id tells
// one boot from the next.
std::string CurrentBootId()
{
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string strId;
    std::getline(file, strId);
    return strId;
}

} // namespace

CRegistryDatabase::~CRegistryDatabase()
{
    Close();
}

LONG CRegistryDatabase::Open(const std::string& strPath)
{
    Close();
    m_strPath = strPath;
    sqlite3* pConnection = nullptr;
    const int nResult = sqlite3_open_v2(strPath.c_str(), &pConnection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (nResult != SQLITE_OK) {
        Report("cannot be opened", pConnection ? sqlite3_errmsg(pConnection) : sqlite3_errstr(nResult));
        sqlite3_close_v2(pConnection);
        return ERROR_REGISTRY_IO_FAILED;
    }
    m_pConnection = pConnection;
    sqlite3_busy_timeout(m_pConnection, REGISTRY_BUSY_TIMEOUT_MS);
    const LONG lResult = CheckAndMigrate();
    if (lResult != ERROR_SUCCESS)
        Close();
    return lResult;
}

LONG CRegistryDatabase::CheckAndMigrate()
{
    // quick_check reads every page: a registry is small, and damage found
    // now is reported before any call builds on it.
    std::vector<std::string> vecProblems;
    std::string strApplicationId;
    int nTables = 0;
    {
        sqlite3_stmt* pCheck = nullptr;
        int nResult = sqlite3_prepare_v2(m_pConnection, "PRAGMA quick_check", -1, &pCheck, nullptr);
        if (nResult != SQLITE_OK)
            return Fail(nResult);
        while ((nResult = sqlite3_step(pCheck)) == SQLITE_ROW)
            vecProblems.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pCheck, 0)));
        sqlite3_finalize(pCheck);
        if (nResult != SQLITE_DONE)
            return Fail(nResult);
        if (vecProblems.size() != 1 || vecProblems[0] != "ok") {
            Report("is damaged", vecProblems.empty() ? "integrity check failed" : vecProblems[0].c_str());
            return ERROR_REGISTRY_CORRUPT;
        }
    }
    {
        sqlite3_stmt* pInfo = nullptr;
        int nResult = sqlite3_prepare_v2(m_pConnection,
                                         "SELECT (SELECT application_id FROM pragma_application_id), "
                                         "(SELECT COUNT(*) FROM sqlite_master)",
                                         -1, &pInfo, nullptr);
        if (nResult != SQLITE_OK)
            return Fail(nResult);
        nResult = sqlite3_step(pInfo);
        const int64_t nApplicationId = sqlite3_column_int64(pInfo, 0);
        nTables = sqlite3_column_int(pInfo, 1);
        sqlite3_finalize(pInfo);
        if (nResult != SQLITE_ROW)
            return Fail(nResult);
        if (nApplicationId != REGISTRY_APPLICATION_ID && (nApplicationId != 0 || nTables != 0)) {
            Report("is not a registry database", "another program's SQLite file");
            return ERROR_REGISTRY_CORRUPT;
        }
    }

    // WAL: readers never wait for writers, and a writer killed half-way
    // leaves only an uncommitted tail that the next reader ignores.
    // synchronous=NORMAL in WAL mode still survives any process crash; only
    // a power loss can take back the last commits, never corrupt the file.
    // Small pages: registry rows are small, and every commit appends each
    // page it touched to the log, so the page size is the write volume.
    if (LONG lError = Execute("PRAGMA page_size = 1024"))
        return lError;
    if (LONG lError = SwitchToWal())
        return lError;
    if (LONG lError = Execute("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON"))
        return lError;

    CTransaction transaction(*this, true);
    if (transaction.Started() != ERROR_SUCCESS)
        return transaction.Started();
    if (LONG lError = UpgradeSchema())
        return lError;

    const std::string strBoot = CurrentBootId();
    sqlite3_stmt* pRaw = nullptr;
    if (LONG lError = Prepare(SQL_GET_BOOT, &pRaw))
        return lError;
    std::string strStoredBoot;
    {
        CStatement statement(pRaw);
        const int nResult = statement.Step();
        if (nResult == SQLITE_ROW)
            strStoredBoot = statement.Text(0);
        else if (nResult != SQLITE_DONE)
            return Fail(nResult);
    }
    if (strStoredBoot != strBoot) {
        if (LONG lError = Execute(SQL_DROP_VOLATILE))
            return lError;
        if (LONG lError = Prepare(SQL_SET_BOOT, &pRaw))
            return lError;
        CStatement statement(pRaw);
        statement.Bind(1, strBoot);
        if (int nResult = statement.Step(); nResult != SQLITE_DONE)
            return Fail(nResult);
    }
    return transaction.Commit();
}

LONG CRegistryDatabase::UpgradeSchema()
{
    sqlite3_stmt* pVersion = nullptr;
    int nResult = sqlite3_prepare_v2(m_pConnection, "PRAGMA user_version", -1, &pVersion, nullptr);
    if (nResult != SQLITE_OK)
        return Fail(nResult);
    nResult = sqlite3_step(pVersion);
    const int64_t nVersion = sqlite3_column_int64(pVersion, 0);
    sqlite3_finalize(pVersion);
    if (nResult != SQLITE_ROW)
        return Fail(nResult);
    if (nVersion == 0)
        return Execute(SQL_SCHEMA);
    if (nVersion == 1)
        return Execute(SQL_MIGRATE_FROM_1);
    if (nVersion == REGISTRY_SCHEMA_VERSION)
        return ERROR_SUCCESS;
    Report("was written by a newer version", ("schema " + std::to_string(nVersion)).c_str());
    return ERROR_REGISTRY_CORRUPT;
}

LONG CRegistryDatabase::SwitchToWal()
{
    // Two processes opening a new file at once may both hold a read lock
    // and want the exclusive one; SQLite then answers one of them BUSY at
    // once instead of waiting. Retry that for as long as the busy timeout.
    for (int nWaitedMs = 0;; nWaitedMs += 2) {
        const int nResult = sqlite3_exec(m_pConnection, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (nResult == SQLITE_OK)
            return ERROR_SUCCESS;
        if ((nResult & 0xFF) != SQLITE_BUSY || nWaitedMs >= REGISTRY_BUSY_TIMEOUT_MS)
            return Fail(nResult);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void CRegistryDatabase::Close()
{
    for (auto& [pszSql, pStatement] : m_mapStatements)
        sqlite3_finalize(pStatement);
    m_mapStatements.clear();
    if (m_pConnection)
        sqlite3_close_v2(m_pConnection);
    m_pConnection = nullptr;
    m_nDepth = 0;
}

void CRegistryDatabase::Abandon()
{
    // Kept reachable on purpose: the parent's connection is not ours to free.
    static std::vector<sqlite3*> s_vecAbandoned;
    if (m_pConnection)
        s_vecAbandoned.push_back(m_pConnection);
    m_pConnection = nullptr;
    m_mapStatements.clear();
    m_nDepth = 0;
}

LONG CRegistryDatabase::Prepare(const char* pszSql, sqlite3_stmt** ppStatement)
{
    auto found = m_mapStatements.find(pszSql);
    if (found != m_mapStatements.end()) {
        *ppStatement = found->second;
        return ERROR_SUCCESS;
    }
    sqlite3_stmt* pStatement = nullptr;
    const int nResult = sqlite3_prepare_v3(m_pConnection, pszSql, -1, SQLITE_PREPARE_PERSISTENT, &pStatement, nullptr);
    if (nResult != SQLITE_OK)
        return Fail(nResult);
    m_mapStatements.emplace(pszSql, pStatement);
    *ppStatement = pStatement;
    return ERROR_SUCCESS;
}

LONG CRegistryDatabase::Fail(int nSqliteResult)
{
    const char* pszDetail = m_pConnection ? sqlite3_errmsg(m_pConnection) : sqlite3_errstr(nSqliteResult);
    switch (nSqliteResult & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        Report("is damaged", pszDetail);
        return ERROR_REGISTRY_CORRUPT;
    case SQLITE_NOMEM:
        return ERROR_OUTOFMEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        Report("stayed locked by another process", pszDetail, EReport::Transient);
        return ERROR_REGISTRY_IO_FAILED;
    default:
        Report("cannot be read or written", pszDetail);
        return ERROR_REGISTRY_IO_FAILED;
    }
}

void CRegistryDatabase::Report(const char* pszWhat, const char* pszDetail, EReport report)
{
    std::string strMessage = "registry: the database " + m_strPath + " " + pszWhat + " (" + pszDetail + ")";
    strMessage += report == EReport::Transient
                      ? "; the call failed\n"
                      : "; it is left as it is and registry calls fail until it is repaired or removed\n";
    if (strMessage == m_strReported)
        return;
    m_strReported = strMessage;
    std::fputs(strMessage.c_str(), stderr);
}

LONG CRegistryDatabase::Begin(bool bWrite)
{
    const char* pszBegin = m_nDepth > 0 ? "SAVEPOINT reg_call" : bWrite ? "BEGIN IMMEDIATE" : "BEGIN";
    const LONG lResult = Run(pszBegin);
    if (lResult == ERROR_SUCCESS)
        ++m_nDepth;
    return lResult;
}

LONG CRegistryDatabase::Commit()
{
    const LONG lResult = Run(m_nDepth > 1 ? "RELEASE reg_call" : "COMMIT");
    if (lResult != ERROR_SUCCESS) {
        Rollback();
        return lResult;
    }
    --m_nDepth;
    return ERROR_SUCCESS;
}

void CRegistryDatabase::Rollback()
{
    if (m_nDepth == 0)
        return;
    --m_nDepth;
    if (!m_pConnection || sqlite3_get_autocommit(m_pConnection))
        return;
    sqlite3_exec(m_pConnection, m_nDepth > 0 ? "ROLLBACK TO reg_call; RELEASE reg_call" : "ROLLBACK", nullptr, nullptr,
                 nullptr);
}

LONG CRegistryDatabase::Execute(const char* pszSql)
{
    const int nResult = sqlite3_exec(m_pConnection, pszSql, nullptr, nullptr, nullptr);
    return nResult == SQLITE_OK ? ERROR_SUCCESS : Fail(nResult);
}

LONG CRegistryDatabase::Run(const char* pszSql)
{
    sqlite3_stmt* pRaw = nullptr;
    if (LONG lError = Prepare(pszSql, &pRaw))
        return lError;
    CStatement statement(pRaw);
    const int nResult = statement.Step();
    return nResult == SQLITE_DONE || nResult == SQLITE_ROW ? ERROR_SUCCESS : Fail(nResult);
}

} // namespace platform::registry
