#include "messages/CMessageQueue.h"

#include "window/CWindowManager.h"

#include <platform/clock.h>

#include <chrono>
#include <unordered_map>

namespace platform::user {

namespace {

struct QueueRegistry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<CMessageQueue>> queues;
};

QueueRegistry& Registry()
{
    static QueueRegistry* registry = new QueueRegistry;   // outlives thread-exit cleanups
    return *registry;
}

void WakeEveryQueue()
{
    std::lock_guard registryLock(Registry().mutex);
    for (auto& [id, queue] : Registry().queues)
        queue->Wake();
}

// Drops a thread's queue when the thread ends.
struct QueueOwner {
    DWORD threadId = 0;
    std::weak_ptr<CMessageQueue> queue;
    ~QueueOwner()
    {
        if (!threadId)
            return;
        {
            std::lock_guard lock(Registry().mutex);
            Registry().queues.erase(threadId);
        }
        if (std::shared_ptr<CMessageQueue> ending = queue.lock())
            ending->Close();
    }
};

// The cross-thread send this thread is running now, innermost first.
struct CRunningSend {
    CMessageQueue* m_pQueue;
    CCrossThreadSend* m_pSend;
    CRunningSend* m_pOuter;
};
thread_local CRunningSend* t_running = nullptr;

} // namespace

std::shared_ptr<CMessageQueue> CMessageQueue::ForCurrentThread()
{
    thread_local QueueOwner owner;
    thread_local std::shared_ptr<CMessageQueue> queue;
    if (queue)
        return queue;
    const DWORD threadId = CurrentThreadId();
    queue = std::make_shared<CMessageQueue>(threadId);
    owner.threadId = threadId;
    owner.queue = queue;
    std::lock_guard lock(Registry().mutex);
    Registry().queues[threadId] = queue;
    return queue;
}

std::shared_ptr<CMessageQueue> CMessageQueue::ForThread(DWORD threadId)
{
    std::lock_guard lock(Registry().mutex);
    auto found = Registry().queues.find(threadId);
    return found == Registry().queues.end() ? nullptr : found->second;
}

void CMessageQueue::Post(const MSG& msg)
{
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(msg);
    }
    m_changed.notify_all();
}

void CMessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard lock(m_mutex);
        m_bQuitPending = true;
        m_nExitCode = exitCode;
    }
    m_changed.notify_all();
}

bool CMessageQueue::TakePosted(MSG& out, const std::function<bool(const MSG&)>& accept, bool remove)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!accept(*it))
            continue;
        out = *it;
        if (remove)
            m_posted.erase(it);
        return true;
    }
    return false;
}

bool CMessageQueue::TakeQuit(MSG& out, bool remove)
{
    std::lock_guard lock(m_mutex);
    if (!m_bQuitPending)
        return false;
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WPARAM>(m_nExitCode);
    if (remove)
        m_bQuitPending = false;
    return true;
}

bool CMessageQueue::HasPosted() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || !m_sent.empty() || m_bQuitPending;
}

bool CMessageQueue::RunCrossThreadSends(const std::function<LRESULT(const MSG&)>& run)
{
    bool ranAny = false;
    for (;;) {
        std::shared_ptr<CCrossThreadSend> send;
        {
            std::lock_guard lock(m_mutex);
            if (m_sent.empty())
                return ranAny;
            send = m_sent.front();
            m_sent.pop_front();
        }
        CRunningSend running{this, send.get(), t_running};
        t_running = &running;
        const LRESULT result = run(send->m_msg);
        t_running = running.m_pOuter;
        ranAny = true;
        {
            std::lock_guard lock(m_mutex);
            if (!send->m_bDone) {   // unless ReplyMessage answered already
                send->m_lResult = result;
                send->m_bDone = true;
            }
        }
        // The sender waits on its own queue's condition; wake every queue.
        WakeEveryQueue();
    }
}

void CMessageQueue::Close()
{
    {
        std::lock_guard lock(m_mutex);
        m_bClosed = true;
        for (const std::shared_ptr<CCrossThreadSend>& send : m_sent) {
            send->m_lResult = 0;
            send->m_bDone = true;
        }
        m_sent.clear();
    }
    WakeEveryQueue();
}

bool CMessageQueue::InCrossThreadSend()
{
    return t_running != nullptr;
}

bool CMessageQueue::ReplyToCurrentSend(LRESULT result)
{
    if (!t_running)
        return false;
    {
        std::lock_guard lock(t_running->m_pQueue->m_mutex);
        if (t_running->m_pSend->m_bDone)
            return false;
        t_running->m_pSend->m_lResult = result;
        t_running->m_pSend->m_bDone = true;
    }
    WakeEveryQueue();
    return true;
}

std::optional<LRESULT> CMessageQueue::SendAndWait(const MSG& msg, CMessageQueue& senderQueue,
                                                  const std::function<LRESULT(const MSG&)>& run,
                                                  std::optional<uint64_t> deadlineMicroseconds)
{
    auto send = std::make_shared<CCrossThreadSend>();
    send->m_msg = msg;
    {
        std::lock_guard lock(m_mutex);
        if (m_bClosed)
            return 0;
        m_sent.push_back(send);
    }
    m_changed.notify_all();
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (send->m_bDone)
                return send->m_lResult;
        }
        if (deadlineMicroseconds && platform::clock::NowMicroseconds() >= *deadlineMicroseconds)
            return std::nullopt;
        senderQueue.RunCrossThreadSends(run);
        senderQueue.WaitForWork(2000);
    }
}

void CMessageQueue::WaitForWork(std::optional<uint64_t> realMicroseconds)
{
    std::unique_lock lock(m_mutex);
    const uint64_t wakeCount = m_nWakeCount;
    auto hasWork = [&] {
        return !m_posted.empty() || !m_sent.empty() || m_bQuitPending || m_nWakeCount != wakeCount;
    };
    if (realMicroseconds)
        m_changed.wait_for(lock, std::chrono::microseconds(*realMicroseconds), hasWork);
    else
        m_changed.wait(lock, hasWork);
}

void CMessageQueue::Wake()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_nWakeCount;
    }
    m_changed.notify_all();
}

} // namespace platform::user
