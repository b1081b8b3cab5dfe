// The filter mapper: registered filters with their merit, pins and media
// types, kept in the registry under
//   HKEY_CLASSES_ROOT\CLSID\{category}\Instance\{instance}
// ("FriendlyName", "CLSID", "FilterData"), where intelligent connection
// finds them.
#pragma once

#include <platform/CFilterData.h>

#include <CUnknown.h>

class CFilterMapper : public CUnknown, public IFilterMapper2 {
public:
    CFilterMapper(LPUNKNOWN pUnk);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP CreateCategory(REFCLSID clsidCategory, DWORD dwCategoryMerit, LPCWSTR Description) override;
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the filter is not registered.
    STDMETHODIMP UnregisterFilter(const CLSID* pclsidCategory, LPCOLESTR szInstance, REFCLSID Filter) override;
    // Category null: the DirectShow filter category; instance null: the
    // filter's class identifier. Only version-1 registrations are taken.
    STDMETHODIMP RegisterFilter(REFCLSID clsidFilter, LPCWSTR Name, IMoniker** ppMoniker, const CLSID* pclsidCategory,
                                LPCOLESTR szInstance, const REGFILTER2* prf2) override;

    // Every well-formed registration in the DirectShow filter category;
    // malformed entries are skipped.
    static std::vector<tagREGISTERED_FILTER> RegisteredFilters();
};
