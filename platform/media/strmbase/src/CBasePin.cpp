/*
 * The connection logic shared by both pin directions, together with the queries about a pin.
 * Connect picks candidate types through AgreeMediaType and TryMediaTypes, and AttemptConnection
 * tries each one against the peer's ReceiveConnection. Derived pins take part through
 * CheckConnect, CheckMediaType, SetMediaType, CompleteConnect and BreakConnect, called in that
 * general order, with BreakConnect undoing a failed try. m_Connected holds a counted reference to
 * the peer and, together with m_mt, describes the current connection. Connecting and disconnecting
 * require a stopped filter and run under m_pLock.
 */
#include <CBaseFilter.h>
#include <CBasePin.h>
#include <CEnumPins.h>
#include <MediaText.h>

#include <algorithm>
#include <cstring>

CBasePin::CBasePin(const char* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName,
                   PIN_DIRECTION dir)
    : CUnknown(pObjectName, nullptr)
    , m_name(pName ? pName : u"")
    , m_pFilter(pFilter)
    , m_pLock(pLock)
    , m_dir(dir)
{
    if (phr)
        *phr = S_OK;
}

CBasePin::~CBasePin()
{
    if (m_Connected)
        m_Connected->Release();
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IPin))
        return GetInterface(static_cast<IPin*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef()
{
    // A pin has no lifetime of its own: its references count on the filter, so holding a pin keeps
    // the whole filter alive. Two connected pins of this kind therefore keep each other's filters
    // alive until they disconnect.
    return m_pFilter->AddRef();
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease()
{
    return m_pFilter->Release();
}

BOOL CBasePin::IsStopped() const
{
    return m_pFilter->State() == State_Stopped;
}

// --- Connecting ---

STDMETHODIMP CBasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    if (!pReceivePin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    if (pmt) {
        const CMediaType wanted(*pmt);
        return AgreeMediaType(pReceivePin, &wanted);
    }
    return AgreeMediaType(pReceivePin, nullptr);
}

HRESULT CBasePin::AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt)
{
    // A complete type leaves nothing to choose, so it is tried once and its result is final. A
    // missing or partial type leads to the enumerations below, where a partial one serves as a
    // filter.
    if (pmt && !pmt->IsPartiallySpecified())
        return AttemptConnection(pReceivePin, pmt);

    // The receiving pin's types first, then this pin's own. The answer is
    // the most telling failure: a refusal beats "no types to try".
    IEnumMediaTypes* enumerators[2] = {nullptr, nullptr};
    if (FAILED(pReceivePin->EnumMediaTypes(&enumerators[0])))
        enumerators[0] = nullptr;
    if (FAILED(EnumMediaTypes(&enumerators[1])))
        enumerators[1] = nullptr;
    HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
    for (IEnumMediaTypes* enumerator : enumerators) {
        if (!enumerator)
            continue;
        const HRESULT hr = TryMediaTypes(pReceivePin, pmt, enumerator);
        if (SUCCEEDED(hr)) {
            result = S_OK;
            break;
        }
        // An empty list does not overwrite an earlier refusal. If the peer's type ends in
        // VFW_E_TYPE_NOT_ACCEPTED and this pin offers none, the caller still sees
        // VFW_E_TYPE_NOT_ACCEPTED.
        if (hr != VFW_E_NO_ACCEPTABLE_TYPES)
            result = hr;
    }
    for (IEnumMediaTypes* enumerator : enumerators) {
        if (enumerator)
            enumerator->Release();
    }
    return result;
}

HRESULT CBasePin::TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum)
{
    // The enumerator may come from another implementation, so it is rewound before use.
    pEnum->Reset();
    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;) {
        AM_MEDIA_TYPE* candidate = nullptr;
        ULONG fetched = 0;
        if (pEnum->Next(1, &candidate, &fetched) != S_OK || fetched != 1)
            return failure;
        const CMediaType type(*candidate);
        // The candidate belongs to this caller. It is freed as soon as the local copy exists,
        // which covers every way out of the loop body.
        DeleteMediaType(candidate);
        if (pmt && !type.MatchesPartial(pmt))
            continue;
        const HRESULT hr = AttemptConnection(pReceivePin, &type);
        if (SUCCEEDED(hr))
            return hr;
        // Only the last refusal is remembered. Types filtered out by the partial type leave it
        // untouched, so VFW_E_NO_ACCEPTABLE_TYPES means that nothing was actually tried.
        failure = hr;
    }
}

HRESULT CBasePin::AttemptConnection(IPin* pReceivePin, const CMediaType* pmt)
{
    HRESULT hr = CheckConnect(pReceivePin);
    if (FAILED(hr)) {
        // CheckConnect in a derived pin may already have stored something, as the output pin does
        // with its IMemInputPin, so even this early failure needs BreakConnect.
        BreakConnect();
        return hr;
    }
    hr = CheckMediaType(pmt);
    // Only S_OK accepts a type. S_FALSE would pass a SUCCEEDED test, so it is turned into a real
    // failure code for the caller.
    if (hr != S_OK) {
        BreakConnect();
        return SUCCEEDED(hr) ? VFW_E_TYPE_NOT_ACCEPTED : hr;
    }
    m_Connected = pReceivePin;
    m_Connected->AddRef();
    hr = SetMediaType(pmt);
    if (SUCCEEDED(hr)) {
        // The peer runs its own checks here and records this pin. CompleteConnect follows only
        // after it agrees, which lets an output pin negotiate the allocator with an already
        // connected input pin.
        hr = pReceivePin->ReceiveConnection(static_cast<IPin*>(this), pmt);
        if (SUCCEEDED(hr)) {
            hr = CompleteConnect(pReceivePin);
            if (SUCCEEDED(hr))
                return S_OK;
            // The peer has already accepted and holds a reference to this pin, so it must be told
            // to let go before this side is rolled back.
            pReceivePin->Disconnect();
        }
    }
    m_Connected->Release();
    m_Connected = nullptr;
    BreakConnect();
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    if (!pConnector || !pmt)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    // The passive half of AttemptConnection: same checks and same rollback, but without calling
    // back into the connector's ReceiveConnection or Disconnect, since the connector undoes its
    // own side.
    HRESULT hr = CheckConnect(pConnector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    const CMediaType type(*pmt);
    hr = CheckMediaType(&type);
    if (hr != S_OK) {
        BreakConnect();
        return SUCCEEDED(hr) ? VFW_E_TYPE_NOT_ACCEPTED : hr;
    }
    m_Connected = pConnector;
    m_Connected->AddRef();
    hr = SetMediaType(&type);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(pConnector);
        if (SUCCEEDED(hr))
            return S_OK;
    }
    m_Connected->Release();
    m_Connected = nullptr;
    BreakConnect();
    return hr;
}

STDMETHODIMP CBasePin::Disconnect()
{
    CAutoLock lock(m_pLock);
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

// Takes no lock and does not test the filter state, so the caller has to deal with both. S_FALSE
// reports that there was nothing to disconnect.
HRESULT CBasePin::DisconnectInternal()
{
    if (!m_Connected)
        return S_FALSE;
    // BreakConnect runs while m_Connected is still set, and if it fails the pin stays connected.
    const HRESULT hr = BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Connected->Release();
    m_Connected = nullptr;
    return S_OK;
}

HRESULT CBasePin::CheckConnect(IPin* pPin)
{
    PIN_DIRECTION other;
    const HRESULT hr = pPin->QueryDirection(&other);
    if (FAILED(hr))
        return hr;
    // Directions must differ: input to input or output to output is refused.
    return other == m_dir ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect()
{
    return S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin*)
{
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType* pmt)
{
    return m_mt.Set(*pmt);
}

HRESULT CBasePin::GetMediaType(int, CMediaType*)
{
    // By default a pin offers no types. This is a success code, so the enumerator compares with
    // S_OK to find the end of the list.
    return VFW_S_NO_MORE_ITEMS;
}

// --- Information ---

STDMETHODIMP CBasePin::ConnectedTo(IPin** pPin)
{
    if (!pPin)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *pPin = m_Connected;
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // An unconnected pin hands back a zeroed type, leaving no stale pointers for the caller to
    // free.
    if (!m_Connected) {
        *pmt = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    pInfo->pFilter = m_pFilter;
    // The caller receives a counted filter pointer and has to release it.
    m_pFilter->AddRef();
    pInfo->dir = m_dir;
    // Longer names are cut to leave room for the terminator: the array holds MAX_PIN_NAME
    // characters, the last one reserved for the zero.
    const size_t length = std::min(m_name.size(), static_cast<size_t>(MAX_PIN_NAME - 1));
    std::copy_n(m_name.data(), length, pInfo->achName);
    pInfo->achName[length] = 0;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* pPinDir)
{
    if (!pPinDir)
        return E_POINTER;
    *pPinDir = m_dir;
    return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* Id)
{
    if (!Id)
        return E_POINTER;
    *Id = platform::media::TaskMemText(m_name);
    return *Id ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    const CMediaType type(*pmt);
    // Every answer other than S_OK, failures included, becomes S_FALSE, meaning the type is not
    // accepted.
    return CheckMediaType(&type) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CEnumMediaTypes(this, 0);
    return S_OK;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL; // every pin reaches every pin of the other direction
}

STDMETHODIMP CBasePin::EndOfStream()
{
    return S_OK;
}

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    // The segment is only stored here; nothing is forwarded downstream.
    m_tStart = tStart;
    m_tStop = tStop;
    m_dRate = dRate;
    return S_OK;
}
