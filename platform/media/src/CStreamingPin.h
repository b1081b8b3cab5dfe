// An output pin that delivers from a streaming thread of its own (the file
// source, the wave capture filter): the thread's start and stop around the
// pin's activity, and the delivery of one filled sample with its times.
#pragma once

#include <streams.h>

#include <atomic>
#include <thread>

class CStreamingPin : public CBaseOutputPin {
public:
    CStreamingPin(const char* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName);
    ~CStreamingPin() override;

    // Stops the thread: first the request, then the allocator is decommitted
    // (which wakes a thread waiting for a free buffer), then the join.
    HRESULT Inactive() override;

protected:
    // The thread's work; it returns when StopRequested() or the stream ends.
    virtual void Stream() = 0;
    void StartStreaming();
    void StopStreaming();
    bool StopRequested() const { return m_bStopRequested; }

    // Delivers `bytes` of the sample, timed after the `*pBytesSent` before
    // it at `bytesPerSecond`. A failure while not stopping is reported to
    // the graph as EC_ERRORABORT. Returns the delivery's result (S_FALSE:
    // downstream wants no more).
    HRESULT DeliverTimed(IMediaSample* sample, LONG bytes, DWORD bytesPerSecond, REFERENCE_TIME* pBytesSent);

private:
    std::thread m_thread;
    std::atomic<bool> m_bStopRequested{false};
};
