/*
 * Implements COM reference counting and aggregation, and counts the module's live objects.
 * m_pUnknown is the outer object when one is given and m_inner otherwise; m_inner leads to the
 * NonDelegating methods, which keep this object's own count and delete it at zero.
 */
#include <CUnknown.h>

std::atomic<LONG> CBaseObject::m_cObjects{0};

CBaseObject::CBaseObject(const char*)
{
    ++m_cObjects;
}

CBaseObject::~CBaseObject()
{
    --m_cObjects;
}

LONG CBaseObject::ObjectsActive()
{
    return m_cObjects.load();
}

CUnknown::CUnknown(const char* pName, LPUNKNOWN pUnk)
    : CBaseObject(pName)
    , m_inner(this)
    , m_pUnknown(pUnk ? pUnk : &m_inner)
{
}

CUnknown::~CUnknown() = default;

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The inner object is returned, not m_pUnknown, so an aggregating owner gets a pointer that
    // controls this object's own lifetime.
    if (IsEqualGUID(riid, IID_IUnknown))
        return GetInterface(&m_inner, ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease()
{
    const LONG count = --m_cRef;
    if (count == 0) {
        // Guard against a release during destruction reaching zero twice.
        m_cRef = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count);
}

STDMETHODIMP CUnknown::CInnerUnknown::QueryInterface(REFIID riid, void** ppv)
{
    return m_pOwner->NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CUnknown::CInnerUnknown::AddRef()
{
    return m_pOwner->NonDelegatingAddRef();
}

STDMETHODIMP_(ULONG) CUnknown::CInnerUnknown::Release()
{
    return m_pOwner->NonDelegatingRelease();
}

HRESULT GetInterface(LPUNKNOWN pUnk, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = pUnk;
    // Counted through the interface handed out, so the reference lands wherever that interface
    // delegates to.
    pUnk->AddRef();
    return S_OK;
}
