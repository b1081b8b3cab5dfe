// The daemon transport: one Unix stream connection per open handle, one
// request in flight at a time. Every wait is bounded: a daemon that dies
// fails the request with ERROR_BROKEN_PIPE, one that stops answering with
// ERROR_SEM_TIMEOUT once a send or receive waits longer than the device
// timeout (VANTOR_DEVICE_TIMEOUT_MS, default 5000 ms of real time). A failed connection stays failed; a new
// open connects again and so finds a restarted daemon.
#include "CDeviceTransport.h"

#include <platform/device_protocol.h>
#include <platform/trace.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <vector>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::device {

namespace {

int DeviceTimeoutMs()
{
    const char* text = std::getenv("VANTOR_DEVICE_TIMEOUT_MS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value <= 600000 ? static_cast<int>(value) : 5000;
}

class CSocketTransport final : public CDeviceTransport {
public:
    CSocketTransport(int fd, int timeoutMs) : m_fd(fd)
    {
        const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    }
    ~CSocketTransport() override { Disconnect(); }

    // Sends the device name and takes the request rules of the answer; 0
    // when the daemon serves the name.
    DWORD Open(const char* deviceName)
    {
        const DWORD length = static_cast<DWORD>(std::strlen(deviceName));
        std::lock_guard lock(m_mutex);
        DWORD returned = 0;
        DEVICE_REQUEST_RULE rules[DEVICE_MAX_RULES];
        const DWORD status = Exchange(FRAME_OPEN, 0, deviceName, length, rules, sizeof rules, &returned);
        // A daemon that closes without a word has refused this peer.
        if (status != ERROR_SUCCESS)
            return status == ERROR_BROKEN_PIPE ? ERROR_ACCESS_DENIED : status;
        if (returned % sizeof(DEVICE_REQUEST_RULE) != 0 || !SetRules(rules, returned / sizeof(DEVICE_REQUEST_RULE))) {
            Disconnect();
            return ERROR_INVALID_DATA;
        }
        return ERROR_SUCCESS;
    }

    DWORD Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength, DWORD* pdwReturned) override
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0)
            return ERROR_BROKEN_PIPE;
        return Exchange(FRAME_CONTROL, code, in, inLength, out, outLength, pdwReturned);
    }

private:
    // One request out, one reply in: a single sendmsg for the frame and as
    // few recv calls as the reply needs. The socket's own send and receive
    // timeouts bound every call, so no poll round trip is needed.
    DWORD Exchange(DWORD kind, DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength,
                   DWORD* pdwReturned)
    {
        *pdwReturned = 0;
        tagDEVICE_FRAME_HEADER header{FRAME_MAGIC, kind, ++m_dwSequence, code, inLength, outLength};
        iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(in), inLength}};
        DWORD status = SendParts(parts, inLength > 0 ? 2 : 1);
        m_abReply.resize(sizeof(tagDEVICE_REPLY_HEADER) + outLength);
        size_t received = 0;
        size_t wanted = sizeof(tagDEVICE_REPLY_HEADER);
        tagDEVICE_REPLY_HEADER reply{};
        while (status == ERROR_SUCCESS && received < wanted) {
            status = ReceiveSome(m_abReply.data() + received, m_abReply.size() - received, &received);
            if (status != ERROR_SUCCESS || received < sizeof reply || wanted > sizeof reply)
                continue;
            std::memcpy(&reply, m_abReply.data(), sizeof reply);
            if (reply.dwMagic != REPLY_MAGIC || reply.dwSequence != header.dwSequence || reply.cbReturned > outLength) {
                Trace(TraceChannel::Driver, "device channel: malformed reply from the daemon");
                status = ERROR_INVALID_DATA;
                continue;
            }
            wanted = sizeof reply + reply.cbReturned;
        }
        if (status == ERROR_SUCCESS && received != wanted)
            status = ERROR_INVALID_DATA; // more than one reply: the daemon broke the protocol
        if (status != ERROR_SUCCESS) {
            Disconnect();
            return status;
        }
        if (reply.dwStatus == ERROR_SUCCESS && reply.cbReturned > 0) {
            std::memcpy(out, m_abReply.data() + sizeof reply, reply.cbReturned);
            *pdwReturned = reply.cbReturned;
        }
        return reply.dwStatus;
    }

    DWORD SendParts(iovec* parts, int count)
    {
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<size_t>(count);
        while (message.msg_iovlen > 0) {
            const ssize_t sent = sendmsg(m_fd, &message, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK ? ERROR_SEM_TIMEOUT : ERROR_BROKEN_PIPE;
            size_t left = static_cast<size_t>(sent);
            while (message.msg_iovlen > 0 && left >= message.msg_iov->iov_len) {
                left -= message.msg_iov->iov_len;
                ++message.msg_iov;
                --message.msg_iovlen;
            }
            if (message.msg_iovlen > 0) {
                message.msg_iov->iov_base = static_cast<BYTE*>(message.msg_iov->iov_base) + left;
                message.msg_iov->iov_len -= left;
            }
        }
        return ERROR_SUCCESS;
    }

    DWORD ReceiveSome(BYTE* buffer, size_t room, size_t* pReceived)
    {
        for (;;) {
            const ssize_t got = recv(m_fd, buffer, room, 0);
            if (got > 0) {
                *pReceived += static_cast<size_t>(got);
                return ERROR_SUCCESS;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return ERROR_SEM_TIMEOUT;
            return ERROR_BROKEN_PIPE; // closed by the daemon, or reset
        }
    }

    void Disconnect()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    std::mutex m_mutex;
    int m_fd;
    DWORD m_dwSequence = 0;
    std::vector<BYTE> m_abReply;
};

} // namespace

std::unique_ptr<CDeviceTransport> ConnectDaemon(const char* deviceName, DWORD* pdwError)
{
    *pdwError = ERROR_SUCCESS;
    const std::string path = DeviceSocketPath(deviceName);
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking, so that a daemon whose queue of waiting connections is
    // full (it stopped accepting) fails the open instead of hanging it.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        // No socket, or a stale one nobody listens on: no daemon.
        if (error == EACCES || error == EPERM)
            *pdwError = ERROR_ACCESS_DENIED;
        else if (error == EAGAIN)
            *pdwError = ERROR_BUSY;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto transport = std::make_unique<CSocketTransport>(fd, DeviceTimeoutMs());
    const DWORD status = transport->Open(deviceName);
    if (status != ERROR_SUCCESS) {
        Trace(TraceChannel::Driver, "daemon at %s refused %s: %u", path.c_str(), deviceName, status);
        *pdwError = status;
        return nullptr;
    }
    return transport;
}

} // namespace platform::device
