/*
 * Writes filter registrations to the registry and reads them back as a list. RegisterFilter packs
 * the REGFILTER2 into one binary value with CFilterData::Serialize and RegisteredFilters unpacks
 * it with CFilterData::Parse, so the two must agree on the layout. InstanceFolder and InstanceName
 * build the key path for both registering and removing, so the same category and instance lead to
 * the same key. No state is kept in the object between calls.
 */
#include "CFilterMapper.h"
#include <MediaText.h>

#include <platform/com.h>
#include <uuids.h>
#include <windows.h>

#include <cstring>

namespace {

std::string InstanceFolder(const CLSID* category)
{
    return "CLSID\\" + platform::com::FormatGuid(category ? *category : CLSID_LegacyAmFilterCategory) + "\\Instance";
}

// Without an instance name the filter's GUID text names the key, so registering the same filter
// again opens the same key and overwrites its values.
std::string InstanceName(LPCOLESTR instance, REFCLSID filter)
{
    return instance ? platform::media::NarrowText(instance) : platform::com::FormatGuid(filter);
}

// Turns a registry status into an HRESULT: ERROR_FILE_NOT_FOUND, which is 2, becomes 0x80070002.
HRESULT FromStatus(LONG status)
{
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

// Asks for type and size first, then reads into a buffer of that size. A missing value or one of
// another type gives false; an empty one gives true with no bytes. If the value grows between the
// two calls, the second fails and the result is false.
bool QueryValue(HKEY key, const char* name, DWORD expectedType, std::vector<BYTE>* data)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != expectedType)
        return false;
    data->resize(size);
    if (size == 0)
        return true;
    if (RegQueryValueExA(key, name, nullptr, &type, data->data(), &size) != ERROR_SUCCESS)
        return false;
    // The second call reports the bytes it wrote, so a value that shrank in between leaves no
    // stale tail.
    data->resize(size);
    return true;
}

std::string QueryString(HKEY key, const char* name)
{
    std::vector<BYTE> data;
    if (!QueryValue(key, name, REG_SZ, &data) || data.empty())
        return {};
    // A registry string need not end in a zero, so the search for one stops at the data's end:
    // "abc" gives length 3 whether stored in four bytes or three.
    return std::string(reinterpret_cast<const char*>(data.data()), strnlen(reinterpret_cast<const char*>(data.data()), data.size()));
}

} // namespace

CFilterMapper::CFilterMapper(LPUNKNOWN pUnk)
    : CUnknown("filter mapper", pUnk)
{
}

STDMETHODIMP CFilterMapper::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IFilterMapper2))
        return GetInterface(static_cast<IFilterMapper2*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CFilterMapper::CreateCategory(REFCLSID clsidCategory, DWORD dwCategoryMerit, LPCWSTR Description)
{
    const std::string categoryKey = "CLSID\\" + platform::com::FormatGuid(clsidCategory);
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(HKEY_CLASSES_ROOT, categoryKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return FromStatus(status);
    const std::string name = platform::media::NarrowText(Description);
    status = RegSetValueExA(key, "FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                            static_cast<DWORD>(name.size() + 1));
    if (status == ERROR_SUCCESS)
        status = RegSetValueExA(key, "Merit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwCategoryMerit),
                                sizeof dwCategoryMerit);
    RegCloseKey(key);
    return FromStatus(status);
}

STDMETHODIMP CFilterMapper::RegisterFilter(REFCLSID clsidFilter, LPCWSTR Name, IMoniker** ppMoniker,
                                           const CLSID* pclsidCategory, LPCOLESTR szInstance, const REGFILTER2* prf2)
{
    if (!Name || !prf2)
        return E_POINTER;
    if (ppMoniker)
        *ppMoniker = nullptr; // no monikers on this platform
    if (prf2->dwVersion != 1)
        return E_INVALIDARG;
    std::vector<BYTE> filterData;
    // Serialized before the key is created, so refused data leaves nothing in the registry.
    if (!CFilterData::Serialize(*prf2, &filterData))
        return E_INVALIDARG;

    const std::string keyName = InstanceFolder(pclsidCategory) + "\\" + InstanceName(szInstance, clsidFilter);
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return FromStatus(status);
    const std::string name = platform::media::NarrowText(Name);
    const std::string clsid = platform::com::FormatGuid(clsidFilter);
    status = RegSetValueExA(key, "FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                            static_cast<DWORD>(name.size() + 1));
    if (status == ERROR_SUCCESS)
        status = RegSetValueExA(key, "CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                                static_cast<DWORD>(clsid.size() + 1));
    // Written last: if an earlier write fails, a new key has no FilterData and RegisteredFilters
    // skips it.
    if (status == ERROR_SUCCESS)
        status = RegSetValueExA(key, "FilterData", 0, REG_BINARY, filterData.data(),
                                static_cast<DWORD>(filterData.size()));
    RegCloseKey(key);
    return FromStatus(status);
}

STDMETHODIMP CFilterMapper::UnregisterFilter(const CLSID* pclsidCategory, LPCOLESTR szInstance, REFCLSID Filter)
{
    const std::string keyName = InstanceFolder(pclsidCategory) + "\\" + InstanceName(szInstance, Filter);
    return FromStatus(RegDeleteKeyA(HKEY_CLASSES_ROOT, keyName.c_str()));
}

std::vector<tagREGISTERED_FILTER> CFilterMapper::RegisteredFilters()
{
    std::vector<tagREGISTERED_FILTER> filters;
    HKEY folder = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, InstanceFolder(nullptr).c_str(), 0, KEY_READ, &folder) != ERROR_SUCCESS)
        return filters;
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH] = {};
        // RegEnumKeyExA overwrites this with the name's length, so each pass sets it back to the
        // full buffer size.
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(folder, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY key = nullptr;
        if (RegOpenKeyExA(folder, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        tagREGISTERED_FILTER filter;
        std::vector<BYTE> data;
        const bool wellFormed = platform::com::ParseGuid(QueryString(key, "CLSID").c_str(), &filter.clsid) &&
                                QueryValue(key, "FilterData", REG_BINARY, &data) &&
                                CFilterData::Parse(data.data(), data.size(), &filter);
        // Not part of the well-formed test: an entry without a readable name is still listed, with
        // an empty one.
        filter.friendlyName = QueryString(key, "FriendlyName");
        RegCloseKey(key);
        if (wellFormed)
            filters.push_back(std::move(filter));
    }
    RegCloseKey(folder);
    return filters;
}
