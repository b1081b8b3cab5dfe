// The common base of everything a GDI handle can name, and the table that
// turns handles into objects.
#pragma once

#include <winbase.h>
#include <windef.h>
#include <winerror.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

class CGdiObject {
public:
    explicit CGdiObject(DWORD dwType) : m_dwType(dwType) {}
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    DWORD Type() const { return m_dwType; }
    HGDIOBJ Handle() const { return m_hHandle; }
    BOOL IsStock() const { return m_bStock; }
    // How many DCs have the object selected now; a selected object cannot be
    // deleted (the platform refuses too).
    int SelectionCount() const { return m_nSelections; }
    void AddSelection() { ++m_nSelections; }
    void RemoveSelection() { --m_nSelections; }

private:
    friend class CGdiHandleTable;
    DWORD m_dwType;
    HGDIOBJ m_hHandle = nullptr;
    BOOL m_bStock = FALSE;
    int m_nSelections = 0;
};

// Handles are opaque numbers that are never reused while the process runs,
// so a stale handle is refused instead of naming a newer object.
class CGdiHandleTable {
public:
    static CGdiHandleTable& Instance();

    HGDIOBJ Register(std::shared_ptr<CGdiObject> spObject, BOOL bStock = FALSE);
    std::shared_ptr<CGdiObject> Lookup(HGDIOBJ hObject) const;
    // Removes the handle; the object lives on while someone still holds it.
    BOOL Remove(HGDIOBJ hObject);

    template <typename T>
    std::shared_ptr<T> LookupAs(HGDIOBJ hObject) const
    {
        return std::dynamic_pointer_cast<T>(Lookup(hObject));
    }

private:
    CGdiHandleTable() = default;
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<CGdiObject>> m_mapObjects;
    uintptr_t m_uNext = 0x10000;
};

// Shorthands for the API functions: the object behind a handle, or nullptr
// with ERROR_INVALID_HANDLE set.
std::shared_ptr<CGdiObject> LookupObject(HGDIOBJ hObject);

template <typename T>
std::shared_ptr<T> LookupObjectAs(HGDIOBJ hObject)
{
    auto spObject = std::dynamic_pointer_cast<T>(LookupObject(hObject));
    if (!spObject && hObject)
        SetLastError(ERROR_INVALID_HANDLE);
    return spObject;
}

template <typename T>
HGDIOBJ RegisterObject(std::shared_ptr<T> spObject)
{
    return CGdiHandleTable::Instance().Register(std::move(spObject));
}

} // namespace platform::gdi
