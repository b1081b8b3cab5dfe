// Keys and values in the database, addressed by key id. Every function runs
// inside the caller's transaction and answers with a Win32 error code.
#pragma once

#include "CKeyName.h"
#include "CRegistryDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::registry {

// A key as a handle holds it: its id, its full folded path and the access
// it was opened with.
struct tagKEY_REF {
    int64_t nKeyId = 0;
    std::string strPath;
    REGSAM samGranted = 0;
};

// What RegQueryInfoKeyA reports about a key.
struct tagKEY_INFO {
    std::string strClass; // UTF-8
    DWORD cSubKeys = 0;
    DWORD cchMaxSubKeyName = 0;
    DWORD cchMaxSubKeyClass = 0;
    DWORD cValues = 0;
    DWORD cchMaxValueName = 0;
    DWORD cbMaxValueData = 0;
    int64_t nWritten = 0; // FILETIME ticks
};

// A value as stored; the pointers live until the callback returns.
struct tagVALUE_VIEW {
    std::string_view strName; // UTF-8
    DWORD dwType = 0;
    const BYTE* pData = nullptr;
    DWORD cbData = 0;
};

// A subkey as stored, for enumeration.
struct tagSUBKEY_VIEW {
    std::string_view strName;  // UTF-8
    std::string_view strClass; // UTF-8
    int64_t nWritten = 0;
};

class CRegistryStore {
public:
    explicit CRegistryStore(CRegistryDatabase& database) : m_database(database) {}

    // ERROR_SUCCESS when the key still exists, else ERROR_KEY_DELETED.
    [[nodiscard]] LONG CheckExists(int64_t nKeyId);
    // The key the names lead to below base (id and path into *pKey);
    // ERROR_FILE_NOT_FOUND when it does not exist, ERROR_KEY_DELETED when
    // base itself is gone.
    [[nodiscard]] LONG Find(const tagKEY_REF& base, const std::vector<CKeyName>& vecNames, tagKEY_REF* pKey);
    // Like Find, creating what is missing. *pbCreated tells whether the
    // last key was new. A non-volatile key cannot go below a volatile one.
    [[nodiscard]] LONG FindOrCreate(const tagKEY_REF& base, const std::vector<CKeyName>& vecNames,
                                    std::string_view strClass, bool bVolatile, tagKEY_REF* pKey, bool* pbCreated);

    [[nodiscard]] LONG HasSubkeys(int64_t nKeyId, bool* pbHasSubkeys);
    [[nodiscard]] LONG IsRoot(int64_t nKeyId, bool* pbRoot);
    // Removes the key with everything below it.
    [[nodiscard]] LONG DeleteTree(int64_t nKeyId);

    // ERROR_FILE_NOT_FOUND for a missing value, ERROR_KEY_DELETED for a
    // missing key.
    [[nodiscard]] LONG ReadValue(int64_t nKeyId, const CKeyName& name,
                                 const std::function<LONG(const tagVALUE_VIEW&)>& answer);
    [[nodiscard]] LONG WriteValue(int64_t nKeyId, const CKeyName& name, DWORD dwType, const BYTE* pData, DWORD cbData);
    [[nodiscard]] LONG DeleteValue(int64_t nKeyId, const CKeyName& name);

    // ERROR_NO_MORE_ITEMS past the end, ERROR_KEY_DELETED for a missing key.
    [[nodiscard]] LONG EnumSubkey(int64_t nKeyId, DWORD dwIndex,
                                  const std::function<LONG(const tagSUBKEY_VIEW&)>& answer);
    [[nodiscard]] LONG EnumValue(int64_t nKeyId, DWORD dwIndex,
                                 const std::function<LONG(const tagVALUE_VIEW&)>& answer);
    [[nodiscard]] LONG QueryInfo(int64_t nKeyId, tagKEY_INFO* pInfo);

private:
    struct tagFOUND_KEY {
        int64_t nKeyId = 0;
        bool bVolatile = false;
    };
    // ERROR_FILE_NOT_FOUND when the parent has no child of that name.
    LONG FindChild(int64_t nParentId, const CKeyName& name, tagFOUND_KEY* pFound);
    LONG FindPath(const std::string& strPath, int64_t* pnKeyId);
    // lNotFound, or ERROR_KEY_DELETED when the key itself is gone.
    LONG NotFoundUnlessDeleted(int64_t nKeyId, LONG lNotFound);
    LONG Flags(int64_t nKeyId, bool* pbRoot, bool* pbVolatile);
    LONG Touch(int64_t nKeyId);
    // One step that must give a row (lWhenNoRow when it gives none) or
    // must finish; SQLite failures mapped through the database.
    LONG StepRow(CStatement& statement, LONG lWhenNoRow);
    LONG StepDone(CStatement& statement);

    CRegistryDatabase& m_database;
};

// Now as FILETIME ticks (100 ns since 1601-01-01 UTC).
int64_t CurrentFileTime();

} // namespace platform::registry
