// What the device benchmarks share: a world of their own (scratch runtime
// folder, registry and system root), the card's device, and a daemon they
// start and stop themselves.
#pragma once

#include <driver/EmbeddedDriver.h>
#include <platform/device_mode.h>
#include <windows.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

inline HANDLE OpenDevice()
{
    return CreateFileA("\\\\.\\VantorMixer0", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The scratch folder that becomes this process's runtime folder, registry
// and system root; empty when it cannot be made.
inline std::string MakeWorld()
{
    char folder[] = "/tmp/vantor-bench-XXXXXX";
    if (!mkdtemp(folder))
        return {};
    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("VANTOR_REGISTRY", (std::string(folder) + "/registry.db").c_str(), 1);
    setenv("VANTOR_SYSTEM_ROOT", (std::string(folder) + "/system").c_str(), 1);
    return folder;
}

inline void RemoveWorld(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Starts vantor-driverd (without persistence, with these options) and
// waits until it answers; from then on the device is the daemon's. -1 when
// it could not be started.
inline pid_t StartDaemon(const char* binaryDir, std::vector<std::string> options)
{
    driver::ResetEmbeddedDriver();
    platform::device::SetDeviceMode(platform::device::EDeviceMode::Attach);
    std::vector<std::string> arguments = {std::string(binaryDir) + "/bin/vantor-driverd", "--no-persist"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t daemon = -1;
    if (posix_spawn(&daemon, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        HANDLE device = OpenDevice();
        if (device != INVALID_HANDLE_VALUE) {
            CloseHandle(device);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return daemon;
}

inline void StopDaemon(pid_t daemon)
{
    if (daemon <= 0)
        return;
    kill(daemon, SIGTERM);
    waitpid(daemon, nullptr, 0);
}

} // namespace bench
