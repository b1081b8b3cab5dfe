// Enumerators over a filter's pins and over a pin's preferred media types.
#pragma once

#include <platform/CComObject.h>
#include <strmif.h>

class CBaseFilter;
class CBasePin;

class CEnumPins final : public platform::com::CComObject<IEnumPins, &IID_IEnumPins> {
public:
    CEnumPins(CBaseFilter* pFilter, ULONG position);
    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cPins) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** ppEnum) override;

private:
    ~CEnumPins() override;
    CBaseFilter* m_pFilter; // holds a reference
    ULONG m_position;
};

class CEnumMediaTypes final : public platform::com::CComObject<IEnumMediaTypes, &IID_IEnumMediaTypes> {
public:
    CEnumMediaTypes(CBasePin* pPin, ULONG position);
    STDMETHODIMP Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cMediaTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    ~CEnumMediaTypes() override;
    CBasePin* m_pPin; // holds a reference (on the pin's filter)
    ULONG m_position;
};
