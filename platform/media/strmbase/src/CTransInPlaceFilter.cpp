/*
 * Passes media samples from an input pin to an output pin, changing them in their own buffer where
 * it can. The pins try to agree on one allocator for both sides, by asking downstream for its
 * allocator and by offering upstream's to it. When that works, Receive can transform the incoming
 * sample and deliver the same one; otherwise it works on a copy from the output's allocator. The
 * pins forward type, connection and streaming calls to the filter or to the opposite pin. Stop
 * takes m_csFilter before m_csReceive, which Receive holds for a whole sample.
 */
#include <CTransInPlaceFilter.h>

#include <algorithm>
#include <cstring>

// --- Filter ---

CTransInPlaceFilter::CTransInPlaceFilter(const char* pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr,
                                         bool bModifiesData)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid)
    , m_bModifiesData(bModifiesData)
{
    HRESULT hr = S_OK;
    m_pInput = new CTransInPlaceInputPin(this, &hr);
    m_pOutput = new CTransInPlaceOutputPin(this, &hr);
    // Written only on failure, so an error already stored there is kept.
    if (phr && FAILED(hr))
        *phr = hr;
}

CTransInPlaceFilter::~CTransInPlaceFilter()
{
    delete m_pInput;
    delete m_pOutput;
}

CBasePin* CTransInPlaceFilter::GetPin(int n)
{
    if (n == 0)
        return m_pInput;
    if (n == 1)
        return m_pOutput;
    return nullptr;
}

STDMETHODIMP CTransInPlaceFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped)
        return S_OK;
    // Decommitting first wakes an upstream sender that waits for a buffer;
    // then the receive lock waits for the buffer in progress.
    m_pInput->Inactive();
    CAutoLock receiving(&m_csReceive);
    // Both locks are still held, so no sample is inside the filter's Receive while the base class
    // stops.
    return CBaseFilter::Stop();
}

HRESULT CTransInPlaceFilter::SetMediaType(PIN_DIRECTION, const CMediaType*)
{
    return S_OK;
}

HRESULT CTransInPlaceFilter::CheckConnect(PIN_DIRECTION, IPin*)
{
    return S_OK;
}

HRESULT CTransInPlaceFilter::BreakConnect(PIN_DIRECTION)
{
    return S_OK;
}

HRESULT CTransInPlaceFilter::CompleteConnect(PIN_DIRECTION, IPin*)
{
    return S_OK;
}

// Compares pointers only; two pins without an allocator count as sharing one.
bool CTransInPlaceFilter::UsingDifferentAllocators() const
{
    return m_pInput->PeekAllocator() != m_pOutput->PeekAllocator();
}

// Returns a sample the caller must release, or null when no output buffer can be had or the data
// does not fit.
IMediaSample* CTransInPlaceFilter::Copy(IMediaSample* pSource)
{
    IMediaSample* destination = nullptr;
    if (FAILED(m_pOutput->GetDeliveryBuffer(&destination, nullptr, nullptr, 0)))
        return nullptr;
    const LONG length = pSource->GetActualDataLength();
    if (length > destination->GetSize()) {
        destination->Release();
        return nullptr;
    }
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    pSource->GetPointer(&from);
    destination->GetPointer(&to);
    std::memcpy(to, from, static_cast<size_t>(length));
    destination->SetActualDataLength(length);
    REFERENCE_TIME start = 0, stop = 0;
    // Three outcomes: both times, a start alone, or no valid time, in which case the copy gets
    // none set.
    const HRESULT timed = pSource->GetTime(&start, &stop);
    if (timed == S_OK)
        destination->SetTime(&start, &stop);
    else if (timed == VFW_S_NO_STOP_TIME)
        destination->SetTime(&start, nullptr);
    destination->SetSyncPoint(pSource->IsSyncPoint() == S_OK);
    destination->SetDiscontinuity(pSource->IsDiscontinuity() == S_OK);
    destination->SetPreroll(pSource->IsPreroll() == S_OK);
    AM_MEDIA_TYPE* type = nullptr;
    // S_OK means the sample carries a type of its own; the structure handed out belongs to the
    // caller, who has to free it.
    if (pSource->GetMediaType(&type) == S_OK) {
        destination->SetMediaType(type);
        DeleteMediaType(type);
    }
    return destination;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* pSample)
{
    CAutoLock lock(&m_csReceive);
    if (!m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // A read-only buffer matters only to a filter that changes data: with a shared allocator and
    // m_bModifiesData false, even such a buffer goes on uncopied.
    const bool mustCopy = UsingDifferentAllocators() || (m_bModifiesData && m_pInput->IsReadOnly());
    if (!mustCopy) {
        const HRESULT hr = Transform(pSample);
        if (FAILED(hr))
            return hr;
        return m_pOutput->Deliver(pSample);
    }
    IMediaSample* copy = Copy(pSample);
    if (!copy)
        return E_UNEXPECTED;
    HRESULT hr = Transform(copy);
    if (SUCCEEDED(hr))
        hr = m_pOutput->Deliver(copy);
    // Drops the reference Copy handed over, whether or not the sample was delivered.
    copy->Release();
    return hr;
}

// --- Input pin ---

CTransInPlaceInputPin::CTransInPlaceInputPin(CTransInPlaceFilter* pFilter, HRESULT* phr)
    : CBaseInputPin("in-place input pin", pFilter, &pFilter->m_csFilter, phr, u"Input")
    , m_pTIPFilter(pFilter)
{
}

HRESULT CTransInPlaceInputPin::CheckMediaType(const CMediaType* pmt)
{
    const HRESULT hr = m_pTIPFilter->CheckInputType(pmt);
    // Any result other than S_OK counts as a refusal, S_FALSE included, which FAILED would let
    // through.
    if (hr != S_OK)
        return hr;
    // Downstream must take the same type, since the sample goes on as it is.
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (output->IsConnected() && output->GetConnected()->QueryAccept(pmt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CTransInPlaceInputPin::SetMediaType(const CMediaType* pmt)
{
    const HRESULT hr = CBasePin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pTIPFilter->SetMediaType(PINDIR_INPUT, pmt);
}

// Offers upstream the output connection's current type, at position 0 alone, so both sides can end
// up with one type.
HRESULT CTransInPlaceInputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    // Without a downstream connection there is nothing to prefer.
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (!output->IsConnected() || iPosition != 0)
        return VFW_S_NO_MORE_ITEMS;
    return pMediaType->Set(output->CurrentMediaType());
}

HRESULT CTransInPlaceInputPin::CheckConnect(IPin* pPin)
{
    const HRESULT hr = CBaseInputPin::CheckConnect(pPin);
    return FAILED(hr) ? hr : m_pTIPFilter->CheckConnect(PINDIR_INPUT, pPin);
}

HRESULT CTransInPlaceInputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = CBaseInputPin::CompleteConnect(pReceivePin);
    return FAILED(hr) ? hr : m_pTIPFilter->CompleteConnect(PINDIR_INPUT, pReceivePin);
}

HRESULT CTransInPlaceInputPin::BreakConnect()
{
    // The filter hears of the break before the base class acts on it, the reverse of
    // CompleteConnect, where the base comes first.
    m_pTIPFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    if (!ppAllocator)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    // Handing upstream the downstream allocator lets one buffer travel the whole way; the base
    // class's choice is the fallback.
    IMemInputPin* downstream = m_pTIPFilter->OutputPin()->PeekInputPin();
    if (downstream && SUCCEEDED(downstream->GetAllocator(ppAllocator)))
        return S_OK;
    return CBaseInputPin::GetAllocator(ppAllocator);
}

STDMETHODIMP CTransInPlaceInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    const HRESULT hr = CBaseInputPin::NotifyAllocator(pAllocator, bReadOnly);
    if (FAILED(hr))
        return hr;
    // Offered on to downstream so both pins hold the same pointer, which is what
    // UsingDifferentAllocators tests for.
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    if (output->IsConnected())
        output->ReceiveAllocator(pAllocator, bReadOnly); // refusal only means samples get copied
    return S_OK;
}

STDMETHODIMP CTransInPlaceInputPin::Receive(IMediaSample* pSample)
{
    // The base class decides whether the sample may be taken; S_FALSE also ends here, so the
    // filter does not see that sample.
    const HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
        return hr;
    return m_pTIPFilter->Receive(pSample);
}

STDMETHODIMP CTransInPlaceInputPin::EndOfStream()
{
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;
    return m_pTIPFilter->OutputPin()->DeliverEndOfStream();
}

STDMETHODIMP CTransInPlaceInputPin::BeginFlush()
{
    // The input side starts flushing before downstream does, so new samples are refused at the
    // entry first.
    CBaseInputPin::BeginFlush();
    return m_pTIPFilter->OutputPin()->DeliverBeginFlush();
}

STDMETHODIMP CTransInPlaceInputPin::EndFlush()
{
    CBaseInputPin::EndFlush();
    return m_pTIPFilter->OutputPin()->DeliverEndFlush();
}

STDMETHODIMP CTransInPlaceInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    CBasePin::NewSegment(tStart, tStop, dRate);
    CTransInPlaceOutputPin* output = m_pTIPFilter->OutputPin();
    return output->IsConnected() ? output->DeliverNewSegment(tStart, tStop, dRate) : S_OK;
}

// --- Output pin ---

CTransInPlaceOutputPin::CTransInPlaceOutputPin(CTransInPlaceFilter* pFilter, HRESULT* phr)
    : CBaseOutputPin("in-place output pin", pFilter, &pFilter->m_csFilter, phr, u"Output")
    , m_pTIPFilter(pFilter)
{
}

HRESULT CTransInPlaceOutputPin::CheckMediaType(const CMediaType* pmt)
{
    // One check serves both pins, because a sample leaves with the format it came in with.
    return m_pTIPFilter->CheckInputType(pmt);
}

HRESULT CTransInPlaceOutputPin::SetMediaType(const CMediaType* pmt)
{
    const HRESULT hr = CBasePin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pTIPFilter->SetMediaType(PINDIR_OUTPUT, pmt);
}

HRESULT CTransInPlaceOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CTransInPlaceInputPin* input = m_pTIPFilter->InputPin();
    if (!input->IsConnected() || iPosition != 0)
        return VFW_S_NO_MORE_ITEMS;
    return pMediaType->Set(input->CurrentMediaType());
}

HRESULT CTransInPlaceOutputPin::CheckConnect(IPin* pPin)
{
    const HRESULT hr = CBaseOutputPin::CheckConnect(pPin);
    return FAILED(hr) ? hr : m_pTIPFilter->CheckConnect(PINDIR_OUTPUT, pPin);
}

HRESULT CTransInPlaceOutputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = CBaseOutputPin::CompleteConnect(pReceivePin);
    return FAILED(hr) ? hr : m_pTIPFilter->CompleteConnect(PINDIR_OUTPUT, pReceivePin);
}

HRESULT CTransInPlaceOutputPin::BreakConnect()
{
    m_pTIPFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransInPlaceOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc)
{
    // Pass on the allocator upstream already delivers in, when there is one.
    IMemAllocator* upstream = m_pTIPFilter->InputPin()->PeekAllocator();
    // Downstream is told upstream's read-only flag too, since it may receive the very same
    // buffers.
    if (upstream && SUCCEEDED(pPin->NotifyAllocator(upstream, m_pTIPFilter->InputPin()->IsReadOnly()))) {
        // The caller gets its own reference through ppAlloc.
        upstream->AddRef();
        *ppAlloc = upstream;
        return S_OK;
    }
    return CBaseOutputPin::DecideAllocator(pPin, ppAlloc);
}

// Takes the larger of each value: a request for 1 buffer of 4096 bytes against upstream's 4 of
// 8192 gives 4 of 8192. With nothing known from either side it ends at 1 of 16384.
HRESULT CTransInPlaceOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties)
{
    // The upstream allocator's sizes when known, so copies always fit.
    ALLOCATOR_PROPERTIES request = *pProperties;
    IMemAllocator* upstream = m_pTIPFilter->InputPin()->PeekAllocator();
    ALLOCATOR_PROPERTIES upstreamProps{};
    if (upstream && SUCCEEDED(upstream->GetProperties(&upstreamProps)) && upstreamProps.cbBuffer > 0) {
        request.cBuffers = std::max(request.cBuffers, upstreamProps.cBuffers);
        request.cbBuffer = std::max(request.cbBuffer, upstreamProps.cbBuffer);
    }
    if (request.cBuffers <= 0)
        request.cBuffers = 1;
    if (request.cbBuffer <= 0)
        request.cbBuffer = 16384;
    ALLOCATOR_PROPERTIES actual{};
    return pAlloc->SetProperties(&request, &actual);
}

// Called when upstream settles on an allocator while the output is already connected; the current
// one stays if downstream refuses.
HRESULT CTransInPlaceOutputPin::ReceiveAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    if (!m_pInputPin)
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = m_pInputPin->NotifyAllocator(pAllocator, bReadOnly);
    if (FAILED(hr))
        return hr;
    // AddRef comes before Release because the new allocator may be the one already held, and its
    // count must not touch zero.
    pAllocator->AddRef();
    if (m_pAllocator)
        m_pAllocator->Release();
    m_pAllocator = pAllocator;
    return S_OK;
}
