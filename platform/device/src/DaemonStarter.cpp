#include "DaemonStarter.h"

#include <platform/clock.h>
#include <platform/device_driver.h>
#include <platform/device_protocol.h>
#include <platform/module.h>
#include <platform/system.h>
#include <platform/trace.h>
#include <winerror.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::device {

namespace {

constexpr auto RETRY_AFTER_FAILURE = std::chrono::seconds(1);
using SteadyClock = std::chrono::steady_clock;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool IsExecutable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// Beside the platform's libraries (lib/ -> bin/, in a build tree and
// installed alike), then beside the program, then on the PATH.
std::string FindDaemonProgram()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FindDaemonProgram), &info) && info.dli_fname) {
        const std::string candidate = FolderOf(info.dli_fname) + "/../bin/" DEVICE_DAEMON_PROGRAM;
        if (IsExecutable(candidate))
            return candidate;
    }
    const std::string beside = module::ProgramFolder() + "/" DEVICE_DAEMON_PROGRAM;
    if (IsExecutable(beside))
        return beside;
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (!folder.empty() && IsExecutable(folder + "/" DEVICE_DAEMON_PROGRAM))
            return folder + "/" DEVICE_DAEMON_PROGRAM;
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    return {};
}

// Reads the daemon's ready line (DEVICE_DAEMON_READY_*), bounded in time;
// empty when it closed the descriptor or said nothing in time (*pbTimedOut).
std::string ReadReadyLine(int fd, int timeoutMs, bool* pbTimedOut)
{
    std::string line;
    const uint64_t deadline = clock::NowMicroseconds() + static_cast<uint64_t>(timeoutMs) * 1000;
    *pbTimedOut = false;
    for (;;) {
        const uint64_t now = clock::NowMicroseconds();
        if (now >= deadline) {
            *pbTimedOut = true;
            return {};
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>((deadline - now + 999) / 1000));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            *pbTimedOut = ready == 0;
            return {};
        }
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        line.append(buffer, static_cast<size_t>(got));
        const size_t end = line.find('\n');
        if (end != std::string::npos)
            return line.substr(0, end);
        if (line.size() > 4096)
            return {};
    }
}

// Spawns the daemon with its ready descriptor at 3; -1 when it cannot.
pid_t SpawnDaemon(const std::string& program, int readyFd, const std::string& logPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, readyFd, 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: the daemon outlives the program that started it
    // and is not stopped by its terminal. Signals start out as at a login.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string readyOption = "--ready-fd=3";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), readyOption.data(), nullptr};
    pid_t child = -1;
    const int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Trace(TraceChannel::Driver, "cannot start %s: %s", program.c_str(), std::strerror(error));
        return -1;
    }
    // Reaped when it ends, whether that is at once or much later.
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return child;
}

// Says once per process why the card's daemon did not start: the program
// gets an error code, the person at it the reason.
void Report(const std::string& text)
{
    static std::once_flag once;
    std::call_once(once, [&] { std::fprintf(stderr, "%s\n", text.c_str()); });
    Trace(TraceChannel::Driver, "%s", text.c_str());
}

DWORD StartLocked(const char* deviceName)
{
    const std::string socketPath = DeviceSocketPath(deviceName);
    if (socketPath.empty())
        return ERROR_FILE_NOT_FOUND;
    const std::string program = FindDaemonProgram();
    if (program.empty()) {
        Report("the card's daemon " DEVICE_DAEMON_PROGRAM " was not found (beside the platform's libraries, the "
               "program or on the PATH)");
        return ERROR_FILE_NOT_FOUND;
    }
    // The user's runtime folder (made now if need be, and only if it is the
    // user's) holds the socket and the daemon's log.
    if (system::RuntimeFolder() != FolderOf(socketPath)) {
        Report("the card's daemon cannot start: " + FolderOf(socketPath) + " is not a folder of this user");
        return ERROR_FILE_NOT_FOUND;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    const std::string logPath = FolderOf(socketPath) + "/" DEVICE_DAEMON_PROGRAM ".log";
    const pid_t child = SpawnDaemon(program, ready[1], logPath);
    close(ready[1]);
    if (child < 0) {
        close(ready[0]);
        return ERROR_FILE_NOT_FOUND;
    }
    bool timedOut = false;
    const std::string line = ReadReadyLine(ready[0], DeviceTimeoutMs(), &timedOut);
    close(ready[0]);
    Trace(TraceChannel::Driver, "started %s (pid %d) for %s: %s", program.c_str(), static_cast<int>(child), deviceName,
          line.empty() ? "no answer" : line.c_str());
    // "serving NAME" or "served NAME" (another daemon was quicker): the
    // name answers when it is ours.
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (word == DEVICE_DAEMON_READY_SERVING || word == DEVICE_DAEMON_READY_SERVED)
        return strcasecmp(rest.c_str(), deviceName) == 0 ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    if (timedOut) {
        Report("the card's daemon did not answer within the device timeout (see " + logPath + ")");
        return ERROR_SEM_TIMEOUT;
    }
    // "failed STATUS TEXT", or nothing at all from a daemon that died.
    DWORD status = ERROR_FILE_NOT_FOUND;
    std::string reason = "it ended without a word";
    if (word == DEVICE_DAEMON_READY_FAILED) {
        char* end = nullptr;
        status = static_cast<DWORD>(std::strtoul(rest.c_str(), &end, 10));
        reason = end && *end == ' ' ? end + 1 : rest;
        if (status == ERROR_SUCCESS)
            status = ERROR_FILE_NOT_FOUND;
    }
    Report("the card's daemon did not start: " + reason + " (see " + logPath + ")");
    return status;
}

} // namespace

int DeviceTimeoutMs()
{
    const char* text = std::getenv("VANTOR_DEVICE_TIMEOUT_MS");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 && value <= 600000 ? static_cast<int>(value) : 5000;
}

DWORD StartDaemonFor(const char* deviceName)
{
    // One start at a time in this process; the threads that waited then
    // find the daemon the first one started.
    // Real time, not the platform clock: a virtual clock that stands still
    // must not keep a program from its card.
    struct tagLAST_START {
        SteadyClock::time_point succeeded{};
        SteadyClock::time_point failed{};
        DWORD dwStatus = ERROR_SUCCESS;
    };
    static std::mutex mutex;
    static std::map<std::string, tagLAST_START> starts;
    const SteadyClock::time_point asked = SteadyClock::now();
    std::lock_guard lock(mutex);
    tagLAST_START& last = starts[DeviceSocketPath(deviceName)];
    if (last.succeeded >= asked)
        return ERROR_SUCCESS;
    if (last.failed != SteadyClock::time_point{} && SteadyClock::now() - last.failed < RETRY_AFTER_FAILURE)
        return last.dwStatus;
    const DWORD status = StartLocked(deviceName);
    (status == ERROR_SUCCESS ? last.succeeded : last.failed) = SteadyClock::now();
    last.dwStatus = status;
    return status;
}

} // namespace platform::device
