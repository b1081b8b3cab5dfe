/*
 * Feeds a WAV file into a filter graph. Load() opens the file in the filter's reader while the
 * filter is stopped and unconnected; the pin then takes its media type, buffer size and byte rate
 * from the reader's layout. While active, the pin's thread fills allocator buffers from the reader
 * and pushes them to a queue, whose callback times and delivers them. The end of the stream
 * follows once that queue has drained.
 */
#include "CWavFileSource.h"

#include "CSampleQueue.h"

#include <MediaText.h>

#include <cstring>

namespace {

// Buffers of about a third of a second at 44.1 kHz stereo: few enough
// deliveries that the per-sample cost vanishes, small enough for eight to
// sit in memory, which keeps reading, transforming and writing each a few
// buffers apart.
constexpr LONG SOURCE_BUFFER_BYTES = 65536;
constexpr LONG SOURCE_BUFFERS = 8;

} // namespace

// --- Output pin ---

CWavSourcePin::CWavSourcePin(CWavFileSource* pFilter, CCritSec* pLock, HRESULT* phr)
    : CStreamingPin("WAV source pin", pFilter, pLock, phr, u"Output")
    , m_pSource(pFilter)
{
}

HRESULT CWavSourcePin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (!m_pSource->IsLoaded() || iPosition != 0)
        return VFW_S_NO_MORE_ITEMS;
    FillWaveMediaType(m_pSource->Reader().Layout().format, pMediaType);
    return S_OK;
}

HRESULT CWavSourcePin::CheckMediaType(const CMediaType* pmt)
{
    if (!m_pSource->IsLoaded())
        return VFW_E_NOT_CONNECTED;
    CMediaType offered;
    FillWaveMediaType(m_pSource->Reader().Layout().format, &offered);
    // MatchesPartial() accepts fields that pmt leaves as GUID_NULL, so the second test is needed
    // to insist on a stated format type.
    return offered.MatchesPartial(pmt) && IsEqualGUID(pmt->formattype, FORMAT_WaveFormatEx) ? S_OK
                                                                                           : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CWavSourcePin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties)
{
    const LONG blockAlign = m_pSource->Reader().Layout().format.nBlockAlign;
    ALLOCATOR_PROPERTIES request = *pProperties;
    request.cBuffers = std::max(request.cBuffers, SOURCE_BUFFERS);
    // Downstream's wishes can raise the request but not lower it. The default is cut to whole
    // blocks: 6-byte blocks turn 65536 into 65532.
    request.cbBuffer = std::max(request.cbBuffer, SOURCE_BUFFER_BYTES - SOURCE_BUFFER_BYTES % blockAlign);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAlloc->SetProperties(&request, &actual);
    if (FAILED(hr))
        return hr;
    // With a buffer smaller than one block Read() would return 0, which Stream() takes for the end
    // of the file.
    return actual.cbBuffer >= blockAlign ? S_OK : E_FAIL;
}

HRESULT CWavSourcePin::Active()
{
    // The base class commits the allocator, which must happen before the thread starts, or its
    // first GetDeliveryBuffer() would fail and end the stream.
    const HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    // The streaming thread uses the same reader, so an old thread must be gone before the position
    // is rewound.
    StopStreaming();
    m_pSource->Reader().Rewind();
    StartStreaming();
    return S_OK;
}

void CWavSourcePin::Stream()
{
    // Delivery runs on a thread of its own, so that reading the next
    // buffers overlaps with what downstream does with the last ones.
    const DWORD bytesPerSecond = m_pSource->Reader().Layout().format.nAvgBytesPerSec;
    // Declared before the queue so that it outlives it: the callback holds a reference to this
    // total.
    REFERENCE_TIME bytesSent = 0;
    CSampleQueue deliveries;
    deliveries.Start([this, bytesPerSecond, &bytesSent](IMediaSample* sample) {
        return DeliverTimed(sample, sample->GetActualDataLength(), bytesPerSecond, &bytesSent);
    });
    while (!StopRequested()) {
        IMediaSample* sample = nullptr;
        if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0)))
            break; // decommitted: the filter is stopping
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        const long read = m_pSource->Reader().Read(buffer, static_cast<size_t>(sample->GetSize()));
        if (read > 0) {
            // The callback reads this length back to time the sample, so it must be set before the
            // push.
            sample->SetActualDataLength(read);
            const HRESULT queued = deliveries.Push(sample);
            sample->Release();
            if (queued != S_OK)
                break; // downstream wants no more, or failed (reported)
            continue;
        }
        sample->Release();
        if (read < 0) {
            // A read error ends the stream with an abort event instead of an end of stream, so
            // downstream does not take the part read for the whole.
            m_pSource->NotifyEvent(EC_ERRORABORT, STG_E_READFAULT, 0);
        } else if (deliveries.Drain() == S_OK) {
            DeliverEndOfStream();
        }
        break;
    }
    (void)deliveries.Stop();
}

// --- Filter ---

CUnknown* CWavFileSource::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    return new CWavFileSource(pUnk, phr);
}

CWavFileSource::CWavFileSource(LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseFilter("WAV file source", pUnk, &m_csFilter, CLSID_WavFileSource)
    , m_pPin(new CWavSourcePin(this, &m_csFilter, phr))
{
}

CWavFileSource::~CWavFileSource()
{
    delete m_pPin;
}

STDMETHODIMP CWavFileSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IFileSourceFilter))
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    if (IsEqualGUID(riid, IID_IAMFilterMiscFlags))
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CWavFileSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE*)
{
    if (!pszFileName)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    // The connection's type and buffer size come from the loaded file, and the streaming thread
    // reads it without this lock, so the file may not change in either state.
    if (m_pPin->IsConnected() || !IsStopped())
        return VFW_E_WRONG_STATE;
    const std::string path = platform::media::NarrowText(pszFileName);
    std::string error;
    const CWavFileReader::EOpenResult result = m_reader.Open(path, &error);
    if (result != CWavFileReader::EOpenResult::Opened) {
        // The reader may still hold the earlier file, but clearing the flag makes the pin offer no
        // type and GetCurFile() fail.
        m_bLoaded = false;
        return result == CWavFileReader::EOpenResult::Unreadable ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
                                                                 : VFW_E_INVALID_FILE_FORMAT;
    }
    m_fileName = pszFileName;
    m_bLoaded = true;
    return S_OK;
}

STDMETHODIMP CWavFileSource::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *ppszFileName = nullptr;
    if (!m_bLoaded)
        return E_FAIL;
    *ppszFileName = platform::media::TaskMemText(m_fileName);
    if (!*ppszFileName)
        return E_OUTOFMEMORY;
    if (pmt) {
        CMediaType type;
        FillWaveMediaType(m_reader.Layout().format, &type);
        // CopyMediaType() allocates a format block for the caller, who must free it; the local
        // type frees its own.
        CopyMediaType(pmt, &type);
    }
    return S_OK;
}
