/*
 * Keeps the process-wide map from handle numbers to shared objects, with a mutex around each
 * access. Lookup hands out a shared pointer, so an object found by one thread survives its removal
 * by another.
 */
#include "GdiObject.h"

#include <winbase.h>
#include <winerror.h>

namespace platform::gdi {

CGdiHandleTable& CGdiHandleTable::Instance()
{
    static CGdiHandleTable* s_pTable = new CGdiHandleTable; // outlives static destructors
    return *s_pTable;
}

HGDIOBJ CGdiHandleTable::Register(std::shared_ptr<CGdiObject> spObject, BOOL bStock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const uintptr_t uHandle = m_uNext;
    // The counter only moves up: the first handle is 0x10000, the next 0x10004.
    m_uNext += 4;
    HGDIOBJ hObject = reinterpret_cast<HGDIOBJ>(uHandle);
    spObject->m_hHandle = hObject;
    spObject->m_bStock = bStock;
    m_mapObjects.emplace(uHandle, std::move(spObject));
    return hObject;
}

std::shared_ptr<CGdiObject> CGdiHandleTable::Lookup(HGDIOBJ hObject) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapObjects.find(reinterpret_cast<uintptr_t>(hObject));
    return it == m_mapObjects.end() ? nullptr : it->second;
}

BOOL CGdiHandleTable::Remove(HGDIOBJ hObject)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mapObjects.erase(reinterpret_cast<uintptr_t>(hObject)) ? TRUE : FALSE;
}

// A null handle is reported as invalid too, since numbering starts above zero.
std::shared_ptr<CGdiObject> LookupObject(HGDIOBJ hObject)
{
    auto spObject = CGdiHandleTable::Instance().Lookup(hObject);
    if (!spObject)
        SetLastError(ERROR_INVALID_HANDLE);
    return spObject;
}

} // namespace platform::gdi
