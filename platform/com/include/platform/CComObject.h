// Reference counting and QueryInterface for a small object that offers one
// interface (enumerators, class factories): derive from
// CComObject<IEnumPins, &IID_IEnumPins> and implement the interface's own
// methods. A new object starts with one reference, held by its creator.
#pragma once

#include <unknwn.h>

#include <atomic>

namespace platform::com {

template <typename TInterface, const IID* PIID>
class CComObject : public TInterface {
public:
    CComObject() = default;
    CComObject(const CComObject&) = delete;
    CComObject& operator=(const CComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, *PIID)) {
            *ppv = static_cast<TInterface*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_cRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG count = --m_cRef;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

protected:
    virtual ~CComObject() = default;

private:
    std::atomic<LONG> m_cRef{1};
};

} // namespace platform::com
