/*
 * Claims a per-device Unix socket and serves the simulated driver on it until a signal ends the
 * process. The order of calls is Listen, SetDriver, Run: Listen settles the paths and the
 * listening descriptor, SetDriver supplies the driver, and Run uses both. Run accepts connections
 * on the calling thread and hands each to a detached thread, which passes bytes between the socket
 * and a session. The threads share the driver, the log, a connection count and a mutex-guarded
 * list of open descriptors, which Run uses at shutdown to wake them.
 */
#include "CDriverDaemon.h"

#include "CDaemonSession.h"

#include <platform/device_protocol.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace driver {

namespace {

// Run polls end 0 and the handler writes to end 1. The pipe is global because a signal handler
// receives no object pointer.
int g_aSignalPipe[2] = {-1, -1};

// The handler only passes the signal on; the loop acts on it.
void OnSignal(int number)
{
    const char byte = static_cast<char>(number);
    // write is one of the few calls allowed inside a signal handler; logging or locking here could
    // deadlock.
    [[maybe_unused]] const ssize_t ignored = write(g_aSignalPipe[1], &byte, 1);
}

bool SendAll(int fd, const std::vector<BYTE>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the buffer, so the loop goes on from the first unsent byte.
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CDriverDaemon::CDriverDaemon(CDaemonLog& log) : m_Log(log) {}

CDriverDaemon::~CDriverDaemon()
{
    // A daemon that took the socket but never served leaves no socket behind.
    if (m_nListenFd >= 0 && !m_bActivated)
        unlink(m_strSocketPath.c_str());
    if (m_nListenFd >= 0)
        close(m_nListenFd);
    if (m_nLockFd >= 0)
        close(m_nLockFd);
}

// The listening socket systemd passed (socket activation), or -1.
int CDriverDaemon::ActivatedSocket()
{
    const char* pid = std::getenv("LISTEN_PID");
    const char* fds = std::getenv("LISTEN_FDS");
    // The variables count only if LISTEN_PID names this process; otherwise they were inherited
    // from a parent and descriptor 3 could be anything.
    if (!pid || !fds || std::strtol(pid, nullptr, 10) != getpid() || std::strtol(fds, nullptr, 10) < 1)
        return -1;
    unsetenv("LISTEN_PID");
    unsetenv("LISTEN_FDS");
    unsetenv("LISTEN_FDNAMES");
    fcntl(3, F_SETFD, FD_CLOEXEC);
    // Passed descriptors start at 3 by systemd's convention.
    return 3;
}

CDriverDaemon::EListen CDriverDaemon::Listen(const char* deviceName)
{
    m_strDeviceName = deviceName;
    m_strSocketPath = platform::device::DeviceSocketPath(deviceName);
    sockaddr_un address{};
    // The >= keeps room for the terminating NUL: with Linux's 108-byte sun_path, 107 characters
    // fit and 108 are refused.
    if (m_strSocketPath.empty() || m_strSocketPath.size() >= sizeof address.sun_path) {
        m_strFailure = "no usable socket path for " + m_strDeviceName;
        return EListen::Failed;
    }
    const std::filesystem::path folder = std::filesystem::path(m_strSocketPath).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct stat info{};
    // lstat does not follow a symbolic link, so a link in place of the folder fails the S_ISDIR
    // test.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        chmod(folder.c_str(), 0700) != 0) {
        m_strFailure = "cannot use " + folder.string() + " (it must be a folder of this user)";
        return EListen::Failed;
    }
    // One daemon per name: the lock decides between daemons that start at
    // the same moment, before either touches the socket.
    const std::string lockPath = m_strSocketPath + ".lock";
    // The descriptor stays open for the life of the daemon because the lock lives with it. The
    // kernel drops the lock when the process dies, so a leftover lock file blocks nobody.
    m_nLockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_nLockFd < 0 || flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0) {
        m_Log.Write("another daemon serves %s already", m_strSocketPath.c_str());
        return EListen::Served;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_strSocketPath.c_str(), m_strSocketPath.size() + 1);
    m_nListenFd = ActivatedSocket();
    if (m_nListenFd >= 0) {
        sockaddr_un bound{};
        socklen_t length = sizeof bound;
        if (getsockname(m_nListenFd, reinterpret_cast<sockaddr*>(&bound), &length) != 0 || bound.sun_family != AF_UNIX ||
            std::strncmp(bound.sun_path, m_strSocketPath.c_str(), sizeof bound.sun_path) != 0) {
            m_strFailure = "the socket passed by systemd is not " + m_strSocketPath;
            return EListen::Failed;
        }
        m_bActivated = true;
        return EListen::Listening;
    }
    m_nListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_nListenFd < 0) {
        m_strFailure = std::string("no socket: ") + std::strerror(errno);
        return EListen::Failed;
    }
    // A socket that answers belongs to a listener outside our lock (systemd's
    // socket unit); one nobody answers on is left over from a daemon that died.
    if (connect(m_nListenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        m_Log.Write("another daemon serves %s already", m_strSocketPath.c_str());
        return EListen::Served;
    }
    // After a failed connect the state of a socket is unspecified, so bind gets a fresh one.
    close(m_nListenFd);
    m_nListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(m_strSocketPath.c_str());
    // The mask makes bind create the socket file with mode 0600 from the start (0777 without
    // 0177), leaving no moment with wider access. The umask belongs to the whole process, so it is
    // put back at once.
    const mode_t oldMask = umask(0177);
    const int bound = bind(m_nListenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(oldMask);
    if (bound != 0 || chmod(m_strSocketPath.c_str(), 0600) != 0 || listen(m_nListenFd, 64) != 0) {
        m_strFailure = "cannot listen on " + m_strSocketPath + ": " + std::strerror(errno);
        return EListen::Failed;
    }
    return EListen::Listening;
}

void CDriverDaemon::SetDriver(std::unique_ptr<CSimulatedDriver> driver)
{
    m_pDriver = std::move(driver);
    m_Log.Write("serving %s on %s with %d card(s)", m_strDeviceName.c_str(), m_strSocketPath.c_str(),
                m_pDriver->CardCount());
}

bool CDriverDaemon::PeerIsOwnUser(int fd, int connectionId)
{
    ucred peer{};
    // The kernel recorded these credentials when the peer connected; the peer does not send them
    // itself.
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
        m_Log.Write("connection %d refused: peer credentials unknown", connectionId);
        return false;
    }
    if (peer.uid != geteuid()) {
        m_Log.Write("connection %d refused: peer uid %u (pid %d) is not the daemon's uid %u", connectionId,
                    static_cast<unsigned>(peer.uid), static_cast<int>(peer.pid), static_cast<unsigned>(geteuid()));
        return false;
    }
    return true;
}

int CDriverDaemon::Run()
{
    // The pipe must exist before the handlers are installed, or an early signal would be written
    // to descriptor -1.
    if (pipe2(g_aSignalPipe, O_CLOEXEC) != 0)
        return 1;
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    for (;;) {
        pollfd entries[2] = {{m_nListenFd, POLLIN, 0}, {g_aSignalPipe[0], POLLIN, 0}};
        if (poll(entries, 2, -1) < 0) {
            // A signal may interrupt poll after its byte is already in the pipe; the next round
            // then finds the byte at once.
            if (errno == EINTR)
                continue;
            break;
        }
        // Signals are looked at before new connections, so a stop request is not held up by a busy
        // listener. One byte is read per round, and further signals wait in the pipe.
        if (entries[1].revents) {
            char number = 0;
            if (read(g_aSignalPipe[0], &number, 1) == 1 && number == SIGHUP) {
                // A restart of the card (the system was "restarted"): settings
                // that wait for it come into force.
                m_pDriver->Restart();
                m_Log.Write("card restarted");
                continue;
            }
            break;
        }
        if (!(entries[0].revents & POLLIN))
            continue;
        const int fd = accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Refused connections use up a number too, so every log line about a connection can be
        // told apart.
        const int connectionId = ++m_nNextConnectionId;
        if (!PeerIsOwnUser(fd, connectionId)) {
            close(fd);
            continue;
        }
        // Only this thread raises the count, so nothing can slip in between this test and the
        // increment, and the limit holds.
        if (m_nConnections.load() >= MAX_CONNECTIONS) {
            m_Log.Write("connection %d refused: %d connections open already", connectionId, MAX_CONNECTIONS);
            close(fd);
            continue;
        }
        ++m_nConnections;
        {
            // The descriptor is listed before its thread starts; otherwise a short connection
            // could try to remove it before it was added.
            std::lock_guard lock(m_mutex);
            m_anOpenFds.push_back(fd);
        }
        std::thread(&CDriverDaemon::Serve, this, fd, connectionId).detach();
    }

    // Stop: no new connections, then save. Connection threads may still be
    // inside a request; the process ends without waiting for them.
    close(m_nListenFd);
    m_nListenFd = -1;
    // systemd's socket stays, to start the next daemon on demand.
    if (!m_bActivated)
        unlink(m_strSocketPath.c_str());
    {
        std::lock_guard lock(m_mutex);
        // shutdown makes a blocked recv return, while closing is left to the thread that owns the
        // descriptor.
        for (int fd : m_anOpenFds)
            shutdown(fd, SHUT_RDWR);
    }
    const bool saved = m_pDriver->SaveState();
    m_Log.Write(saved ? "stopped, card state saved" : "stopped, card state NOT saved");
    return saved ? 0 : 1;
}

void CDriverDaemon::Serve(int fd, int connectionId)
{
    // Each connection has its own session, so a half-received frame or an open state never reaches
    // another connection.
    CDaemonSession session(*m_pDriver, m_Log, connectionId);
    std::vector<BYTE> input(16384);
    std::vector<BYTE> output;
    for (;;) {
        const ssize_t got = recv(fd, input.data(), input.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            session.EndOfStream();
            break;
        }
        output.clear();
        const bool keepOpen = session.Receive(input.data(), static_cast<size_t>(got), output);
        // Replies are sent before keepOpen is checked, so the peer still receives the error that
        // ends its connection.
        if (!output.empty() && !SendAll(fd, output))
            break;
        if (!keepOpen)
            break;
    }
    {
        // The descriptor leaves the list before it is closed. In the other order its number could
        // be reused by a new connection, and this erase would then remove that entry as well.
        std::lock_guard lock(m_mutex);
        m_anOpenFds.erase(std::remove(m_anOpenFds.begin(), m_anOpenFds.end(), fd), m_anOpenFds.end());
    }
    close(fd);
    --m_nConnections;
}

} // namespace driver
