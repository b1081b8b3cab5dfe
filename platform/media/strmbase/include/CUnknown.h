// Reference counting and interface lookup for the objects of the base
// classes, with aggregation: an object created inside an outer object
// (pUnk not null) hands its IUnknown calls to the outer one.
#pragma once

#include <unknwn.h>

#include <atomic>

// The object's own IUnknown, reached by the outer object of an aggregate.
struct INonDelegatingUnknown {
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;

protected:
    ~INonDelegatingUnknown() = default;
};
typedef INonDelegatingUnknown* PNDUNKNOWN;

// Counts the live objects of the module it is linked into, for
// DllCanUnloadNow.
class CBaseObject {
public:
    explicit CBaseObject(const char* pName);
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    static LONG ObjectsActive();

private:
    static std::atomic<LONG> m_cObjects;
};

class CUnknown : public INonDelegatingUnknown, public CBaseObject {
public:
    CUnknown(const char* pName, LPUNKNOWN pUnk);
    ~CUnknown() override;

    // The IUnknown that callers see: the outer object's when aggregated,
    // else this object's own.
    LPUNKNOWN GetOwner() const { return m_pUnknown; }

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

protected:
    std::atomic<LONG> m_cRef{0};

private:
    // This object's IUnknown as a real interface, forwarding to the
    // non-delegating methods.
    class CInnerUnknown final : public IUnknown {
    public:
        explicit CInnerUnknown(CUnknown* pOwner) : m_pOwner(pOwner) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CUnknown* m_pOwner;
    };

    CInnerUnknown m_inner;
    const LPUNKNOWN m_pUnknown;
};

// Hands out an interface pointer with a reference added.
HRESULT GetInterface(LPUNKNOWN pUnk, void** ppv);

// The three IUnknown methods of an object derived from CUnknown and from
// interfaces: they go to the owner.
#define DECLARE_IUNKNOWN                                                                                             \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return GetOwner()->QueryInterface(riid, ppv); } \
    STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }                                          \
    STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }
