/*
 * The sending end of a connection: it finds the peer's IMemInputPin, settles on an allocator and
 * pushes samples and stream events downstream. CheckConnect must run first because it stores
 * m_pInputPin, which CompleteConnect passes to DecideAllocator. Active then commits the chosen
 * allocator, GetDeliveryBuffer draws samples from it, and Deliver passes them to the peer. Samples
 * travel through m_pInputPin, while end of stream, flush and segment calls go through m_Connected.
 */
#include <CBaseFilter.h>
#include <CBaseOutputPin.h>
#include <CMemAllocator.h>

CBaseOutputPin::CBaseOutputPin(const char* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                               LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_OUTPUT)
{
}

CBaseOutputPin::~CBaseOutputPin()
{
    if (m_pAllocator)
        m_pAllocator->Release();
    if (m_pInputPin)
        m_pInputPin->Release();
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pPin)
{
    HRESULT hr = CBasePin::CheckConnect(pPin);
    if (FAILED(hr))
        return hr;
    IMemInputPin* input = nullptr;
    hr = pPin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input));
    if (FAILED(hr))
        return E_NOINTERFACE;
    // CheckConnect runs again for each candidate media type, so a reference left from an earlier
    // call is released before the new one is stored.
    if (m_pInputPin)
        m_pInputPin->Release();
    m_pInputPin = input;
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*)
{
    if (!m_pInputPin)
        return E_UNEXPECTED;
    IMemAllocator* allocator = nullptr;
    const HRESULT hr = DecideAllocator(m_pInputPin, &allocator);
    if (FAILED(hr))
        return hr;
    if (m_pAllocator)
        m_pAllocator->Release();
    // The reference returned by DecideAllocator passes to the member, so no further AddRef is
    // needed.
    m_pAllocator = allocator;
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    // Also runs after a failed attempt, when either member may still be null. Clearing both keeps
    // the destructor from releasing them a second time.
    if (m_pAllocator) {
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    if (m_pInputPin) {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc)
{
    *ppAlloc = nullptr;
    ALLOCATOR_PROPERTIES props{};
    pPin->GetAllocatorRequirements(&props); // a hint only; E_NOTIMPL is usual
    // An alignment of 0 would mean nothing to an allocator, so 1, no constraint, replaces it.
    if (props.cbAlign == 0)
        props.cbAlign = 1;

    IMemAllocator* allocator = nullptr;
    // The input pin's allocator is preferred. It must pass both the buffer sizing and the peer's
    // notification; otherwise its reference is dropped and an allocator of this pin's own goes
    // through the same two steps.
    if (SUCCEEDED(pPin->GetAllocator(&allocator))) {
        if (SUCCEEDED(DecideBufferSize(allocator, &props)) && SUCCEEDED(pPin->NotifyAllocator(allocator, FALSE))) {
            *ppAlloc = allocator;
            return S_OK;
        }
        allocator->Release();
    }
    HRESULT hr = InitAllocator(&allocator);
    if (FAILED(hr))
        return hr;
    hr = DecideBufferSize(allocator, &props);
    if (SUCCEEDED(hr))
        hr = pPin->NotifyAllocator(allocator, FALSE);
    if (FAILED(hr)) {
        allocator->Release();
        return hr;
    }
    *ppAlloc = allocator;
    return S_OK;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** ppAlloc)
{
    HRESULT hr = S_OK;
    auto* allocator = new CMemAllocator("output allocator", nullptr, &hr);
    return allocator->NonDelegatingQueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(ppAlloc));
}

HRESULT CBaseOutputPin::Active()
{
    // An allocator hands out buffers only while committed, so this has to precede
    // GetDeliveryBuffer.
    return m_pAllocator ? m_pAllocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive()
{
    return m_pAllocator ? m_pAllocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

STDMETHODIMP CBaseOutputPin::EndOfStream()
{
    // Stream events flow from output to input, so receiving one here is an error, as it is for
    // both flush calls below.
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::BeginFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::EndFlush()
{
    return E_UNEXPECTED;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime,
                                          REFERENCE_TIME* pEndTime, DWORD dwFlags)
{
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->GetBuffer(ppSample, pStartTime, pEndTime, dwFlags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* pSample)
{
    if (!m_pInputPin)
        return VFW_E_NOT_CONNECTED;
    // The peer's result is passed on unchanged, including S_FALSE from a flushing input pin.
    return m_pInputPin->Receive(pSample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    if (!m_Connected)
        return VFW_E_NOT_CONNECTED;
    return m_Connected->NewSegment(tStart, tStop, dRate);
}
