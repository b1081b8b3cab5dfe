// The system device enumerator: the wave devices as audio capture devices
// (CLSID_AudioInputDeviceCategory) and as audio renderers
// (CLSID_AudioRendererCategory), one moniker each in the registry's order.
// A moniker's property bag holds the device's "FriendlyName"; binding it
// to IBaseFilter makes the device's capture or render filter.
#pragma once

#include <streams.h>

class CSystemDeviceEnum : public CUnknown, public ICreateDevEnum {
public:
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP CreateClassEnumerator(REFCLSID clsidDeviceClass, IEnumMoniker** ppEnumMoniker,
                                       DWORD dwFlags) override;

private:
    explicit CSystemDeviceEnum(LPUNKNOWN pUnk);
};

// The DirectSound renderer: the render filter of the first wave device.
CUnknown* CreateDirectSoundRenderer(LPUNKNOWN pUnk, HRESULT* phr);
