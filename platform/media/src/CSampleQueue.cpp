/*
 * Callers queue samples under one mutex and a worker thread takes them off in Run. m_cvWork wakes
 * the worker for a sample or for stopping; m_cvIdle wakes Drain once the queue is empty and no
 * sample is in hand.
 */
#include "CSampleQueue.h"

CSampleQueue::~CSampleQueue()
{
    Stop();
}

void CSampleQueue::Start(CONSUME_FUNCTION consume)
{
    // Ends any earlier thread first, as assigning to a joinable std::thread terminates the
    // program.
    Stop();
    std::lock_guard lock(m_mutex);
    m_fnConsume = std::move(consume);
    m_hrEnd = S_OK;
    m_bStopping = false;
    m_thread = std::thread([this] { Run(); });
}

HRESULT CSampleQueue::Push(IMediaSample* pSample)
{
    std::lock_guard lock(m_mutex);
    if (m_hrEnd != S_OK)
        return m_hrEnd;
    if (!m_thread.joinable())
        return E_UNEXPECTED;
    pSample->AddRef();
    m_samples.push_back(pSample);
    m_cvWork.notify_one();
    return S_OK;
}

HRESULT CSampleQueue::Drain()
{
    std::unique_lock lock(m_mutex);
    // The consume function must not call Drain or Stop: m_bBusy stays true while it runs, so this
    // wait would never end.
    m_cvIdle.wait(lock, [this] { return m_samples.empty() && !m_bBusy; });
    return m_hrEnd;
}

HRESULT CSampleQueue::Stop()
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

void CSampleQueue::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cvWork.wait(lock, [this] { return !m_samples.empty() || m_bStopping; });
        if (m_samples.empty())
            return; // stopping, with everything taken
        IMediaSample* sample = m_samples.front();
        m_samples.pop_front();
        m_bBusy = true;
        // After a failure samples are still taken and released, so Drain can finish.
        const bool bConsume = m_hrEnd == S_OK;
        lock.unlock();

        // Called outside the lock: the function may call into the graph,
        // whose thread may be waiting in Drain.
        const HRESULT hr = bConsume ? m_fnConsume(sample) : S_OK;
        sample->Release();

        lock.lock();
        if (hr != S_OK && m_hrEnd == S_OK)
            m_hrEnd = hr;
        m_bBusy = false;
        if (m_samples.empty())
            m_cvIdle.notify_all();
    }
}
