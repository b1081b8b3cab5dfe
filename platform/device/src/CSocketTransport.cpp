// The daemon transport: one Unix stream connection per open handle, one
// request in flight at a time. Every wait is bounded: a daemon that dies
// fails the request with ERROR_BROKEN_PIPE, one that stops answering with
// ERROR_SEM_TIMEOUT after the device timeout (VANTOR_DEVICE_TIMEOUT_MS,
// default 5000 ms of real time). A failed connection stays failed; a new
// open connects again and so finds a restarted daemon.
#include "CDeviceTransport.h"

#include <platform/device_protocol.h>
#include <platform/trace.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::device {

namespace {

using Clock = std::chrono::steady_clock;

int DeviceTimeoutMs()
{
    const char* text = std::getenv("VANTOR_DEVICE_TIMEOUT_MS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value <= 600000 ? static_cast<int>(value) : 5000;
}

class CSocketTransport final : public CDeviceTransport {
public:
    CSocketTransport(int fd, int timeoutMs) : m_fd(fd), m_nTimeoutMs(timeoutMs) {}
    ~CSocketTransport() override { Disconnect(); }

    // Sends the device name; 0 when the daemon serves it.
    DWORD Open(const char* deviceName)
    {
        const DWORD length = static_cast<DWORD>(std::strlen(deviceName));
        std::lock_guard lock(m_mutex);
        DWORD returned = 0;
        const DWORD status = Exchange(FRAME_OPEN, 0, deviceName, length, nullptr, 0, &returned);
        // A daemon that closes without a word has refused this peer.
        return status == ERROR_BROKEN_PIPE ? ERROR_ACCESS_DENIED : status;
    }

    DWORD Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength, DWORD* pdwReturned) override
    {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0)
            return ERROR_BROKEN_PIPE;
        return Exchange(FRAME_CONTROL, code, in, inLength, out, outLength, pdwReturned);
    }

private:
    DWORD Exchange(DWORD kind, DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength,
                   DWORD* pdwReturned)
    {
        *pdwReturned = 0;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_nTimeoutMs);
        tagDEVICE_FRAME_HEADER header{FRAME_MAGIC, kind, ++m_dwSequence, code, inLength, outLength};
        DWORD status = SendAll(&header, sizeof header, deadline);
        if (status == ERROR_SUCCESS && inLength > 0)
            status = SendAll(in, inLength, deadline);
        tagDEVICE_REPLY_HEADER reply{};
        if (status == ERROR_SUCCESS)
            status = ReceiveAll(&reply, sizeof reply, deadline);
        if (status == ERROR_SUCCESS &&
            (reply.dwMagic != REPLY_MAGIC || reply.dwSequence != header.dwSequence || reply.cbReturned > outLength)) {
            Trace(TraceChannel::Driver, "device channel: malformed reply from the daemon");
            status = ERROR_INVALID_DATA;
        }
        if (status == ERROR_SUCCESS && reply.cbReturned > 0)
            status = ReceiveAll(out, reply.cbReturned, deadline);
        if (status != ERROR_SUCCESS) {
            Disconnect();
            return status;
        }
        *pdwReturned = reply.dwStatus == ERROR_SUCCESS ? reply.cbReturned : 0;
        return reply.dwStatus;
    }

    // Waits for the socket until the deadline: 0, ERROR_SEM_TIMEOUT or ERROR_BROKEN_PIPE.
    DWORD Wait(short events, Clock::time_point deadline)
    {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return ERROR_SEM_TIMEOUT;
            pollfd entry{m_fd, events, 0};
            const int ready = poll(&entry, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return ERROR_BROKEN_PIPE;
            if (ready == 0)
                return ERROR_SEM_TIMEOUT;
            return ERROR_SUCCESS; // readable, writable or hung up: the next call tells
        }
    }

    DWORD SendAll(const void* data, size_t size, Clock::time_point deadline)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        while (size > 0) {
            const ssize_t sent = send(m_fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                bytes += sent;
                size -= static_cast<size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (const DWORD status = Wait(POLLOUT, deadline))
                    return status;
                continue;
            }
            return ERROR_BROKEN_PIPE;
        }
        return ERROR_SUCCESS;
    }

    DWORD ReceiveAll(void* data, size_t size, Clock::time_point deadline)
    {
        BYTE* bytes = static_cast<BYTE*>(data);
        while (size > 0) {
            const ssize_t got = recv(m_fd, bytes, size, MSG_DONTWAIT);
            if (got > 0) {
                bytes += got;
                size -= static_cast<size_t>(got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (const DWORD status = Wait(POLLIN, deadline))
                    return status;
                continue;
            }
            return ERROR_BROKEN_PIPE; // closed by the daemon, or reset
        }
        return ERROR_SUCCESS;
    }

    void Disconnect()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    std::mutex m_mutex;
    int m_fd;
    int m_nTimeoutMs;
    DWORD m_dwSequence = 0;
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
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        // No socket, or a stale one nobody listens on: no daemon.
        if (error == EACCES || error == EPERM)
            *pdwError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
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
