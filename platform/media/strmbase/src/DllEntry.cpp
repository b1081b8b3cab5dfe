// DllGetClassObject and DllCanUnloadNow over the module's template table.
#include <CFactoryTemplate.h>
#include <platform/CComObject.h>

#include <atomic>

namespace {

// Kept apart from the object count, so a client can hold the module loaded with no object alive.
std::atomic<LONG> g_cServerLocks{0};

// One factory per request; it counts as a live object of the module.
class CClassFactory final : public platform::com::CComObject<IClassFactory, &IID_IClassFactory>, public CBaseObject {
public:
    explicit CClassFactory(const CFactoryTemplate* pTemplate)
        : CBaseObject("class factory")
        , m_pTemplate(pTemplate)
    {
    }

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // An aggregated object can only be handed out as its inner IUnknown.
        if (pUnkOuter && !IsEqualGUID(riid, IID_IUnknown))
            return E_NOINTERFACE;
        HRESULT hr = S_OK;
        CUnknown* object = m_pTemplate->CreateInstance(pUnkOuter, &hr);
        if (!object)
            return FAILED(hr) ? hr : E_OUTOFMEMORY;
        if (FAILED(hr)) {
            // Taking and dropping one reference destroys the half-built object through its usual
            // path, as the count goes back to zero.
            object->NonDelegatingAddRef();
            object->NonDelegatingRelease();
            return hr;
        }
        // This temporary reference keeps the object alive during the query; if the query fails,
        // dropping it deletes the object, otherwise the caller's reference remains.
        object->NonDelegatingAddRef();
        hr = object->NonDelegatingQueryInterface(riid, ppv);
        object->NonDelegatingRelease();
        return hr;
    }

    STDMETHODIMP LockServer(BOOL fLock) override
    {
        // An unlock with no lock outstanding leaves the count at zero.
        if (fLock)
            ++g_cServerLocks;
        else if (g_cServerLocks > 0)
            --g_cServerLocks;
        return S_OK;
    }

private:
    // Points into g_Templates, which the factory does not own.
    const CFactoryTemplate* m_pTemplate;
};

} // namespace

extern "C" {

HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv)
{
    if (!pv)
        return E_POINTER;
    *pv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory))
        return E_NOINTERFACE;
    for (int i = 0; i < g_cTemplates; ++i) {
        if (!g_Templates[i].IsClassID(rClsID))
            continue;
        auto* factory = new CClassFactory(&g_Templates[i]);
        const HRESULT hr = factory->QueryInterface(riid, pv);
        // Drops the reference from creation; after a successful query the caller's own keeps the
        // factory.
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT STDMETHODCALLTYPE DllCanUnloadNow()
{
    // A factory still held by a client is a CBaseObject too, so it also blocks unloading.
    return CBaseObject::ObjectsActive() == 0 && g_cServerLocks == 0 ? S_OK : S_FALSE;
}

} // extern "C"
