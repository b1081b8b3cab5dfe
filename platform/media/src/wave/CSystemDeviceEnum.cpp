/*
 * Lists the wave devices as DirectShow monikers and turns a chosen moniker into a capture or
 * render filter. CreateClassEnumerator takes a snapshot of the device list, the enumerator makes a
 * moniker per entry, and the moniker either opens the device or supplies its name through a
 * property bag. Both categories use the same list; only the kind passed along decides which filter
 * is built. A device's place in the list is also the index used to connect to it, so the list must
 * keep its order and must not be filtered on the way.
 */
#include "CSystemDeviceEnum.h"

#include "CWaveCaptureFilter.h"
#include "CWaveConnection.h"
#include "CWaveRenderFilter.h"

#include <MediaText.h>
#include <platform/CComObject.h>

#include <cstdio>
#include <vector>

using platform::media::ConnectWaveDevice;
using platform::media::tagWAVE_DEVICE_INFO;
using platform::media::WaveDevices;

namespace {

enum class EDeviceKind { Capture, Renderer };

class CDevicePropertyBag final : public platform::com::CComObject<IPropertyBag, &IID_IPropertyBag> {
public:
    explicit CDevicePropertyBag(std::u16string friendlyName) : m_friendlyName(std::move(friendlyName)) {}

    STDMETHODIMP Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog*) override
    {
        if (!pszPropName || !pVar)
            return E_POINTER;
        // The comparison is exact, including upper and lower case.
        if (std::u16string(pszPropName) != u"FriendlyName")
            return E_INVALIDARG; // the bag holds no such property
        if (pVar->vt != VT_EMPTY && pVar->vt != VT_BSTR)
            return E_FAIL; // no conversion to other types
        // The string is allocated anew for each call and belongs to the caller, who frees it with
        // the VARIANT.
        pVar->vt = VT_BSTR;
        pVar->bstrVal = SysAllocString(m_friendlyName.c_str());
        return pVar->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_ACCESSDENIED; } // devices name themselves

private:
    std::u16string m_friendlyName;
};

// Names one device by its place in the list and by the details copied at enumeration. Creating it
// opens nothing; the device is connected only in BindToObject.
class CDeviceMoniker final : public platform::com::CComObject<IMoniker, &IID_IMoniker> {
public:
    CDeviceMoniker(EDeviceKind kind, size_t index, tagWAVE_DEVICE_INFO info)
        : m_eKind(kind), m_nIndex(index), m_Info(std::move(info)) {}

    STDMETHODIMP BindToObject(IBindCtx*, IMoniker*, REFIID riidResult, void** ppvResult) override
    {
        if (!ppvResult)
            return E_POINTER;
        *ppvResult = nullptr;
        // The index finds the device, and the driver key confirms it. If a device before it has
        // gone, index 2 may now mean another one; the keys then differ and binding fails instead
        // of opening the wrong device.
        auto connection = ConnectWaveDevice(m_nIndex);
        // The device list may have changed since enumeration: bind only the
        // device this moniker names.
        if (!connection || connection->Info().strDriverKey != m_Info.strDriverKey)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // The cast gives both branches the common type CBaseFilter*, which the conditional
        // expression needs. The connection moves into whichever filter is built.
        CBaseFilter* filter = m_eKind == EDeviceKind::Capture
                                  ? static_cast<CBaseFilter*>(CWaveCaptureFilter::Create(std::move(connection)))
                                  : CWaveRenderFilter::Create(std::move(connection), CLSID_WaveRenderFilter);
        // A new filter has a count of zero, so a temporary reference is held during the query. If
        // the query succeeds, the caller's reference keeps the filter; if it fails, the release
        // destroys it and closes nothing by hand.
        filter->NonDelegatingAddRef();
        const HRESULT hr = filter->NonDelegatingQueryInterface(riidResult, ppvResult);
        filter->NonDelegatingRelease();
        return hr;
    }
    STDMETHODIMP BindToStorage(IBindCtx*, IMoniker*, REFIID riid, void** ppvObj) override
    {
        if (!ppvObj)
            return E_POINTER;
        *ppvObj = nullptr;
        // The property bag is the only storage offered. It gets its own widened copy of the name,
        // so it does not depend on the moniker's lifetime.
        if (!IsEqualGUID(riid, IID_IPropertyBag))
            return E_NOINTERFACE;
        *ppvObj = static_cast<IPropertyBag*>(new CDevicePropertyBag(platform::media::WidenText(m_Info.strName)));
        return S_OK;
    }
    STDMETHODIMP GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* ppszDisplayName) override
    {
        if (!ppszDisplayName)
            return E_POINTER;
        // For a capture device with driver key K the name is "@device:wave:capture\K". The kind is
        // part of it because the same device is listed in both categories. The text is handed over
        // as task memory.
        const std::string name = std::string("@device:wave:") +
                                 (m_eKind == EDeviceKind::Capture ? "capture\\" : "render\\") + m_Info.strDriverKey;
        *ppszDisplayName = platform::media::TaskMemText(platform::media::WidenText(name));
        return *ppszDisplayName ? S_OK : E_OUTOFMEMORY;
    }

private:
    const EDeviceKind m_eKind;
    const size_t m_nIndex;
    const tagWAVE_DEVICE_INFO m_Info;
};

// Walks a private snapshot of the devices. Later changes to the system's list do not disturb the
// walk; they show up only when a moniker is bound.
class CEnumDeviceMonikers final : public platform::com::CComObject<IEnumMoniker, &IID_IEnumMoniker> {
public:
    CEnumDeviceMonikers(EDeviceKind kind, std::vector<tagWAVE_DEVICE_INFO> devices, size_t position)
        : m_eKind(kind), m_aDevices(std::move(devices)), m_nPosition(position) {}

    STDMETHODIMP Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) override
    {
        if (!rgelt)
            return E_POINTER;
        // A caller asking for several monikers must be able to learn how many arrived. For a
        // single one the return code is enough.
        if (celt > 1 && !pceltFetched)
            return E_INVALIDARG;
        ULONG fetched = 0;
        while (fetched < celt && m_nPosition < m_aDevices.size()) {
            // The position serves as the device index too, and is read twice here before it is
            // advanced below.
            rgelt[fetched++] = new CDeviceMoniker(m_eKind, m_nPosition, m_aDevices[m_nPosition]);
            ++m_nPosition;
        }
        if (pceltFetched)
            *pceltFetched = fetched;
        // Fewer monikers than requested is S_FALSE, not an error. With 3 devices, a request for 2
        // gives S_OK and the next request for 2 gives one moniker and S_FALSE.
        return fetched == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG celt) override
    {
        // Held at the list's size, so m_nPosition never passes the end: from 1 of 3 devices,
        // skipping 5 gives 3.
        m_nPosition = std::min(m_aDevices.size(), m_nPosition + celt);
        return m_nPosition < m_aDevices.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_nPosition = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumMoniker** ppenum) override
    {
        if (!ppenum)
            return E_POINTER;
        *ppenum = new CEnumDeviceMonikers(m_eKind, m_aDevices, m_nPosition);
        return S_OK;
    }

private:
    const EDeviceKind m_eKind;
    const std::vector<tagWAVE_DEVICE_INFO> m_aDevices;
    size_t m_nPosition;
};

} // namespace

CUnknown* CSystemDeviceEnum::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    if (phr)
        *phr = S_OK;
    // The object starts with a count of zero, as CUnknown objects do, and the receiver takes the
    // first reference.
    return new CSystemDeviceEnum(pUnk);
}

CSystemDeviceEnum::CSystemDeviceEnum(LPUNKNOWN pUnk) : CUnknown("system device enumerator", pUnk) {}

STDMETHODIMP CSystemDeviceEnum::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_ICreateDevEnum))
        return GetInterface(static_cast<ICreateDevEnum*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSystemDeviceEnum::CreateClassEnumerator(REFCLSID clsidDeviceClass, IEnumMoniker** ppEnumMoniker, DWORD)
{
    if (!ppEnumMoniker)
        return E_POINTER;
    *ppEnumMoniker = nullptr;
    EDeviceKind kind;
    if (IsEqualGUID(clsidDeviceClass, CLSID_AudioInputDeviceCategory))
        kind = EDeviceKind::Capture;
    else if (IsEqualGUID(clsidDeviceClass, CLSID_AudioRendererCategory))
        kind = EDeviceKind::Renderer;
    else
        return S_FALSE; // a category without devices here
    std::vector<tagWAVE_DEVICE_INFO> devices = WaveDevices(true);
    // S_FALSE comes with a null enumerator, yet SUCCEEDED accepts it. Callers must compare with
    // S_OK or check the pointer before using it.
    if (devices.empty())
        return S_FALSE;
    *ppEnumMoniker = new CEnumDeviceMonikers(kind, std::move(devices), 0);
    return S_OK;
}

CUnknown* CreateDirectSoundRenderer(LPUNKNOWN, HRESULT* phr)
{
    // Without any wave device the renderer still exists, and its stream
    // fails to start, as a renderer on a machine without sound would.
    if (phr)
        *phr = S_OK;
    // Uses the first device in the list. The connection may be empty here and is passed on as it
    // is, so the filter has to cope with having none.
    return CWaveRenderFilter::Create(ConnectWaveDevice(0), CLSID_DSoundRender);
}
