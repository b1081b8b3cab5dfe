// AMovieDllRegisterServer2: the class keys of the module's templates and
// their filter-mapper entries.
#include <CFactoryTemplate.h>
#include <MediaText.h>
#include <platform/com.h>
#include <uuids.h>
#include <windows.h>

#include <dlfcn.h>

#include <string>

namespace {

// The file this code was linked into: the module, not the program.
std::string ModulePath()
{
    // dladdr finds the module that contains the given address, so a function linked into this
    // module is passed. An empty result means the path is unknown.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&AMovieDllRegisterServer2), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

// A null name sets the key's default value. The size includes the closing zero, as REG_SZ data
// should: "Both" is written as 5 bytes.
HRESULT SetStringValue(HKEY key, const char* name, const std::string& value)
{
    const LONG status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

// Writes the class name as the default value of the class key, then the module path and threading
// model under its InprocServer32 subkey, stopping at the first failure.
HRESULT RegisterServer(const CFactoryTemplate& entry, const std::string& modulePath)
{
    const std::string classKey = "CLSID\\" + platform::com::FormatGuid(*entry.m_ClsID);
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(HKEY_CLASSES_ROOT, classKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
    // From here key is open, so errors are carried in hr instead of returned, and the handles get
    // closed on every path.
    HRESULT hr = SetStringValue(key, nullptr, platform::media::NarrowText(entry.m_Name));
    HKEY server = nullptr;
    if (SUCCEEDED(hr)) {
        status = RegCreateKeyExA(key, "InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &server, nullptr);
        hr = status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(status));
    }
    if (SUCCEEDED(hr)) {
        hr = SetStringValue(server, nullptr, modulePath);
        if (SUCCEEDED(hr))
            hr = SetStringValue(server, "ThreadingModel", "Both");
        RegCloseKey(server);
    }
    RegCloseKey(key);
    return hr;
}

HRESULT UnregisterServer(const CFactoryTemplate& entry)
{
    const std::string classKey = "CLSID\\" + platform::com::FormatGuid(*entry.m_ClsID);
    const std::string serverKey = classKey + "\\InprocServer32";
    // The subkey goes first, because RegDeleteKeyA does not remove a key that still has subkeys. A
    // missing key counts as done, so removing twice succeeds.
    LONG status = RegDeleteKeyA(HKEY_CLASSES_ROOT, serverKey.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
    status = RegDeleteKeyA(HKEY_CLASSES_ROOT, classKey.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
    return S_OK;
}

HRESULT RegisterFilters(IFilterMapper2* mapper, BOOL bRegister)
{
    HRESULT result = S_OK;
    for (int i = 0; i < g_cTemplates; ++i) {
        const AMOVIESETUP_FILTER* setup = g_Templates[i].m_pAMovieSetup_Filter;
        // Classes without filter setup data are registered as COM servers only.
        if (!setup)
            continue;
        HRESULT hr;
        if (bRegister) {
            const REGFILTER2 filter = {1, setup->dwMerit, setup->nPins, setup->lpPin};
            hr = mapper->RegisterFilter(*setup->clsID, setup->strName, nullptr, &CLSID_LegacyAmFilterCategory, nullptr,
                                        &filter);
        } else {
            hr = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *setup->clsID);
            if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
                hr = S_OK; // already gone
        }
        // The loop goes on after a failure so the other filters still get their turn; the first
        // error is the one reported.
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

} // namespace

HRESULT AMovieDllRegisterServer2(BOOL bRegister)
{
    const std::string modulePath = ModulePath();
    // Only registration writes the path, so removal works without it.
    if (bRegister && modulePath.empty())
        return E_FAIL;
    const HRESULT initialized = CoInitialize(nullptr);
    HRESULT result = S_OK;

    // Servers before filters when registering, filters first when removing,
    // so the mapper never names a class that cannot be created.
    if (bRegister) {
        for (int i = 0; i < g_cTemplates && SUCCEEDED(result); ++i)
            result = RegisterServer(g_Templates[i], modulePath);
    }
    // Removal always gets here, since result is still S_OK; registration does so only if every
    // class was written.
    if (SUCCEEDED(result)) {
        IFilterMapper2* mapper = nullptr;
        HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                      reinterpret_cast<void**>(&mapper));
        if (SUCCEEDED(hr)) {
            hr = RegisterFilters(mapper, bRegister);
            mapper->Release();
        }
        result = hr;
    }
    if (!bRegister) {
        // Runs even when the mapper step failed, and that earlier error stays in result.
        for (int i = 0; i < g_cTemplates; ++i) {
            const HRESULT hr = UnregisterServer(g_Templates[i]);
            if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    // Only a successful CoInitialize, S_FALSE included, has to be balanced.
    if (SUCCEEDED(initialized))
        CoUninitialize();
    return result;
}
