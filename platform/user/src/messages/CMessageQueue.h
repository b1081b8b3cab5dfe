// The message queue of one GUI thread: posted messages, messages sent from
// other threads that wait for their answer, and the quit request. Input,
// paint and timer messages are made when the queue is read (see
// CMessagePump), as the platform does.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::user {

class CMessageQueue;

// A SendMessageA from another thread, waiting in the target's queue. The
// answer is guarded by the target queue's lock; giving it wakes the
// sender's queue, and only that one.
struct CCrossThreadSend {
    MSG m_msg{};
    LRESULT m_lResult = 0;
    bool m_bDone = false;
    std::weak_ptr<CMessageQueue> m_wpSender;
};

class CMessageQueue : public std::enable_shared_from_this<CMessageQueue> {
public:
    explicit CMessageQueue(DWORD threadId) : m_dwThreadId(threadId) {}
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // The queue of the calling thread (made on first use) or of another
    // thread (nullptr when that thread never used the window system).
    static std::shared_ptr<CMessageQueue> ForCurrentThread();
    static std::shared_ptr<CMessageQueue> ForThread(DWORD threadId);

    DWORD ThreadId() const { return m_dwThreadId; }

    void Post(const MSG& msg);
    void PostQuit(int exitCode);
    // Takes the first posted message that passes the filter.
    bool TakePosted(MSG& out, const std::function<bool(const MSG&)>& accept, bool remove);
    // The quit request, once, after the posted messages are gone.
    bool TakeQuit(MSG& out, bool remove);
    bool HasPosted() const;

    // Runs the messages other threads sent to this one; `run` calls the
    // window procedure. Returns true when it ran any.
    bool RunCrossThreadSends(const std::function<LRESULT(const MSG&)>& run);
    // Called on the sending thread: queues the send here, then sleeps until
    // the answer comes, running sends addressed to `senderQueue` meanwhile
    // (so two threads that send to each other cannot deadlock). With a
    // deadline (platform clock) it gives up when that passes and answers
    // nothing; the message still runs later. Nothing polls: the answer, a
    // send to the sender, the deadline on the real clock or a move of the
    // virtual clock wakes it.
    std::optional<LRESULT> SendAndWait(const MSG& msg, CMessageQueue& senderQueue,
                                       const std::function<LRESULT(const MSG&)>& run,
                                       std::optional<uint64_t> deadlineMicroseconds = std::nullopt);
    // Inside a message sent from another thread (InSendMessage), and the
    // early answer to it (ReplyMessage): false when there is none to give.
    static bool InCrossThreadSend();
    static bool ReplyToCurrentSend(LRESULT result);

    // The thread has ended: sends still waiting here, and any that come
    // later, are answered with 0 instead of waiting for good.
    void Close();

    // Sleeps until something is posted or sent, Wake is called, or the real
    // time limit (none: no limit) passes.
    void WaitForWork(std::optional<uint64_t> realMicroseconds);
    void Wake();
    // How many times Wake was called.
    uint64_t WakeCount() const;

    // Where and when the last message read from this queue happened.
    POINT m_ptLastMessage{};
    DWORD m_dwLastMessageTime = 0;
    int m_nSendDepth = 0;            // nested SendMessageA calls on this thread

private:
    // Records the answer unless one was given (false then); wakes the
    // sender after.
    bool Answer(CCrossThreadSend& send, LRESULT result);
    // The sender's sleep: until a send to this queue arrives, Wake is
    // called after `wakeCount` was read, or the real timeout passes.
    void WaitForAnswer(uint64_t wakeCount, std::optional<uint64_t> realMicroseconds);

    const DWORD m_dwThreadId;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<CCrossThreadSend>> m_sent;
    bool m_bClosed = false;
    bool m_bQuitPending = false;
    int m_nExitCode = 0;
    uint64_t m_nWakeCount = 0;
};

} // namespace platform::user
