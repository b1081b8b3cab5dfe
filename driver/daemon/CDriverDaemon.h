// vantor-driverd's server: listens on the socket of its device name in the
// user's runtime folder (mode 0600; or on the socket systemd passes), one
// daemon per name (a lock beside the socket decides), accepts only peers of
// its own user (SO_PEERCRED), serves each connection on a thread of its own
// (the driver serialises requests per card) and stops cleanly on SIGTERM or
// SIGINT. SIGHUP restarts the cards, as a system restart does.
#pragma once

#include "CDaemonLog.h"

#include <driver/CSimulatedDriver.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace driver {

class CDriverDaemon {
public:
    static constexpr int MAX_CONNECTIONS = 128;

    explicit CDriverDaemon(CDaemonLog& log);
    CDriverDaemon(const CDriverDaemon&) = delete;
    CDriverDaemon& operator=(const CDriverDaemon&) = delete;
    ~CDriverDaemon();

    enum class EListen { Listening, Served, Failed };
    // Takes the name and its socket: Served when another daemon has it,
    // Failed with Failure() saying why.
    [[nodiscard]] EListen Listen(const char* deviceName);
    const std::string& Failure() const { return m_strFailure; }
    // The driver to serve, once the name is ours.
    void SetDriver(std::unique_ptr<CSimulatedDriver> driver);
    // Serves until SIGTERM or SIGINT (SIGHUP restarts the cards); returns
    // the process exit code.
    int Run();

private:
    void Serve(int fd, int connectionId);
    bool PeerIsOwnUser(int fd, int connectionId);
    static int ActivatedSocket();

    std::unique_ptr<CSimulatedDriver> m_pDriver;
    CDaemonLog& m_Log;
    std::string m_strDeviceName;
    std::string m_strSocketPath;
    std::string m_strFailure;
    int m_nListenFd = -1;
    int m_nLockFd = -1;
    bool m_bActivated = false;
    std::atomic<int> m_nConnections{0};
    int m_nNextConnectionId = 0;
    std::mutex m_mutex;
    std::vector<int> m_anOpenFds;
};

} // namespace driver
