// The connection to the registry's SQLite file: opening and checking it,
// the schema, transactions, the prepared-statement cache and the mapping of
// SQLite failures to the platform's registry errors.
#pragma once

#include "CStatement.h"

#include <windef.h>
#include <winerror.h>

#include <sqlite3.h>

#include <string>
#include <unordered_map>

namespace platform::registry {

// Fixed ids of the root keys in the key table. HKEY_CLASSES_ROOT has none of
// its own: it is HKEY_LOCAL_MACHINE\Software\Classes.
enum ERootKeyId : int64_t {
    ROOTID_LOCAL_MACHINE = 1,
    ROOTID_CURRENT_USER = 2,
    ROOTID_USERS = 3,
    ROOTID_CURRENT_CONFIG = 4,
};

class CRegistryDatabase {
public:
    CRegistryDatabase() = default;
    CRegistryDatabase(const CRegistryDatabase&) = delete;
    CRegistryDatabase& operator=(const CRegistryDatabase&) = delete;
    ~CRegistryDatabase();

    // Opens the file (creating a new empty registry when there is none),
    // checks that it is sound and brings the schema up. A damaged or foreign
    // file is reported and left alone: ERROR_REGISTRY_CORRUPT.
    [[nodiscard]] LONG Open(const std::string& strPath);
    bool IsOpen() const { return m_pConnection != nullptr; }
    void Close();
    // After fork() the child must not touch its parent's connection: drop it
    // without closing (closing could disturb the parent's locks and files).
    void Abandon();

    // A cached prepared statement for this SQL text. The text must be a
    // string literal: the cache is keyed by its address.
    [[nodiscard]] LONG Prepare(const char* pszSql, sqlite3_stmt** ppStatement);

    // Maps a failed SQLite result to a registry error, reporting damage and
    // I/O failures once on standard error.
    LONG Fail(int nSqliteResult);

    // Writers take the write lock at the start, so two writers never
    // deadlock upgrading read locks; the busy timeout makes them queue.
    // Inside a transaction already open (a batch), a call becomes a
    // savepoint, so that its failure undoes only its own part.
    [[nodiscard]] LONG Begin(bool bWrite);
    [[nodiscard]] LONG Commit();
    void Rollback();

    // Runs SQL without results (schema, pragmas), not cached.
    [[nodiscard]] LONG Execute(const char* pszSql);
    // Runs one cached statement without parameters (string literal only).
    [[nodiscard]] LONG Run(const char* pszSql);

private:
    enum class EReport { Lasting, Transient };

    LONG CheckAndMigrate();
    LONG SwitchToWal();
    LONG UpgradeSchema();
    void Report(const char* pszWhat, const char* pszDetail, EReport report = EReport::Lasting);

    sqlite3* m_pConnection = nullptr;
    std::string m_strPath;
    std::string m_strReported; // the last problem written to stderr
    std::unordered_map<const char*, sqlite3_stmt*> m_mapStatements;
    int m_nDepth = 0; // transactions and savepoints open
};

// Rolls back unless committed: every registry call is one transaction.
class CTransaction {
public:
    CTransaction(CRegistryDatabase& database, bool bWrite)
        : m_database(database), m_lResult(database.Begin(bWrite)) {}
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    ~CTransaction()
    {
        if (m_lResult == ERROR_SUCCESS && !m_bDone)
            m_database.Rollback();
    }
    LONG Started() const { return m_lResult; }
    [[nodiscard]] LONG Commit()
    {
        m_bDone = true;
        return m_database.Commit();
    }

private:
    CRegistryDatabase& m_database;
    LONG m_lResult;
    bool m_bDone = false;
};

} // namespace platform::registry
