/*
 * Plays PCM samples from one input pin through a FIFO stream on the card. Active opens the stream,
 * Run starts it, and Receive scales each sample by the filter's volume and balance before WriteAll
 * feeds it in as room appears. EndOfStream waits for the card's queue to empty before it reports
 * completion. Inactive sets m_bStopping to break these waits, then takes the receive lock they run
 * under and closes the stream.
 */
#include "CWaveRenderFilter.h"

#include <platform/clock.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t WAIT_MICROSECONDS = 5000;      // platform time between looks at a full FIFO
constexpr uint64_t STOP_POLL_MICROSECONDS = 20000; // real time, so a stop is seen without the clock moving

// Amplitude, not power: 2000 hundredths are 20 dB, a factor of ten. So -2000 gives 0.1 and -600
// about 0.501.
float HundredthsDbGain(LONG hundredthsDb) { return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0)); }

} // namespace

// --- Pin ---

CWaveRenderPin::CWaveRenderPin(CWaveRenderFilter* pFilter, CCritSec* pLock, HRESULT* phr)
    : CBaseInputPin("wave render pin", pFilter, pLock, phr, u"Audio Input pin"), m_pRender(pFilter)
{
}

HRESULT CWaveRenderPin::CheckMediaType(const CMediaType* pmt)
{
    if (!pmt || !IsEqualGUID(pmt->majortype, MEDIATYPE_Audio) || !IsEqualGUID(pmt->formattype, FORMAT_WaveFormatEx) ||
        pmt->cbFormat < 16 || !pmt->pbFormat)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX format = WaveFormatOf(*pmt);
    // Up to six channels and 192 kHz. The block size must match the channels, because Receive
    // divides by it and steps through the data as 16-bit values.
    const bool ok = format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16 && format.nChannels >= 1 &&
                    format.nChannels <= 6 && format.nSamplesPerSec >= 8000 && format.nSamplesPerSec <= 192000 &&
                    format.nBlockAlign == format.nChannels * 2;
    return ok ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CWaveRenderPin::Active()
{
    platform::media::CWaveConnection* connection = m_pRender->Connection();
    if (!connection)
        return VFW_E_NO_AUDIO_HARDWARE;
    const WAVEFORMATEX format = WaveFormatOf(CurrentMediaType());
    const tagWAVE_OPEN_REQUEST open{0, WAVE_STREAM_PLAYBACK_FIFO, format.nChannels, format.nSamplesPerSec, 0, 0};
    if (connection->OpenStream(open, &m_dwStream) != ERROR_SUCCESS) {
        m_dwStream = 0;
        return VFW_E_NO_AUDIO_HARDWARE;
    }
    // Cleared before the base class activates the pin, since Receive and EndOfStream would
    // otherwise still act on the previous stop.
    m_bStopping = false;
    return CBaseInputPin::Active();
}

HRESULT CWaveRenderPin::Run(REFERENCE_TIME)
{
    if (m_dwStream && m_pRender->Connection()->StreamCall(IOCTL_WAVE_PLAY, m_dwStream) != ERROR_SUCCESS)
        return VFW_E_NO_AUDIO_HARDWARE;
    return S_OK;
}

HRESULT CWaveRenderPin::Inactive()
{
    // Set before any lock is taken: a Receive waiting for room holds m_csReceive, and only this
    // flag makes it let go.
    m_bStopping = true;
    const HRESULT hr = CBaseInputPin::Inactive();
    // Receive may be waiting for room: it sees the stop, then the stream goes.
    CAutoLock lock(&m_csReceive);
    if (m_dwStream) {
        m_pRender->Connection()->StreamCall(IOCTL_WAVE_CLOSE_STREAM, m_dwStream);
        m_dwStream = 0;
    }
    return hr;
}

// False means either a failed write or a stop before all was written; the caller tells them apart
// by m_bStopping.
bool CWaveRenderPin::WriteAll(const BYTE* data, DWORD size)
{
    platform::media::CWaveConnection* connection = m_pRender->Connection();
    // Each round sends what is left. If 3000 of 8000 bytes fit, the next try begins at byte 3000
    // with 5000 to go.
    while (size > 0 && !m_bStopping) {
        DWORD taken = 0;
        if (connection->Write(m_dwStream, 0, data, size, &taken) != ERROR_SUCCESS)
            return false;
        data += taken;
        size -= taken;
        if (size > 0)
            platform::clock::WaitUntil(platform::clock::NowMicroseconds() + WAIT_MICROSECONDS, STOP_POLL_MICROSECONDS);
    }
    return size == 0;
}

STDMETHODIMP CWaveRenderPin::Receive(IMediaSample* pSample)
{
    // Held through the whole write, so Inactive cannot close the stream in the middle of it.
    CAutoLock lock(&m_csReceive);
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
        return hr;
    if (!m_dwStream || m_bStopping)
        return VFW_E_WRONG_STATE;
    BYTE* data = nullptr;
    pSample->GetPointer(&data);
    const WAVEFORMATEX format = WaveFormatOf(CurrentMediaType());
    // A negative length counts as 0 and a trailing part of a frame is dropped: 1023 bytes of
    // 16-bit stereo become 1020.
    const DWORD size = static_cast<DWORD>(std::max<LONG>(pSample->GetActualDataLength(), 0)) / format.nBlockAlign *
                       format.nBlockAlign;
    float left = 1.0f, right = 1.0f;
    m_pRender->Gains(&left, &right);
    if (left != 1.0f || right != 1.0f) {
        // Even channels take the left gain, odd ones the right.
        m_aScaled.resize(size / 2);
        // Scaling works on a copy, because the sample's buffer belongs to the allocator and others
        // may still read it. At full gain the sample's own buffer is written without copying.
        std::memcpy(m_aScaled.data(), data, size);
        for (size_t i = 0; i < m_aScaled.size(); ++i) {
            const float gain = (i % format.nChannels) % 2 == 0 ? left : right;
            // Gains never exceed 1, so the rounded product always fits 16 bits; at a gain of 0.5,
            // 10001 becomes 5001.
            m_aScaled[i] = static_cast<int16_t>(std::lround(m_aScaled[i] * gain));
        }
        data = reinterpret_cast<BYTE*>(m_aScaled.data());
    }
    if (!WriteAll(data, size) && !m_bStopping) {
        m_pRender->NotifyEvent(EC_ERRORABORT, VFW_E_NO_AUDIO_HARDWARE, 0);
        return VFW_E_NO_AUDIO_HARDWARE;
    }
    return S_OK;
}

STDMETHODIMP CWaveRenderPin::EndOfStream()
{
    {
        CAutoLock lock(&m_csReceive);
        // Complete when the card has played what is queued.
        while (m_dwStream && !m_bStopping) {
            tagWAVE_STREAM_STATE state{};
            // A failing state request ends the wait like an empty queue does.
            if (m_pRender->Connection()->State(m_dwStream, &state) != ERROR_SUCCESS || state.cbQueued == 0)
                break;
            platform::clock::WaitUntil(platform::clock::NowMicroseconds() + WAIT_MICROSECONDS, STOP_POLL_MICROSECONDS);
        }
    }
    // The lock is released by now, so the event is sent without holding up Receive or Inactive.
    // After a stop no completion is reported.
    if (!m_bStopping)
        m_pRender->NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

// --- Filter ---

CWaveRenderFilter* CWaveRenderFilter::Create(std::shared_ptr<platform::media::CWaveConnection> connection,
                                             REFCLSID clsid)
{
    return new CWaveRenderFilter(std::move(connection), clsid);
}

CWaveRenderFilter::CWaveRenderFilter(std::shared_ptr<platform::media::CWaveConnection> connection, REFCLSID clsid)
    : CBaseFilter("wave render filter", nullptr, &m_csFilter, clsid), m_pConnection(std::move(connection))
{
    HRESULT hr = S_OK;
    m_pPin = new CWaveRenderPin(this, &m_csFilter, &hr);
}

CWaveRenderFilter::~CWaveRenderFilter()
{
    // An active pin closes its stream here, while the pin and the connection it needs still exist.
    Stop();
    delete m_pPin;
}

STDMETHODIMP CWaveRenderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IBasicAudio))
        return GetInterface(static_cast<IBasicAudio*>(this), ppv);
    if (IsEqualGUID(riid, IID_IAMFilterMiscFlags))
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CWaveRenderFilter::put_Volume(LONG lVolume)
{
    if (lVolume < -10000 || lVolume > 0)
        return E_INVALIDARG;
    // Takes effect with the next sample, because Receive asks for the gains each time.
    m_lVolume = lVolume;
    return S_OK;
}

STDMETHODIMP CWaveRenderFilter::get_Volume(LONG* plVolume)
{
    if (!plVolume)
        return E_POINTER;
    *plVolume = m_lVolume;
    return S_OK;
}

STDMETHODIMP CWaveRenderFilter::put_Balance(LONG lBalance)
{
    if (lBalance < -10000 || lBalance > 10000)
        return E_INVALIDARG;
    m_lBalance = lBalance;
    return S_OK;
}

STDMETHODIMP CWaveRenderFilter::get_Balance(LONG* plBalance)
{
    if (!plBalance)
        return E_POINTER;
    *plBalance = m_lBalance;
    return S_OK;
}

// A positive balance lowers the left side, a negative one the right. Volume -2000 with balance
// 2000 gives 0.1 * 0.1 = 0.01 on the left and 0.1 on the right.
void CWaveRenderFilter::Gains(float* pfLeft, float* pfRight) const
{
    // Each value is read once, so the comparisons and the gain computed from them use the same
    // number even if a setter runs meanwhile.
    const LONG volume = m_lVolume;
    const LONG balance = m_lBalance;
    // -10000 is silence, not merely -100 dB; balance attenuates the other side.
    const float master = volume <= -10000 ? 0.0f : HundredthsDbGain(volume);
    *pfLeft = balance > 0 ? (balance >= 10000 ? 0.0f : master * HundredthsDbGain(-balance)) : master;
    *pfRight = balance < 0 ? (balance <= -10000 ? 0.0f : master * HundredthsDbGain(balance)) : master;
}
