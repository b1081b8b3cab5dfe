// The WAV file writer's own thread: the samples its pin receives wait here,
// each holding a reference, until the thread has written them, so that the
// upstream thread goes back to reading and transforming while the file is
// written. The upstream allocator's buffer count bounds the queue.
//
// The first failed write ends the writing: later samples are released
// unwritten and every call answers that failure from then on.
#pragma once

#include <strmif.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CWriterQueue {
public:
    // Writes one sample's data; called on the queue's thread.
    typedef std::function<HRESULT(const BYTE* data, size_t size)> WRITE_FUNCTION;
    // Told once, on the queue's thread, when a write fails.
    typedef std::function<void(HRESULT hr)> FAILURE_FUNCTION;

    CWriterQueue() = default;
    ~CWriterQueue();
    CWriterQueue(const CWriterQueue&) = delete;
    CWriterQueue& operator=(const CWriterQueue&) = delete;

    // Starts the thread with a clean slate.
    void Start(WRITE_FUNCTION write, FAILURE_FUNCTION failed);
    // Queues a sample (taking a reference), or answers the failure that
    // ended the writing.
    [[nodiscard]] HRESULT Push(IMediaSample* pSample);
    // Waits until every queued sample is written; answers S_OK or the
    // failure that ended the writing.
    [[nodiscard]] HRESULT Drain();
    // Drains, then ends the thread; Start may follow. Answers as Drain.
    HRESULT Stop();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvIdle;
    std::deque<IMediaSample*> m_samples;
    bool m_bWriting = false; // the thread holds a sample it took off the queue
    bool m_bStopping = false;
    HRESULT m_hrFailure = S_OK;
    WRITE_FUNCTION m_fnWrite;
    FAILURE_FUNCTION m_fnFailed;
    std::thread m_thread;
};
