#include "CStatement.h"

namespace platform::registry {

CStatement::~CStatement()
{
    sqlite3_reset(m_pStatement);
    sqlite3_clear_bindings(m_pStatement);
}

CStatement& CStatement::Bind(int nIndex, int64_t nValue)
{
    sqlite3_bind_int64(m_pStatement, nIndex, nValue);
    return *this;
}

CStatement& CStatement::Bind(int nIndex, std::string_view strText)
{
    // SQLITE_TRANSIENT: the caller's text may die before the statement steps.
    // An empty view may have no data pointer; it still means "", not NULL.
    sqlite3_bind_text(m_pStatement, nIndex, strText.data() ? strText.data() : "", static_cast<int>(strText.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

CStatement& CStatement::BindBlob(int nIndex, const void* pData, size_t cbData)
{
    // A zero-length blob must still be a blob, not NULL: pass a valid pointer.
    static const uint8_t s_empty = 0;
    sqlite3_bind_blob64(m_pStatement, nIndex, cbData ? pData : &s_empty, cbData, SQLITE_TRANSIENT);
    return *this;
}

int CStatement::Step()
{
    return sqlite3_step(m_pStatement);
}

int64_t CStatement::Int(int nColumn) const
{
    return sqlite3_column_int64(m_pStatement, nColumn);
}

std::string_view CStatement::Text(int nColumn) const
{
    const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(m_pStatement, nColumn));
    if (!pText)
        return {};
    return {pText, static_cast<size_t>(sqlite3_column_bytes(m_pStatement, nColumn))};
}

const uint8_t* CStatement::Blob(int nColumn) const
{
    return static_cast<const uint8_t*>(sqlite3_column_blob(m_pStatement, nColumn));
}

size_t CStatement::Bytes(int nColumn) const
{
    return static_cast<size_t>(sqlite3_column_bytes(m_pStatement, nColumn));
}

} // namespace platform::registry
