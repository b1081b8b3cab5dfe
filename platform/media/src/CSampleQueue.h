// A thread that hands samples, in the order they were queued, to one
// function: the WAV file writer writes on it while upstream goes on, and
// the WAV file source delivers on it while its own thread reads ahead.
// Each queued sample holds a reference until the function has had it; the
// buffer count of the allocator the samples come from bounds the queue.
//
// The first result other than S_OK ends the work: later samples are
// released unused, and Push and Drain answer that result from then on.
#pragma once

#include <strmif.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CSampleQueue {
public:
    // Takes one sample; called on the queue's thread.
    typedef std::function<HRESULT(IMediaSample* pSample)> CONSUME_FUNCTION;

    CSampleQueue() = default;
    ~CSampleQueue();
    CSampleQueue(const CSampleQueue&) = delete;
    CSampleQueue& operator=(const CSampleQueue&) = delete;

    // Starts the thread with a clean slate.
    void Start(CONSUME_FUNCTION consume);
    // Queues a sample (taking a reference), or answers the result that
    // ended the work.
    [[nodiscard]] HRESULT Push(IMediaSample* pSample);
    // Waits until every queued sample has been taken; answers S_OK or the
    // result that ended the work.
    [[nodiscard]] HRESULT Drain();
    // Drains, then ends the thread; Start may follow. Answers as Drain.
    HRESULT Stop();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvIdle;
    std::deque<IMediaSample*> m_samples;
    bool m_bBusy = false; // the thread holds a sample it took off the queue
    bool m_bStopping = false;
    HRESULT m_hrEnd = S_OK;
    CONSUME_FUNCTION m_fnConsume;
    std::thread m_thread;
};
