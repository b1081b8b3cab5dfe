/*
 * Runs a derived pin's Stream() on a thread and turns a running byte count into sample times.
 * StopStreaming() may be called repeatedly, as it joins only a joinable thread; StartStreaming()
 * and the destructor rely on that.
 */
#include "CStreamingPin.h"

namespace {

constexpr REFERENCE_TIME UNITS_PER_SECOND = 10'000'000;

} // namespace

CStreamingPin::CStreamingPin(const char* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                             LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pFilter, pLock, phr, pName)
{
}

CStreamingPin::~CStreamingPin() { StopStreaming(); }

void CStreamingPin::StartStreaming()
{
    StopStreaming();
    // Cleared after the old thread is joined, or that thread could miss its stop request.
    m_bStopRequested = false;
    m_thread = std::thread([this] { Stream(); });
}

void CStreamingPin::StopStreaming()
{
    m_bStopRequested = true;
    if (m_thread.joinable())
        m_thread.join();
}

HRESULT CStreamingPin::Inactive()
{
    m_bStopRequested = true;
    const HRESULT hr = CBaseOutputPin::Inactive();
    StopStreaming();
    return hr;
}

HRESULT CStreamingPin::DeliverTimed(IMediaSample* sample, LONG bytes, DWORD bytesPerSecond, REFERENCE_TIME* pBytesSent)
{
    sample->SetActualDataLength(bytes);
    // With 65536 bytes sent at 176400 bytes per second, the start is 3715192 units. Working from
    // the total keeps rounding from adding up.
    REFERENCE_TIME start = *pBytesSent * UNITS_PER_SECOND / bytesPerSecond;
    *pBytesSent += bytes;
    REFERENCE_TIME stop = *pBytesSent * UNITS_PER_SECOND / bytesPerSecond;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    const HRESULT hr = Deliver(sample);
    // A failure while running is an error the application must hear about.
    if (FAILED(hr) && !m_bStopRequested)
        static_cast<CBaseFilter*>(Filter())->NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}
