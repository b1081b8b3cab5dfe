// The daemon transport: one Unix stream connection per open handle, one
// request in flight at a time. Every wait is bounded by the device timeout
// (VANTOR_DEVICE_TIMEOUT_MS, default 5000 ms of real time).
//
// A connection that fails is not the handle's end. The handle connects
// again on its next request, so a daemon that restarts costs only the
// requests made while it was away:
//
//   what happened                         this request            the next one
//   daemon died before the request        sent on a new           -
//     was sent (the send fails)           connection
//   daemon died while it held the         ERROR_BROKEN_PIPE       connects again
//     request (it may have acted on it)
//   no answer within the timeout          ERROR_SEM_TIMEOUT       connects again
//   no daemon to connect to               ERROR_DEVICE_NOT_CONNECTED, after
//                                         bounded retries on the platform clock;
//                                         later requests of the same outage try
//                                         once and fail at once
//
// In shared mode a daemon that is missing is started again (at most once a
// second per device name, see DaemonStarter.h).
#include "CDeviceTransport.h"
#include "DaemonStarter.h"

#include <platform/clock.h>
#include <platform/device_protocol.h>
#include <platform/trace.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::device {

namespace {

// Waits between the connection attempts of a request that finds the daemon
// gone: about a quarter of a second in all, enough for a restart.
constexpr uint64_t RECONNECT_WAITS_US[] = {20000, 60000, 160000};

// What one connection attempt found.
enum class EConnect { Connected, NoDaemon, Refused };

class CSocketTransport final : public CDeviceTransport {
public:
    CSocketTransport(std::string deviceName, bool mayStartDaemon)
        : m_strDeviceName(std::move(deviceName)), m_bMayStartDaemon(mayStartDaemon), m_nTimeoutMs(DeviceTimeoutMs())
    {
    }
    ~CSocketTransport() override { Disconnect(); }
    bool IsRemote() const override { return true; }

    // The first connection of CreateFileA: 0, or why the open fails
    // (*pbNoDaemon when nothing listens on the name's socket).
    DWORD Open(bool* pbNoDaemon)
    {
        std::lock_guard lock(m_mutex);
        DWORD status = ERROR_SUCCESS;
        const EConnect result = ConnectOnce(&status);
        *pbNoDaemon = result == EConnect::NoDaemon;
        return result == EConnect::Connected ? ERROR_SUCCESS : status;
    }

    DWORD Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength, DWORD* pdwReturned) override
    {
        std::lock_guard lock(m_mutex);
        *pdwReturned = 0;
        if (m_fd < 0) {
            if (const DWORD status = Reconnect())
                return status;
        }
        bool sent = false;
        DWORD status = Exchange(FRAME_CONTROL, code, in, inLength, out, outLength, pdwReturned, &sent);
        if (status == ERROR_BROKEN_PIPE && !sent) {
            // The daemon went away while the handle was idle: the request
            // never reached it, so it goes out again on a new connection.
            if (const DWORD reconnected = Reconnect())
                return reconnected;
            status = Exchange(FRAME_CONTROL, code, in, inLength, out, outLength, pdwReturned, &sent);
        }
        return status;
    }

private:
    // Connects and sends the open; the daemon answers with its rules.
    EConnect ConnectOnce(DWORD* pdwStatus)
    {
        Disconnect();
        *pdwStatus = ERROR_SUCCESS;
        const std::string path = DeviceSocketPath(m_strDeviceName.c_str());
        sockaddr_un address{};
        if (path.empty() || path.size() >= sizeof address.sun_path)
            return EConnect::NoDaemon;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Non-blocking, so that a daemon whose queue of waiting connections
        // is full (it stopped accepting) fails the attempt instead of hanging it.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            *pdwStatus = ERROR_NOT_ENOUGH_MEMORY;
            return EConnect::Refused;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            close(fd);
            // No socket, or a stale one nobody listens on: no daemon.
            if (error == EACCES || error == EPERM) {
                *pdwStatus = ERROR_ACCESS_DENIED;
                return EConnect::Refused;
            }
            if (error == EAGAIN) {
                *pdwStatus = ERROR_BUSY;
                return EConnect::Refused;
            }
            return EConnect::NoDaemon;
        }
        // The socket's folder is the user's, but the peer must be too: no
        // other user's process poses as the card.
        ucred peer{};
        socklen_t length = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid()) {
            Trace(TraceChannel::Driver, "%s is served by uid %u, not this user: refused", path.c_str(),
                  static_cast<unsigned>(peer.uid));
            close(fd);
            *pdwStatus = ERROR_ACCESS_DENIED;
            return EConnect::Refused;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const timeval timeout{m_nTimeoutMs / 1000, (m_nTimeoutMs % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        m_fd = fd;

        DWORD returned = 0;
        DEVICE_REQUEST_RULE rules[DEVICE_MAX_RULES];
        bool sent = false;
        DWORD status = Exchange(FRAME_OPEN, 0, m_strDeviceName.data(), static_cast<DWORD>(m_strDeviceName.size()), rules,
                                sizeof rules, &returned, &sent);
        // A daemon that closes without a word has refused this peer.
        if (status == ERROR_BROKEN_PIPE)
            status = ERROR_ACCESS_DENIED;
        if (status == ERROR_SUCCESS &&
            (returned % sizeof(DEVICE_REQUEST_RULE) != 0 || !SetRules(rules, returned / sizeof(DEVICE_REQUEST_RULE))))
            status = ERROR_INVALID_DATA;
        if (status != ERROR_SUCCESS) {
            Trace(TraceChannel::Driver, "daemon at %s refused %s: %u", path.c_str(), m_strDeviceName.c_str(), status);
            Disconnect();
            *pdwStatus = status;
            return EConnect::Refused;
        }
        return EConnect::Connected;
    }

    // Connects again after a failure, bounded: the first request of an
    // outage waits through RECONNECT_WAITS_US (on the platform clock, each
    // wait bounded in real time too), later ones try once.
    DWORD Reconnect()
    {
        const size_t waits = m_bOutage ? 0 : std::size(RECONNECT_WAITS_US);
        for (size_t attempt = 0;; ++attempt) {
            DWORD status = ERROR_SUCCESS;
            EConnect result = ConnectOnce(&status);
            if (result == EConnect::NoDaemon && m_bMayStartDaemon && StartDaemonFor(m_strDeviceName.c_str()) == 0)
                result = ConnectOnce(&status);
            if (result == EConnect::Connected) {
                if (m_bOutage || attempt > 0)
                    Trace(TraceChannel::Driver, "%s: connected to the daemon again", m_strDeviceName.c_str());
                m_bOutage = false;
                return ERROR_SUCCESS;
            }
            if (attempt >= waits)
                break;
            const uint64_t wait = RECONNECT_WAITS_US[attempt];
            clock::WaitUntil(clock::NowMicroseconds() + wait, wait);
        }
        if (!m_bOutage)
            Trace(TraceChannel::Driver, "%s: the daemon is not reachable; requests fail until it is back",
                  m_strDeviceName.c_str());
        m_bOutage = true;
        return ERROR_DEVICE_NOT_CONNECTED;
    }

    // One request out, one reply in: a single sendmsg for the frame and as
    // few recv calls as the reply needs. The socket's own send and receive
    // timeouts bound every call, so no poll round trip is needed. *pbSent
    // tells whether any byte of the request left.
    DWORD Exchange(DWORD kind, DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength,
                   DWORD* pdwReturned, bool* pbSent)
    {
        *pdwReturned = 0;
        tagDEVICE_FRAME_HEADER header{FRAME_MAGIC, kind, ++m_dwSequence, code, inLength, outLength};
        iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(in), inLength}};
        DWORD status = SendParts(parts, inLength > 0 ? 2 : 1, pbSent);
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
            // A late answer must never be taken for the next request's.
            Disconnect();
            return status;
        }
        if (reply.dwStatus == ERROR_SUCCESS && reply.cbReturned > 0) {
            std::memcpy(out, m_abReply.data() + sizeof reply, reply.cbReturned);
            *pdwReturned = reply.cbReturned;
        }
        return reply.dwStatus;
    }

    DWORD SendParts(iovec* parts, int count, bool* pbSent)
    {
        *pbSent = false;
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<size_t>(count);
        while (message.msg_iovlen > 0) {
            const ssize_t sent = sendmsg(m_fd, &message, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK ? ERROR_SEM_TIMEOUT : ERROR_BROKEN_PIPE;
            *pbSent = *pbSent || sent > 0;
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
    const std::string m_strDeviceName;
    const bool m_bMayStartDaemon;
    const int m_nTimeoutMs;
    int m_fd = -1;
    bool m_bOutage = false;
    DWORD m_dwSequence = 0;
    std::vector<BYTE> m_abReply;
};

} // namespace

std::unique_ptr<CDeviceTransport> ConnectDaemon(const char* deviceName, bool mayStartDaemon, DWORD* pdwError)
{
    auto transport = std::make_unique<CSocketTransport>(deviceName, mayStartDaemon);
    bool noDaemon = false;
    DWORD status = transport->Open(&noDaemon);
    if (noDaemon && mayStartDaemon) {
        status = StartDaemonFor(deviceName);
        if (status != ERROR_SUCCESS) {
            *pdwError = status;
            return nullptr;
        }
        // The daemon that serves may be one that another program started a
        // moment ago and that is still binding its socket.
        for (uint64_t wait : RECONNECT_WAITS_US) {
            status = transport->Open(&noDaemon);
            if (!noDaemon)
                break;
            clock::WaitUntil(clock::NowMicroseconds() + wait, wait);
        }
    }
    if (status == ERROR_SUCCESS && !noDaemon)
        return transport;
    // Nothing serves the name: to the caller that is a device that is not there.
    *pdwError = noDaemon ? static_cast<DWORD>(ERROR_FILE_NOT_FOUND) : status;
    return nullptr;
}

} // namespace platform::device
