/*
 * Carries posted messages, quit requests and synchronous sends between threads, with one queue per
 * thread that is made on first use and closed at thread exit. A sender puts a shared record in the
 * target's queue and sleeps on its own queue; the target runs the record, stores the answer under
 * the target's lock and then wakes the sender. While it waits, the sender keeps serving sends
 * addressed to itself. Window procedures and wakes run with no queue lock held, so nothing here
 * takes a second queue's lock while holding one.
 */
#include "messages/CMessageQueue.h"

#include "window/CWindowManager.h"

#include <platform/clock.h>

#include <chrono>
#include <unordered_map>
#include <vector>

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

// Senders whose wait has a deadline on the virtual clock: only a move of
// that clock can end their wait, so the clock wakes them, and no one else.
struct DeadlineWaiters {
    std::mutex mutex;
    std::vector<std::weak_ptr<CMessageQueue>> queues;
};

DeadlineWaiters& Waiters()
{
    static DeadlineWaiters* waiters = new DeadlineWaiters;   // outlives thread-exit cleanups
    return *waiters;
}

void WakeDeadlineWaiters()
{
    // Strong references are collected first and Wake runs after the list lock is released, so that
    // lock is never held while a queue's lock is taken.
    std::vector<std::shared_ptr<CMessageQueue>> waiting;
    {
        std::lock_guard lock(Waiters().mutex);
        for (const std::weak_ptr<CMessageQueue>& queue : Waiters().queues)
            if (std::shared_ptr<CMessageQueue> alive = queue.lock())
                waiting.push_back(std::move(alive));
    }
    for (const std::shared_ptr<CMessageQueue>& queue : waiting)
        queue->Wake();
}

// Listed while a sender waits with a deadline.
class CDeadlineWait {
public:
    explicit CDeadlineWait(const std::shared_ptr<CMessageQueue>& queue) : m_wpQueue(queue)
    {
        // The static initialiser registers the clock listener once per process, however many waits
        // are created.
        static const bool s_bListening = [] {
            platform::clock::AddChangeListener(WakeDeadlineWaiters);
            return true;
        }();
        (void)s_bListening;
        std::lock_guard lock(Waiters().mutex);
        Waiters().queues.push_back(m_wpQueue);
    }
    ~CDeadlineWait()
    {
        std::lock_guard lock(Waiters().mutex);
        std::vector<std::weak_ptr<CMessageQueue>>& queues = Waiters().queues;
        for (auto it = queues.begin(); it != queues.end(); ++it) {
            // Comparing ownership finds the entry even if the queue has expired. Only one entry
            // goes, because nested timed sends on one thread list the same queue once per wait.
            if (!it->owner_before(m_wpQueue) && !m_wpQueue.owner_before(*it)) {
                queues.erase(it);
                return;
            }
        }
    }
    CDeadlineWait(const CDeadlineWait&) = delete;
    CDeadlineWait& operator=(const CDeadlineWait&) = delete;

private:
    std::weak_ptr<CMessageQueue> m_wpQueue;
};

// Drops a thread's queue when the thread ends.
struct QueueOwner {
    DWORD threadId = 0;
    std::weak_ptr<CMessageQueue> queue;
    ~QueueOwner()
    {
        if (!threadId)
            return;
        {
            // Unlisting comes first, so ForThread hands out no new references. A sender already
            // blocked on this queue holds its own reference, so the lock() below succeeds and
            // Close answers it.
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
    // Declared before `queue`, so at thread exit it is destroyed after it, when the thread's own
    // strong reference is already dropped.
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
    // `accept` runs with m_mutex held, so it must not call back into this queue. Rejected messages
    // keep their place and order.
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
    // The request is a flag, not a queued entry: two PostQuit calls before a read give one WM_QUIT
    // with the later exit code.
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

// Counts waiting sends and a pending quit too, not just posted messages.
bool CMessageQueue::HasPosted() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || !m_sent.empty() || m_bQuitPending;
}

bool CMessageQueue::RunCrossThreadSends(const std::function<LRESULT(const MSG&)>& run)
{
    bool ranAny = false;
    for (;;) {
        // Each send is taken under the lock but run without it, since its procedure may post here
        // or start a nested loop that takes the remaining sends. The shared pointer keeps the
        // record alive even if the sender has timed out.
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
        Answer(*send, result);   // unless ReplyMessage answered already
    }
}

// The first answer wins: after ReplyToCurrentSend(5), the procedure's later return value is
// dropped here. It must be called on the target's queue, whose lock guards the record.
bool CMessageQueue::Answer(CCrossThreadSend& send, LRESULT result)
{
    {
        std::lock_guard lock(m_mutex);
        if (send.m_bDone)
            return false;
        send.m_lResult = result;
        send.m_bDone = true;
    }
    if (std::shared_ptr<CMessageQueue> sender = send.m_wpSender.lock())
        sender->Wake();
    return true;
}

void CMessageQueue::Close()
{
    std::deque<std::shared_ptr<CCrossThreadSend>> unanswered;
    {
        std::lock_guard lock(m_mutex);
        // Set under the same lock as the swap, so a concurrent SendAndWait either has its record
        // in `unanswered` or sees the flag and returns 0; none is left waiting.
        m_bClosed = true;
        unanswered.swap(m_sent);
    }
    for (const std::shared_ptr<CCrossThreadSend>& send : unanswered)
        Answer(*send, 0);
}

bool CMessageQueue::InCrossThreadSend()
{
    return t_running != nullptr;
}

bool CMessageQueue::ReplyToCurrentSend(LRESULT result)
{
    if (!t_running)
        return false;
    return t_running->m_pQueue->Answer(*t_running->m_pSend, result);
}

std::optional<LRESULT> CMessageQueue::SendAndWait(const MSG& msg, CMessageQueue& senderQueue,
                                                  const std::function<LRESULT(const MSG&)>& run,
                                                  std::optional<uint64_t> deadlineMicroseconds)
{
    auto send = std::make_shared<CCrossThreadSend>();
    send->m_msg = msg;
    send->m_wpSender = senderQueue.weak_from_this();
    {
        std::lock_guard lock(m_mutex);
        if (m_bClosed)
            return 0;
        m_sent.push_back(send);
    }
    m_changed.notify_all();
    std::optional<CDeadlineWait> listed;
    if (deadlineMicroseconds)
        listed.emplace(senderQueue.shared_from_this());
    for (;;) {
        // Read before the answer is looked at: an answer given after the
        // look changes it, so the sleep below cannot miss it.
        const uint64_t wakeCount = senderQueue.WakeCount();
        {
            std::lock_guard lock(m_mutex);
            if (send->m_bDone)
                return send->m_lResult;
        }
        std::optional<uint64_t> realTimeout;
        // The answer is checked first, so one that has arrived is returned even past the deadline.
        // With a deadline of 1,500,000 and a real clock at 1,200,000, the sleep is at most 300,000
        // microseconds.
        if (deadlineMicroseconds) {
            const uint64_t now = platform::clock::NowMicroseconds();
            if (now >= *deadlineMicroseconds)
                return std::nullopt;
            // On the virtual clock only its move (which wakes this queue)
            // brings the deadline nearer.
            if (!platform::clock::IsVirtual())
                realTimeout = *deadlineMicroseconds - now;
        }
        // Running a send takes time, and our own answer may arrive meanwhile, so everything is
        // checked again before sleeping.
        if (senderQueue.RunCrossThreadSends(run))
            continue;
        senderQueue.WaitForAnswer(wakeCount, realTimeout);
    }
}

uint64_t CMessageQueue::WakeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_nWakeCount;
}

void CMessageQueue::WaitForAnswer(uint64_t wakeCount, std::optional<uint64_t> realMicroseconds)
{
    std::unique_lock lock(m_mutex);
    // A post to this queue notifies too but fails this test, so posted messages do not end a
    // sender's wait.
    const auto woken = [&] { return !m_sent.empty() || m_nWakeCount != wakeCount; };
    if (realMicroseconds)
        m_changed.wait_for(lock, std::chrono::microseconds(*realMicroseconds), woken);
    else
        m_changed.wait(lock, woken);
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
        // Answers, timer changes and clock moves leave nothing in the queue, so this count is what
        // waiters compare to notice them.
        ++m_nWakeCount;
    }
    m_changed.notify_all();
}

} // namespace platform::user
