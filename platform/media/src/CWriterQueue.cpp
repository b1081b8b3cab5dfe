/*
 * Passes samples to one worker thread that writes them in the order they were pushed. The mutex
 * guards the deque, the flags and the failure code; m_cvWork wakes the worker and m_cvIdle the
 * callers of Drain(). Start() ends any earlier run first, which lets it replace the callbacks
 * without a worker using them.
 */
#include "CWriterQueue.h"

CWriterQueue::~CWriterQueue()
{
    Stop();
}

void CWriterQueue::Start(WRITE_FUNCTION write, FAILURE_FUNCTION failed)
{
    Stop();
    std::lock_guard lock(m_mutex);
    m_fnWrite = std::move(write);
    m_fnFailed = std::move(failed);
    m_hrFailure = S_OK;
    m_bStopping = false;
    m_thread = std::thread([this] { Run(); });
}

HRESULT CWriterQueue::Push(IMediaSample* pSample)
{
    std::lock_guard lock(m_mutex);
    if (FAILED(m_hrFailure))
        return m_hrFailure;
    if (!m_thread.joinable())
        return E_UNEXPECTED;
    // Keeps the buffer from going back to its allocator until the worker releases it.
    pSample->AddRef();
    m_samples.push_back(pSample);
    m_cvWork.notify_one();
    return S_OK;
}

HRESULT CWriterQueue::Drain()
{
    std::unique_lock lock(m_mutex);
    // An empty deque is not enough, since the last sample may be off it and still being written.
    m_cvIdle.wait(lock, [this] { return m_samples.empty() && !m_bWriting; });
    return m_hrFailure;
}

HRESULT CWriterQueue::Stop()
{
    const HRESULT hr = Drain();
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_cvWork.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
    return hr;
}

void CWriterQueue::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return !m_samples.empty() || m_bStopping; });
        if (m_samples.empty())
            return; // stopping, with everything written
        IMediaSample* sample = m_samples.front();
        m_samples.pop_front();
        m_bWriting = true;
        // After a failure the remaining samples are still taken and released, so Drain() can
        // finish.
        const bool write = SUCCEEDED(m_hrFailure);
        lock.unlock();

        HRESULT hr = S_OK;
        if (write) {
            BYTE* data = nullptr;
            sample->GetPointer(&data);
            hr = m_fnWrite(data, static_cast<size_t>(sample->GetActualDataLength()));
        }
        sample->Release();
        if (FAILED(hr)) {
            {
                std::lock_guard failed(m_mutex);
                m_hrFailure = hr;
            }
            // Told outside the lock: the listener may call into the graph,
            // whose thread may be waiting in Drain.
            m_fnFailed(hr);
        }

        lock.lock();
        m_bWriting = false;
        if (m_samples.empty())
            m_cvIdle.notify_all();
    }
}
