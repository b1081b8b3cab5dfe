/*
 * Carries out the registry's key and value operations as cached SQL statements on the key and
 * value tables. A method borrows a statement, binds the row id and folded name, and steps it
 * through StepRow or StepDone, which turn SQLite's result into a registry error. Changes end in
 * Touch, which stamps the key whose contents changed. Nothing here opens a transaction, so
 * operations of several statements rely on the caller's to be undone as a whole. Row contents
 * reach the caller through a callback that runs while the statement still stands on its row.
 */
#include "CRegistryStore.h"

#include <winerror.h>

#include <chrono>

namespace platform::registry {

namespace {

// Shared by CheckExists, which needs only the row, and Flags, which reads both columns; a root is
// a row without a parent.
const char* const SQL_KEY_EXISTS = "SELECT parent IS NULL, volatile FROM reg_key WHERE id = ?1";
const char* const SQL_FIND_CHILD = "SELECT id, volatile FROM reg_key WHERE parent = ?1 AND fold = ?2";
const char* const SQL_FIND_PATH = "SELECT id FROM reg_key WHERE path = ?1";
// The id is left to SQLite and read back after the insert, since the next level down needs it as
// its parent.
const char* const SQL_INSERT_KEY =
    "INSERT INTO reg_key(parent, name, fold, class, volatile, written, path) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
const char* const SQL_TOUCH_KEY = "UPDATE reg_key SET written = ?2 WHERE id = ?1";
const char* const SQL_HAS_CHILD = "SELECT EXISTS(SELECT 1 FROM reg_key WHERE parent = ?1)";
const char* const SQL_PARENT_OF = "SELECT parent FROM reg_key WHERE id = ?1";
const char* const SQL_DELETE_KEY = "DELETE FROM reg_key WHERE id = ?1";
// One statement tells a missing value (NULL type) from a missing key (no row).
const char* const SQL_READ_VALUE =
    "SELECT reg_value.name, reg_value.type, reg_value.data FROM reg_key "
    "LEFT JOIN reg_value ON reg_value.key = reg_key.id AND reg_value.fold = ?2 WHERE reg_key.id = ?1";
// A value keeps its first name and its place in the enumeration when it is
// written again.
const char* const SQL_WRITE_VALUE =
    "INSERT INTO reg_value(key, fold, name, type, data, seq) "
    "VALUES (?1, ?2, ?3, ?4, ?5, (SELECT IFNULL(MAX(seq), 0) + 1 FROM reg_value WHERE key = ?1)) "
    "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data";
const char* const SQL_DELETE_VALUE = "DELETE FROM reg_value WHERE key = ?1 AND fold = ?2";
// NT keeps subkeys sorted by their upper-case names.
const char* const SQL_ENUM_SUBKEY =
    "SELECT name, class, written FROM reg_key WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2";
const char* const SQL_ENUM_VALUE =
    "SELECT name, type, data FROM reg_value WHERE key = ?1 ORDER BY seq LIMIT 1 OFFSET ?2";
const char* const SQL_KEY_INFO = "SELECT class, written FROM reg_key WHERE id = ?1";
// An aggregate without GROUP BY yields one row even when nothing matches; MAX is then NULL, which
// IFNULL turns into 0.
const char* const SQL_SUBKEY_INFO =
    "SELECT COUNT(*), IFNULL(MAX(length(name)), 0), IFNULL(MAX(length(class)), 0) FROM reg_key WHERE parent = ?1";
// length() counts characters for the TEXT name but bytes for the BLOB data.
const char* const SQL_VALUE_INFO =
    "SELECT COUNT(*), IFNULL(MAX(length(name)), 0), IFNULL(MAX(length(data)), 0) FROM reg_value WHERE key = ?1";

// Both value queries must select name, type and data in this order. Use the view only while the
// statement stays on its row.
tagVALUE_VIEW ValueAt(const CStatement& statement)
{
    tagVALUE_VIEW view;
    view.strName = statement.Text(0);
    view.dwType = static_cast<DWORD>(statement.Int(1));
    view.pData = statement.Blob(2);
    view.cbData = static_cast<DWORD>(statement.Bytes(2));
    return view;
}

} // namespace

int64_t CurrentFileTime()
{
    // 100 ns ticks between 1601-01-01 and 1970-01-01.
    constexpr int64_t FILETIME_UNIX_EPOCH = 116444736000000000LL;
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 are ticks: one second after the Unix epoch gives
    // 116444736010000000.
    return FILETIME_UNIX_EPOCH + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnixEpoch).count() / 100;
}

// Shorthand for the three steps every statement takes: borrow it from the
// cache, wrap it for reset, stop on failure.
#define REGISTRY_STATEMENT(name, sql)                         \
    sqlite3_stmt* name##Raw = nullptr;                        \
    if (LONG lPrepareError = m_database.Prepare(sql, &name##Raw)) \
        return lPrepareError;                                 \
    CStatement name(name##Raw)

// On success the statement stays on its row for the caller to read. The caller chooses what an
// empty result means, as it may be a deleted key, a missing name or the end of an enumeration.
LONG CRegistryStore::StepRow(CStatement& statement, LONG lWhenNoRow)
{
    const int nResult = statement.Step();
    if (nResult == SQLITE_ROW)
        return ERROR_SUCCESS;
    return nResult == SQLITE_DONE ? lWhenNoRow : m_database.Fail(nResult);
}

// For statements that return no rows: an unexpected row is treated as a failure too.
LONG CRegistryStore::StepDone(CStatement& statement)
{
    const int nResult = statement.Step();
    return nResult == SQLITE_DONE ? ERROR_SUCCESS : m_database.Fail(nResult);
}

LONG CRegistryStore::CheckExists(int64_t nKeyId)
{
    REGISTRY_STATEMENT(statement, SQL_KEY_EXISTS);
    statement.Bind(1, nKeyId);
    return StepRow(statement, ERROR_KEY_DELETED);
}

// Writes to pFound only when the child exists; a missing parent also gives ERROR_FILE_NOT_FOUND.
LONG CRegistryStore::FindChild(int64_t nParentId, const CKeyName& name, tagFOUND_KEY* pFound)
{
    REGISTRY_STATEMENT(statement, SQL_FIND_CHILD);
    statement.Bind(1, nParentId).Bind(2, name.Fold());
    const LONG lResult = StepRow(statement, ERROR_FILE_NOT_FOUND);
    if (lResult == ERROR_SUCCESS)
        *pFound = {statement.Int(0), statement.Int(1) != 0};
    return lResult;
}

LONG CRegistryStore::Flags(int64_t nKeyId, bool* pbRoot, bool* pbVolatile)
{
    REGISTRY_STATEMENT(statement, SQL_KEY_EXISTS);
    statement.Bind(1, nKeyId);
    if (LONG lError = StepRow(statement, ERROR_KEY_DELETED))
        return lError;
    *pbRoot = statement.Int(0) != 0;
    *pbVolatile = statement.Int(1) != 0;
    return ERROR_SUCCESS;
}

LONG CRegistryStore::FindPath(const std::string& strPath, int64_t* pnKeyId)
{
    REGISTRY_STATEMENT(statement, SQL_FIND_PATH);
    statement.Bind(1, strPath);
    const LONG lResult = StepRow(statement, ERROR_FILE_NOT_FOUND);
    if (lResult == ERROR_SUCCESS)
        *pnKeyId = statement.Int(0);
    return lResult;
}

// Runs only after a lookup came back empty, so successful calls do not pay for a second query. A
// base key that is gone takes precedence over the missing name.
LONG CRegistryStore::NotFoundUnlessDeleted(int64_t nKeyId, LONG lNotFound)
{
    const LONG lExists = CheckExists(nKeyId);
    return lExists == ERROR_SUCCESS ? lNotFound : lExists;
}

// Resolves the whole path with one lookup instead of walking the levels. With no names it finds
// the base key itself. The result is written only on success, and its access rights are left
// alone.
LONG CRegistryStore::Find(const tagKEY_REF& base, const std::vector<CKeyName>& vecNames, tagKEY_REF* pKey)
{
    std::string strPath = base.strPath;
    for (const CKeyName& name : vecNames)
        strPath.append(1, '\\').append(name.Fold());
    int64_t nKeyId = 0;
    const LONG lResult = FindPath(strPath, &nKeyId);
    if (lResult == ERROR_FILE_NOT_FOUND)
        return NotFoundUnlessDeleted(base.nKeyId, lResult);
    if (lResult != ERROR_SUCCESS)
        return lResult;
    pKey->nKeyId = nKeyId;
    pKey->strPath = std::move(strPath);
    return ERROR_SUCCESS;
}

// Walks down level by level, creating what is missing. If A exists under the base and A\B\C is
// asked for, B is inserted and A touched, then C is inserted and B touched, and *pbCreated ends
// true. With no names the result is the base key and *pbCreated is false. A failure half-way
// leaves the rows already inserted for the caller's transaction to roll back.
LONG CRegistryStore::FindOrCreate(const tagKEY_REF& base, const std::vector<CKeyName>& vecNames,
                                  std::string_view strClass, bool bVolatile, tagKEY_REF* pKey, bool* pbCreated)
{
    tagFOUND_KEY key{base.nKeyId, false};
    std::string strPath = base.strPath;
    bool bRoot = false;
    // This also proves that the base key still exists, and its volatile flag starts the parent
    // check in the loop.
    if (LONG lError = Flags(base.nKeyId, &bRoot, &key.bVolatile))
        return lError;
    *pbCreated = false;
    const int64_t nNow = CurrentFileTime();
    for (size_t i = 0; i < vecNames.size(); ++i) {
        strPath.append(1, '\\').append(vecNames[i].Fold());
        tagFOUND_KEY child;
        const LONG lFound = FindChild(key.nKeyId, vecNames[i], &child);
        // The volatile rule applies only to keys about to be created. Dropping volatile keys
        // cascades to their subkeys, so a lasting key below one would be lost with it.
        if (lFound == ERROR_FILE_NOT_FOUND) {
            // Missing parents take the options of the key being created.
            if (key.bVolatile && !bVolatile)
                return ERROR_CHILD_MUST_BE_VOLATILE;
            const bool bLast = i + 1 == vecNames.size();
            // The wrapper's scope ends with each turn, so the same cached statement is free to be
            // bound again for the next level.
            REGISTRY_STATEMENT(insert, SQL_INSERT_KEY);
            insert.Bind(1, key.nKeyId).Bind(2, vecNames[i].Name()).Bind(3, vecNames[i].Fold());
            // Only the last key gets the caller's class; parents created on the way get an empty
            // one.
            insert.Bind(4, bLast ? strClass : std::string_view()).Bind(5, bVolatile ? 1 : 0).Bind(6, nNow);
            insert.Bind(7, strPath);
            if (LONG lError = StepDone(insert))
                return lError;
            // The row id belongs to the connection's latest insert, so it is taken before anything
            // else can insert.
            child = {sqlite3_last_insert_rowid(sqlite3_db_handle(insertRaw)), bVolatile};
            if (LONG lError = Touch(key.nKeyId))
                return lError;
            *pbCreated = bLast;
        } else if (lFound != ERROR_SUCCESS) {
            return lFound;
        }
        key = child;
    }
    pKey->nKeyId = key.nKeyId;
    pKey->strPath = std::move(strPath);
    return ERROR_SUCCESS;
}

// A key that does not exist reports no subkeys rather than an error. EXISTS yields a row either
// way, so getting none is treated as corruption.
LONG CRegistryStore::HasSubkeys(int64_t nKeyId, bool* pbHasSubkeys)
{
    REGISTRY_STATEMENT(statement, SQL_HAS_CHILD);
    statement.Bind(1, nKeyId);
    if (LONG lError = StepRow(statement, ERROR_REGISTRY_CORRUPT))
        return lError;
    *pbHasSubkeys = statement.Int(0) != 0;
    return ERROR_SUCCESS;
}

LONG CRegistryStore::IsRoot(int64_t nKeyId, bool* pbRoot)
{
    bool bVolatile = false;
    return Flags(nKeyId, pbRoot, &bVolatile);
}

// Must not be given a root: its NULL parent would read as 0 and the root would be deleted like any
// other key. IsRoot tells them apart.
LONG CRegistryStore::DeleteTree(int64_t nKeyId)
{
    // The parent is read first because its id is gone once the row is deleted, and it is the
    // parent that must be stamped.
    int64_t nParentId = 0;
    {
        REGISTRY_STATEMENT(statement, SQL_PARENT_OF);
        statement.Bind(1, nKeyId);
        if (LONG lError = StepRow(statement, ERROR_KEY_DELETED))
            return lError;
        nParentId = statement.Int(0);
    }
    {
        // Subkeys and values go with it (ON DELETE CASCADE).
        REGISTRY_STATEMENT(statement, SQL_DELETE_KEY);
        statement.Bind(1, nKeyId);
        if (LONG lError = StepDone(statement))
            return lError;
    }
    return Touch(nParentId);
}

LONG CRegistryStore::ReadValue(int64_t nKeyId, const CKeyName& name,
                               const std::function<LONG(const tagVALUE_VIEW&)>& answer)
{
    REGISTRY_STATEMENT(statement, SQL_READ_VALUE);
    statement.Bind(1, nKeyId).Bind(2, name.Fold());
    if (LONG lError = StepRow(statement, ERROR_KEY_DELETED))
        return lError;
    // The type column is NOT NULL in the table, so a NULL here can only come from the join finding
    // no value.
    if (sqlite3_column_type(statementRaw, 1) == SQLITE_NULL)
        return ERROR_FILE_NOT_FOUND;
    return answer(ValueAt(statement));
}

// The key must exist: for a missing one the foreign key makes the insert fail, which surfaces as
// an I/O error rather than ERROR_KEY_DELETED. With values numbered 1, 2 and 3, a new name gets 4,
// while rewriting the second keeps its 2.
LONG CRegistryStore::WriteValue(int64_t nKeyId, const CKeyName& name, DWORD dwType, const BYTE* pData, DWORD cbData)
{
    {
        REGISTRY_STATEMENT(statement, SQL_WRITE_VALUE);
        statement.Bind(1, nKeyId).Bind(2, name.Fold()).Bind(3, name.Name()).Bind(4, static_cast<int64_t>(dwType));
        statement.BindBlob(5, pData, cbData);
        if (LONG lError = StepDone(statement))
            return lError;
    }
    return Touch(nKeyId);
}

LONG CRegistryStore::DeleteValue(int64_t nKeyId, const CKeyName& name)
{
    {
        REGISTRY_STATEMENT(statement, SQL_DELETE_VALUE);
        statement.Bind(1, nKeyId).Bind(2, name.Fold());
        if (LONG lError = StepDone(statement))
            return lError;
        // The count describes the connection's latest change, so it has to be read before Touch
        // runs its own update.
        if (sqlite3_changes(sqlite3_db_handle(statementRaw)) == 0)
            return ERROR_FILE_NOT_FOUND;
    }
    return Touch(nKeyId);
}

// The index counts from the first subkey on every call, so changes between calls shift it: with A,
// B and C, index 1 is B, but once A is deleted it is C.
LONG CRegistryStore::EnumSubkey(int64_t nKeyId, DWORD dwIndex,
                                const std::function<LONG(const tagSUBKEY_VIEW&)>& answer)
{
    REGISTRY_STATEMENT(statement, SQL_ENUM_SUBKEY);
    statement.Bind(1, nKeyId).Bind(2, static_cast<int64_t>(dwIndex));
    // An offset past the end and a deleted key both give no row; the second lookup tells them
    // apart.
    if (LONG lError = StepRow(statement, ERROR_NO_MORE_ITEMS))
        return lError == ERROR_NO_MORE_ITEMS ? NotFoundUnlessDeleted(nKeyId, lError) : lError;
    return answer(tagSUBKEY_VIEW{statement.Text(0), statement.Text(1), statement.Int(2)});
}

// Values come in the order in which their names were first written, unlike subkeys, which are
// sorted.
LONG CRegistryStore::EnumValue(int64_t nKeyId, DWORD dwIndex,
                               const std::function<LONG(const tagVALUE_VIEW&)>& answer)
{
    REGISTRY_STATEMENT(statement, SQL_ENUM_VALUE);
    statement.Bind(1, nKeyId).Bind(2, static_cast<int64_t>(dwIndex));
    if (LONG lError = StepRow(statement, ERROR_NO_MORE_ITEMS))
        return lError == ERROR_NO_MORE_ITEMS ? NotFoundUnlessDeleted(nKeyId, lError) : lError;
    return answer(ValueAt(statement));
}

// Three separate queries fill the result, so they agree with each other only inside one
// transaction. The first settles whether the key exists; after an error the structure may be
// partly filled.
LONG CRegistryStore::QueryInfo(int64_t nKeyId, tagKEY_INFO* pInfo)
{
    {
        REGISTRY_STATEMENT(statement, SQL_KEY_INFO);
        statement.Bind(1, nKeyId);
        if (LONG lError = StepRow(statement, ERROR_KEY_DELETED))
            return lError;
        pInfo->strClass = statement.Text(0);
        pInfo->nWritten = statement.Int(1);
    }
    {
        REGISTRY_STATEMENT(statement, SQL_SUBKEY_INFO);
        statement.Bind(1, nKeyId);
        if (LONG lError = StepRow(statement, ERROR_REGISTRY_CORRUPT))
            return lError;
        pInfo->cSubKeys = static_cast<DWORD>(statement.Int(0));
        pInfo->cchMaxSubKeyName = static_cast<DWORD>(statement.Int(1));
        pInfo->cchMaxSubKeyClass = static_cast<DWORD>(statement.Int(2));
    }
    REGISTRY_STATEMENT(statement, SQL_VALUE_INFO);
    statement.Bind(1, nKeyId);
    if (LONG lError = StepRow(statement, ERROR_REGISTRY_CORRUPT))
        return lError;
    pInfo->cValues = static_cast<DWORD>(statement.Int(0));
    pInfo->cchMaxValueName = static_cast<DWORD>(statement.Int(1));
    pInfo->cbMaxValueData = static_cast<DWORD>(statement.Int(2));
    return ERROR_SUCCESS;
}

// An id without a row updates nothing and still succeeds, so this does not serve as an existence
// check.
LONG CRegistryStore::Touch(int64_t nKeyId)
{
    REGISTRY_STATEMENT(statement, SQL_TOUCH_KEY);
    statement.Bind(1, nKeyId).Bind(2, CurrentFileTime());
    return StepDone(statement);
}

} // namespace platform::registry
