// vantor-driverd's server: listens on the socket of its device name in
// $XDG_RUNTIME_DIR/vantor/ (mode 0600), accepts only peers of its own user
// (SO_PEERCRED), serves each connection on a thread of its own (the driver
// serialises requests per card) and stops cleanly on SIGTERM or SIGINT,
// saving the cards' state. SIGHUP restarts the cards, as a system restart
// does.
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

    CDriverDaemon(std::unique_ptr<CSimulatedDriver> driver, CDaemonLog& log);
    CDriverDaemon(const CDriverDaemon&) = delete;
    CDriverDaemon& operator=(const CDriverDaemon&) = delete;
    ~CDriverDaemon();

    // Creates the socket; false (with the reason logged) when it cannot,
    // for instance because another daemon serves the name already.
    [[nodiscard]] bool Listen();
    // Serves until SIGTERM or SIGINT (SIGHUP restarts the cards); returns
    // the process exit code.
    int Run();

private:
    void Serve(int fd, int connectionId);
    bool PeerIsOwnUser(int fd, int connectionId);

    std::unique_ptr<CSimulatedDriver> m_pDriver;
    CDaemonLog& m_Log;
    std::string m_strSocketPath;
    int m_nListenFd = -1;
    std::atomic<int> m_nConnections{0};
    int m_nNextConnectionId = 0;
    std::mutex m_mutex;
    std::vector<int> m_anOpenFds;
};

} // namespace driver
