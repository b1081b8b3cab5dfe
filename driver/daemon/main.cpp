// vantor-driverd: runs the simulated card as a daemon that processes reach
// through CreateFileA("\\.\VantorMixer0") instead of an embedded card.
//
//   vantor-driverd [--log=FILE] [--no-persist] [--ready-fd=N] [--OPTION=VALUE ...]
//
// OPTION is any driver setting (Cards, Extension, ExternalRate, DeviceName,
// DigitalSourceLine, WaveDriversHeld, Signal, Fault); the settings start
// from those in the registry's machine part. --ready-fd names a descriptor
// that gets one line once the daemon serves or knows why it does not
// (platform/device_protocol.h); the device layer starts it that way.
#include "CDaemonLog.h"
#include "CDriverDaemon.h"

#include <driver/CCardStateOwner.h>
#include <platform/device_protocol.h>
#include <winerror.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The one line of the ready descriptor; nothing without one.
class CReadyLine {
public:
    explicit CReadyLine(int fd) : m_fd(fd)
    {
        if (m_fd >= 0)
            fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    }
    ~CReadyLine() { Say(DEVICE_DAEMON_READY_FAILED " 2 it ended"); }
    CReadyLine(const CReadyLine&) = delete;
    CReadyLine& operator=(const CReadyLine&) = delete;

    void Say(const std::string& line)
    {
        if (m_fd < 0)
            return;
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = write(m_fd, text.data(), text.size());
        close(m_fd);
        m_fd = -1;
    }
    void Failed(DWORD status, const std::string& why)
    {
        Say(std::string(DEVICE_DAEMON_READY_FAILED " ") + std::to_string(status) + " " + why);
    }

private:
    int m_fd;
};

} // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    std::string logPath;
    bool persist = true;
    int readyFd = -1;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.substr(0, 11) == "--ready-fd=")
            readyFd = std::atoi(argv[i] + 11);
    }
    CReadyLine ready(readyFd);
    auto config = driver::CDriverConfig::LoadFromRegistry(&error);
    if (!config) {
        std::fprintf(stderr, "vantor-driverd: %s\n", error.c_str());
        ready.Failed(ERROR_INVALID_DATA, error);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--no-persist") {
            persist = false;
            continue;
        }
        const size_t equals = argument.find('=');
        if (argument.substr(0, 2) != "--" || equals == std::string_view::npos) {
            std::fprintf(stderr, "usage: vantor-driverd [--log=FILE] [--no-persist] [--ready-fd=N] [--OPTION=VALUE ...]\n");
            ready.Failed(ERROR_INVALID_PARAMETER, "wrong command line");
            return 2;
        }
        const std::string_view name = argument.substr(2, equals - 2);
        const std::string_view value = argument.substr(equals + 1);
        if (name == "log") {
            logPath = std::string(value);
            continue;
        }
        if (name == "ready-fd")
            continue;
        if (!config->ApplyOption(name, value, &error)) {
            std::fprintf(stderr, "vantor-driverd: %s\n", error.c_str());
            ready.Failed(ERROR_INVALID_PARAMETER, error);
            return 2;
        }
    }
    if (!driver::CSimulatedDriver::CheckSignals(*config, &error)) {
        std::fprintf(stderr, "vantor-driverd: %s\n", error.c_str());
        ready.Failed(ERROR_INVALID_PARAMETER, error);
        return 2;
    }
    driver::CDaemonLog log(logPath);
    if (!log.IsOpen()) {
        std::fprintf(stderr, "vantor-driverd: cannot open log %s\n", logPath.c_str());
        ready.Failed(ERROR_INVALID_PARAMETER, "cannot open log " + logPath);
        return 2;
    }
    const char* deviceName = driver::CSimulatedDriver::DeviceNameOf(config->m_eFamily);
    if (!deviceName) {
        log.Write("no device name to serve (DeviceName=none)");
        ready.Failed(ERROR_FILE_NOT_FOUND, "the driver's DeviceName setting is none");
        return 1;
    }
    driver::CDriverDaemon daemon(log);
    switch (daemon.Listen(deviceName)) {
    case driver::CDriverDaemon::EListen::Served:
        ready.Say(std::string(DEVICE_DAEMON_READY_SERVED " ") + deviceName);
        return 1;
    case driver::CDriverDaemon::EListen::Failed:
        log.Write("%s", daemon.Failure().c_str());
        ready.Failed(ERROR_FILE_NOT_FOUND, daemon.Failure());
        return 1;
    case driver::CDriverDaemon::EListen::Listening:
        break;
    }
    // The name is ours; the state must be too, or two cards would write it.
    std::unique_ptr<driver::CCardStateOwner> owner;
    if (persist && !(owner = driver::CCardStateOwner::Claim("vantor-driverd", &error))) {
        log.Write("not started: %s", error.c_str());
        ready.Failed(ERROR_SHARING_VIOLATION, error);
        return 1;
    }
    auto driver = std::make_unique<driver::CSimulatedDriver>(std::move(*config), persist);
    driver->AdoptStateOwner(std::move(owner));
    daemon.SetDriver(std::move(driver));
    ready.Say(std::string(DEVICE_DAEMON_READY_SERVING " ") + deviceName);
    const int code = daemon.Run();
    std::fflush(nullptr);
    _exit(code); // connection threads may still be running
}
