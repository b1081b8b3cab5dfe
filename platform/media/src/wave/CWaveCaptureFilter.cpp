/*
 * Negotiates 16-bit PCM on one output pin and pumps what the card records into the graph.
 * SetFormat narrows what the pin offers and accepts; the connected type then fixes the buffer size
 * and the stream request. Active opens the card's stream before its thread starts, Run sets the
 * card capturing, and Inactive ends the thread before closing the stream. In between, Stream wakes
 * once a period and reads through the filter's connection until the card has no more. A zero
 * m_dwStream means that no stream is open.
 */
#include "CWaveCaptureFilter.h"

#include <platform/clock.h>

#include <algorithm>
#include <cstring>

namespace {

// A period is what one wake-up of the streaming thread delivers: long
// enough that the requests to the card cost little, short enough for a
// turntable heard live.
constexpr uint64_t PERIOD_MICROSECONDS = 20000;
constexpr uint64_t STOP_POLL_MICROSECONDS = 20000; // real time between looks at a stop request
constexpr LONG CAPTURE_BUFFERS = 8;
// The formats offered before one is set, best first.
constexpr DWORD OFFERED_RATES[] = {48000, 44100, 96000, 88200, 32000, 22050, 16000, 11025, 8000};

// Derives block and byte rate from the two free values: stereo at 48000 Hz gives a block of 4
// bytes and 192000 bytes a second. cbSize stays 0.
WAVEFORMATEX PcmFormat(WORD channels, DWORD rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// What the card can capture: 16-bit PCM, mono or stereo, 8 to 96 kHz, with
// the block and byte rate that follow from those.
bool IsCapturable(const AM_MEDIA_TYPE& type)
{
    // 16 bytes is a PCM format without the trailing cbSize field, so a block of just that length
    // passes.
    if (!IsEqualGUID(type.majortype, MEDIATYPE_Audio) || !IsEqualGUID(type.formattype, FORMAT_WaveFormatEx) ||
        type.cbFormat < 16 || !type.pbFormat)
        return false;
    if (!IsEqualGUID(type.subtype, MEDIASUBTYPE_PCM) && !IsEqualGUID(type.subtype, GUID_NULL))
        return false;
    const WAVEFORMATEX format = WaveFormatOf(type);
    return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16 &&
           (format.nChannels == 1 || format.nChannels == 2) && format.nSamplesPerSec >= 8000 &&
           format.nSamplesPerSec <= 96000 && format.nBlockAlign == format.nChannels * 2 &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

} // namespace

// --- Pin ---

CWaveCapturePin::CWaveCapturePin(CWaveCaptureFilter* pFilter, CCritSec* pLock, HRESULT* phr)
    : CStreamingPin("wave capture pin", pFilter, pLock, phr, u"Capture"), m_pCapture(pFilter)
{
}

STDMETHODIMP CWaveCapturePin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IAMStreamConfig))
        return GetInterface(static_cast<IAMStreamConfig*>(this), ppv);
    if (IsEqualGUID(riid, IID_IKsPropertySet))
        return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    return CStreamingPin::NonDelegatingQueryInterface(riid, ppv);
}

WAVEFORMATEX CWaveCapturePin::Format() const
{
    return m_bFormatSet ? m_SetFormat : PcmFormat(2, OFFERED_RATES[0]);
}

HRESULT CWaveCapturePin::CheckMediaType(const CMediaType* pmt)
{
    if (!pmt || !IsCapturable(*pmt))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Channels and rate are enough to compare: IsCapturable has already pinned the tag, the sample
    // size and the fields derived from them.
    if (m_bFormatSet) {
        const WAVEFORMATEX format = WaveFormatOf(*pmt);
        if (format.nChannels != m_SetFormat.nChannels || format.nSamplesPerSec != m_SetFormat.nSamplesPerSec)
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CWaveCapturePin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (iPosition < 0)
        return E_INVALIDARG;
    // With a format set the pin offers exactly that one.
    if (m_bFormatSet) {
        if (iPosition > 0)
            return VFW_S_NO_MORE_ITEMS;
        FillWaveMediaType(m_SetFormat, pMediaType);
        return S_OK;
    }
    // Each rate takes two positions, stereo first: 0 is 48000 Hz stereo, 1 is 48000 Hz mono, 3 is
    // 44100 Hz mono. Nine rates make 18 positions, so position 18 ends the list.
    const size_t index = static_cast<size_t>(iPosition);
    if (index >= 2 * std::size(OFFERED_RATES))
        return VFW_S_NO_MORE_ITEMS;
    FillWaveMediaType(PcmFormat(index % 2 == 0 ? 2 : 1, OFFERED_RATES[index / 2]), pMediaType);
    return S_OK;
}

HRESULT CWaveCapturePin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties)
{
    const WAVEFORMATEX format = WaveFormatOf(CurrentMediaType());
    // A buffer holds two periods, so that one read takes all a period
    // brought even when the clock ran a little late; a few more buffers
    // wait downstream.
    const LONG period = 2 * static_cast<LONG>(format.nAvgBytesPerSec / (1000000 / PERIOD_MICROSECONDS));
    // The peer's wishes are raised where needed, never lowered. Stereo at 48000 Hz needs 2 * 3840
    // = 7680 bytes; stereo at 8013 Hz gives 2 * 641 = 1282, cut to 1280 for whole blocks.
    ALLOCATOR_PROPERTIES request = *pProperties;
    request.cBuffers = std::max(request.cBuffers, CAPTURE_BUFFERS);
    request.cbBuffer = std::max<LONG>(request.cbBuffer, period - period % std::max<LONG>(format.nBlockAlign, 1));
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAlloc->SetProperties(&request, &actual);
    if (FAILED(hr))
        return hr;
    // The allocator may settle on less than was asked. Stream rounds the sample size down to
    // blocks, so less than one block would leave it reading 0 bytes.
    return actual.cbBuffer >= format.nBlockAlign ? S_OK : E_FAIL;
}

HRESULT CWaveCapturePin::Active()
{
    const HRESULT hr = CStreamingPin::Active();
    if (FAILED(hr))
        return hr;
    StopStreaming();
    platform::media::CWaveConnection* connection = m_pCapture->Connection();
    if (!connection)
        return VFW_E_NO_AUDIO_HARDWARE;
    const WAVEFORMATEX format = WaveFormatOf(CurrentMediaType());
    const tagWAVE_OPEN_REQUEST open{0, WAVE_STREAM_CAPTURE, format.nChannels, format.nSamplesPerSec, 0, 0};
    if (connection->OpenStream(open, &m_dwStream) != ERROR_SUCCESS) {
        // The call may have left a value behind; zero keeps Run and Inactive from using a stream
        // that never opened.
        m_dwStream = 0;
        return VFW_E_NO_AUDIO_HARDWARE;
    }
    // Last, because the thread reads from m_dwStream as soon as it runs.
    StartStreaming();
    return S_OK;
}

HRESULT CWaveCapturePin::Run(REFERENCE_TIME)
{
    // Capture starts when the graph runs; what came before is not wanted.
    if (m_dwStream && m_pCapture->Connection()->StreamCall(IOCTL_WAVE_PLAY, m_dwStream) != ERROR_SUCCESS)
        return VFW_E_NO_AUDIO_HARDWARE;
    return S_OK;
}

HRESULT CWaveCapturePin::Inactive()
{
    // The thread has to be gone before the stream is closed, or a Read could still be using it.
    const HRESULT hr = CStreamingPin::Inactive();
    if (m_dwStream) {
        m_pCapture->Connection()->StreamCall(IOCTL_WAVE_CLOSE_STREAM, m_dwStream);
        m_dwStream = 0;
    }
    return hr;
}

// Runs on the streaming thread. With a deadline of 100000 and the clock at 105000 the next
// deadline is 120000, so small delays do not add up; with the clock at 170000 it becomes 170000
// and the missed periods get no wake-up of their own.
void CWaveCapturePin::Stream()
{
    platform::media::CWaveConnection* connection = m_pCapture->Connection();
    const WAVEFORMATEX format = WaveFormatOf(CurrentMediaType());
    uint64_t deadline = platform::clock::NowMicroseconds() + PERIOD_MICROSECONDS;
    REFERENCE_TIME bytesSent = 0;
    while (!StopRequested()) {
        // False means the real-time poll ran out first: the deadline stands and only the stop
        // request is looked at again.
        if (!platform::clock::WaitUntil(deadline, STOP_POLL_MICROSECONDS))
            continue;
        // Behind by more than a period (a stalled clock reader): catch up
        // in one read instead of a burst of empty ones.
        deadline = std::max(deadline + PERIOD_MICROSECONDS, platform::clock::NowMicroseconds());
        if (m_pCapture->State() != State_Running)
            continue;
        // Drains the card: a full buffer suggests that more is waiting, a short or empty read ends
        // this wake-up.
        for (;;) {
            IMediaSample* sample = nullptr;
            if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0)))
                return; // decommitted: the filter is stopping
            BYTE* buffer = nullptr;
            sample->GetPointer(&buffer);
            // Whole blocks only, so that no frame is split between two buffers: with a block of 4,
            // a buffer of 7682 bytes is read as 7680.
            const DWORD size = static_cast<DWORD>(sample->GetSize()) / format.nBlockAlign * format.nBlockAlign;
            DWORD read = 0;
            const DWORD status = connection->Read(m_dwStream, buffer, size, &read);
            // The unused sample is given back undelivered. A failed read aborts the graph, unless
            // a stop was requested meanwhile.
            if (status != ERROR_SUCCESS || read == 0) {
                sample->Release();
                if (status != ERROR_SUCCESS && !StopRequested()) {
                    m_pCapture->NotifyEvent(EC_ERRORABORT, HRESULT_FROM_WIN32(status), 0);
                    return;
                }
                break;
            }
            const HRESULT hr = DeliverTimed(sample, static_cast<LONG>(read), format.nAvgBytesPerSec, &bytesSent);
            sample->Release();
            // S_FALSE, by which a downstream filter declines further samples, ends the thread just
            // as an error does.
            if (hr != S_OK)
                return;
            if (read < size)
                break;
        }
    }
}

STDMETHODIMP CWaveCapturePin::SetFormat(AM_MEDIA_TYPE* pmt)
{
    CAutoLock lock(m_pLock);
    if (!pmt) {
        // No type: back to the pin's own choice.
        m_bFormatSet = false;
        return S_OK;
    }
    if (!IsCapturable(*pmt))
        return VFW_E_INVALIDMEDIATYPE;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    // Rebuilt from channels and rate instead of copied, so extra bytes behind the caller's format
    // are not kept.
    m_SetFormat = PcmFormat(WaveFormatOf(*pmt).nChannels, WaveFormatOf(*pmt).nSamplesPerSec);
    m_bFormatSet = true;
    // The new format must be stored before this call, because reconnecting asks CheckMediaType
    // again. It stays set even if the reconnection fails.
    if (IsConnected() && CurrentMediaType() != CMediaType(*pmt))
        return m_pCapture->ReconnectPin(this, pmt);
    return S_OK;
}

// A connected pin reports the type in use, otherwise the one it would offer first. The caller owns
// the returned type and frees it.
STDMETHODIMP CWaveCapturePin::GetFormat(AM_MEDIA_TYPE** ppmt)
{
    if (!ppmt)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    CMediaType type;
    if (IsConnected())
        type = CurrentMediaType();
    else
        FillWaveMediaType(Format(), &type);
    *ppmt = CreateMediaType(&type);
    return *ppmt ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CWaveCapturePin::GetNumberOfCapabilities(int* piCount, int* piSize)
{
    if (!piCount || !piSize)
        return E_POINTER;
    *piCount = 1;
    *piSize = sizeof(AUDIO_STREAM_CONFIG_CAPS);
    return S_OK;
}

// The single capability pairs the preferred type with the whole range the card takes. pSCC must
// have room for the size that GetNumberOfCapabilities reports.
STDMETHODIMP CWaveCapturePin::GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC)
{
    if (!ppmt || !pSCC)
        return E_POINTER;
    if (iIndex != 0)
        return S_FALSE;
    CMediaType type;
    FillWaveMediaType(Format(), &type);
    *ppmt = CreateMediaType(&type);
    if (!*ppmt)
        return E_OUTOFMEMORY;
    AUDIO_STREAM_CONFIG_CAPS caps{};
    caps.guid = MEDIATYPE_Audio;
    caps.MinimumChannels = 1;
    caps.MaximumChannels = 2;
    caps.ChannelsGranularity = 1;
    caps.MinimumBitsPerSample = caps.MaximumBitsPerSample = 16;
    caps.BitsPerSampleGranularity = 16;
    // These limits repeat those in IsCapturable; change both together, or callers are promised
    // rates that SetFormat refuses.
    caps.MinimumSampleFrequency = 8000;
    caps.MaximumSampleFrequency = 96000;
    caps.SampleFrequencyGranularity = 1;
    std::memcpy(pSCC, &caps, sizeof caps);
    return S_OK;
}

STDMETHODIMP CWaveCapturePin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    return E_PROP_ID_UNSUPPORTED; // the category is the pin's own
}

STDMETHODIMP CWaveCapturePin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData,
                                  DWORD cbPropData, DWORD* pcbReturned)
{
    if (!IsEqualGUID(guidPropSet, AMPROPSETID_Pin))
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (!pPropData)
        return E_POINTER;
    if (cbPropData < sizeof(GUID))
        return E_UNEXPECTED;
    std::memcpy(pPropData, &PIN_CATEGORY_CAPTURE, sizeof(GUID));
    if (pcbReturned)
        *pcbReturned = sizeof(GUID);
    return S_OK;
}

STDMETHODIMP CWaveCapturePin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    if (!IsEqualGUID(guidPropSet, AMPROPSETID_Pin))
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (pTypeSupport)
        *pTypeSupport = KSPROPERTY_SUPPORT_GET;
    return S_OK;
}

// --- Filter ---

CWaveCaptureFilter* CWaveCaptureFilter::Create(std::shared_ptr<platform::media::CWaveConnection> connection)
{
    return new CWaveCaptureFilter(std::move(connection));
}

CWaveCaptureFilter::CWaveCaptureFilter(std::shared_ptr<platform::media::CWaveConnection> connection)
    : CBaseFilter("wave capture filter", nullptr, &m_csFilter, CLSID_WaveCaptureFilter),
      m_pConnection(std::move(connection))
{
    HRESULT hr = S_OK;
    m_pPin = new CWaveCapturePin(this, &m_csFilter, &hr);
}

CWaveCaptureFilter::~CWaveCaptureFilter()
{
    // Stopping first lets an active pin end its thread and close its stream while pin and
    // connection still exist; m_pConnection is released only after this body.
    Stop();
    delete m_pPin;
}

STDMETHODIMP CWaveCaptureFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IAMFilterMiscFlags))
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}
