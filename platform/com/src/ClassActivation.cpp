// Finding and creating classes: the built-in table first, then in-process
// servers named by HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32.
#include <platform/CComObject.h>
#include <platform/com.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

struct BuiltInClass {
    CLSID clsid;
    platform::com::PFN_CREATE_BUILTIN create;
};

// The mutex guards the list; both lookup and registration take it.
struct BuiltInTable {
    std::mutex mutex;
    std::vector<BuiltInClass> classes;
};

BuiltInTable& Table()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready whatever order the source files start in.
    static BuiltInTable table;
    return table;
}

platform::com::PFN_CREATE_BUILTIN FindBuiltIn(REFCLSID clsid)
{
    BuiltInTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Searched from the newest entry back, because registration appends without removing
    // duplicates: if a class is registered twice, the second function is found first. The lock
    // ends on return, so the creation function later runs without it and may use the table itself.
    for (auto it = table.classes.rbegin(); it != table.classes.rend(); ++it) {
        if (IsEqualGUID(it->clsid, clsid))
            return it->create;
    }
    return nullptr;
}

// The class factory handed out for a built-in class. Built-in classes live
// as long as the process, so locking the server has nothing to keep alive.
class CBuiltInClassFactory final : public platform::com::CComObject<IClassFactory, &IID_IClassFactory> {
public:
    explicit CBuiltInClassFactory(platform::com::PFN_CREATE_BUILTIN create) : m_pfnCreate(create) {}

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // The outer object is passed on unchecked, so accepting or refusing aggregation is up to
        // the creation function.
        return m_pfnCreate(pUnkOuter, riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    platform::com::PFN_CREATE_BUILTIN m_pfnCreate;
};

// Goes from registry path to loaded module to exported entry point, with a separate error for each
// stage that fails; after that, the server's own result is returned unchanged.
HRESULT GetInprocServerFactory(REFCLSID clsid, REFIID riid, void** ppv)
{
    std::string path;
    const HRESULT hr = platform::com::ReadInprocServerPath(clsid, &path);
    if (FAILED(hr))
        return hr;
    // The module stays loaded for the rest of the process, as it does on
    // the platform until CoFreeUnusedLibraries, which nothing here calls.
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module)
        return CO_E_DLLNOTFOUND;
    auto getClassObject =
        reinterpret_cast<LPFNGETCLASSOBJECT>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return getClassObject(clsid, riid, ppv);
}

} // namespace

namespace platform::com {

HRESULT ReadInprocServerPath(REFCLSID clsid, std::string* path)
{
    const std::string keyName = "CLSID\\" + FormatGuid(clsid) + "\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    char buffer[MAX_PATH + 1] = {};
    DWORD type = 0;
    // One less than the zero-filled buffer, so a value stored without a terminator still ends in a
    // zero. A path that does not fit makes the query fail and counts as not registered.
    DWORD size = MAX_PATH;
    const LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || buffer[0] == '\0')
        return REGDB_E_CLASSNOTREG;
    *path = buffer;
    return S_OK;
}

void RegisterBuiltInClass(REFCLSID clsid, PFN_CREATE_BUILTIN create)
{
    BuiltInTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.classes.push_back({clsid, create});
}

} // namespace platform::com

extern "C" {

HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD clsContext, LPVOID, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!platform::com::IsInitializedOnThisThread())
        return CO_E_NOTINITIALIZED;
    // One in-process bit is enough: CLSCTX_ALL passes, while CLSCTX_LOCAL_SERVER alone (0x4
    // against a mask of 0x3) is refused.
    if ((clsContext & CLSCTX_INPROC) == 0)
        return REGDB_E_CLASSNOTREG; // no local or remote servers on this platform
    if (platform::com::PFN_CREATE_BUILTIN create = FindBuiltIn(rclsid)) {
        auto* factory = new CBuiltInClassFactory(create);
        const HRESULT hr = factory->QueryInterface(riid, ppv);
        // Gives up the creator's reference. After a successful QueryInterface the caller's
        // reference remains; after a failed one the count reaches zero and the factory deletes
        // itself.
        factory->Release();
        return hr;
    }
    return GetInprocServerFactory(rclsid, riid, ppv);
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD clsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    // The checks for an initialised thread and a usable context happen inside this call, so both
    // functions answer them alike.
    const HRESULT hr = CoGetClassObject(rclsid, clsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    const HRESULT created = factory->CreateInstance(pUnkOuter, riid, ppv);
    // Released whether or not creation succeeded; a created object is held by the reference
    // returned in ppv, not by the factory.
    factory->Release();
    return created;
}

} // extern "C"
