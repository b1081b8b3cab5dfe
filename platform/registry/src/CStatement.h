// A prepared statement borrowed from the connection's cache for one use.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace platform::registry {

// Binds parameters, steps, reads columns; on destruction resets the
// statement and clears its bindings, so the cache can hand it out again.
class CStatement {
public:
    explicit CStatement(sqlite3_stmt* pStatement) : m_pStatement(pStatement) {}
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    ~CStatement();

    // Parameters are numbered from 1, as in the SQL text (?1, ?2...).
    CStatement& Bind(int nIndex, int64_t nValue);
    CStatement& Bind(int nIndex, std::string_view strText);
    CStatement& BindBlob(int nIndex, const void* pData, size_t cbData);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    int64_t Int(int nColumn) const;
    std::string_view Text(int nColumn) const;
    const uint8_t* Blob(int nColumn) const;
    size_t Bytes(int nColumn) const;

private:
    sqlite3_stmt* m_pStatement;
};

} // namespace platform::registry
