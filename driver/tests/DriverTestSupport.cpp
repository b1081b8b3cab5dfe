/*
 * Gives the driver tests one way to reach a card, whether it is embedded in this process or served
 * by a child daemon. Requests are built as zeroed blocks and go through Ioctl, which turns the
 * result into one error number, so the readers above it return empty or zeroed data on failure.
 * StartCardOn picks the transport before a device is opened. The daemon object shares its runtime
 * folder with this process through the environment, and judges readiness from the log text written
 * since its latest start. Its process id is positive only while there is a child left to reap.
 */
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; posix_spawn needs it to hand on the environment.
extern char** environ;

namespace driver_test {

tagMIXER_REQUEST MixerRequest(DWORD card, DWORD channel, DWORD value)
{
    tagMIXER_REQUEST request{};
    request.dwCardHandle = card;
    request.dwChannel = channel;
    request.dwValue = value;
    return request;
}

tagCUSTOM_REQUEST CustomRequest(DWORD function, DWORD card, DWORD p1, DWORD p2, DWORD p3)
{
    // Zeroing the block first means that parameters beyond the three set here reach the driver as
    // 0.
    tagCUSTOM_REQUEST request{};
    request.dwFunction = function;
    request.dwCardHandle = card;
    request.adwParam[0] = p1;
    request.adwParam[1] = p2;
    request.adwParam[2] = p3;
    return request;
}

DWORD Ioctl(HANDLE device, DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength, DWORD* returned)
{
    DWORD bytes = 0;
    // The call is synchronous (no OVERLAPPED), so it needs a byte count pointer even when the
    // caller wants none; hence the local variable.
    const BOOL ok = DeviceIoControl(device, code, const_cast<void*>(in), inLength, out, outLength, &bytes, nullptr);
    if (returned)
        *returned = bytes;
    return ok ? 0 : GetLastError();
}

std::vector<DWORD> EnumCards(HANDLE device)
{
    tagENUM_CARDS_REPLY reply{};
    if (Ioctl(device, IOCTL_SNDHW_ENUM_CARDS, nullptr, 0, &reply, sizeof reply) != 0)
        return {};
    std::vector<DWORD> cards;
    // At most four handles are taken, whatever count the reply claims.
    for (LONG i = 0; i < reply.nCards && i < 4; ++i)
        cards.push_back(reply.adwCardHandle[i]);
    return cards;
}

tagHW_INFO ReadHwInfo(HANDLE device, DWORD card)
{
    tagHW_INFO info{};
    Send(device, IOCTL_SNDHW_GET_HW_INFO, MixerRequest(card), &info, sizeof info);
    return info;
}

tagCUST_HW_INSTANCE_DATA ReadInstance(HANDLE device, DWORD card)
{
    // The result of Send is dropped: a request that fails before filling the block gives the
    // caller zeros.
    tagCUST_HW_INSTANCE_DATA data{};
    Send(device, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_GET_INSTANCE_DATA, card), &data, sizeof data);
    return data;
}

HANDLE OpenNtDevice(DWORD access)
{
    return CreateFileA("\\\\.\\" SNDHW_DEVICE_NAME_NT, access, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The caller must keep a returned daemon alive while it uses the card, since the destructor stops
// it. Null means that the embedded card was configured.
std::unique_ptr<CDaemonProcess> StartCardOn(bool bDaemon, const std::vector<std::string>& options)
{
    driver::CDriverConfig embedded = driver::CDriverConfig::Default();
    if (bDaemon) {
        // The suite attaches: the daemon answers, no embedded card does.
        std::vector<std::string> arguments;
        for (const std::string& option : options)
            arguments.push_back("--" + option);
        auto daemon = std::make_unique<CDaemonProcess>(arguments);
        EXPECT_TRUE(daemon->IsReady()) << daemon->Log();
        return daemon;
    }
    for (const std::string& option : options) {
        // Only the first equals sign separates, so Signal=7=sine:1000:-20 gives the name Signal
        // and the value 7=sine:1000:-20.
        const size_t equals = option.find('=');
        std::string error;
        EXPECT_TRUE(embedded.ApplyOption(option.substr(0, equals), option.substr(equals + 1), &error)) << error;
    }
    driver::ConfigureEmbeddedDriver(embedded, false);
    return nullptr;
}

tagHW_INFO ReadFirstCardHwInfo()
{
    HANDLE device = OpenNtDevice();
    const std::vector<DWORD> cards = EnumCards(device);
    const tagHW_INFO info = cards.empty() ? tagHW_INFO{} : ReadHwInfo(device, cards[0]);
    CloseHandle(device);
    return info;
}

// The channel goes in the high word and 1 (left) or 2 (right) in the low word: side 11 gives 5 <<
// 16 | 2, which is 0x50002.
DWORD FaderSideChannel(int side) { return static_cast<DWORD>(side / 2) << 16 | static_cast<DWORD>(side % 2 + 1); }

LONG FaderSideVolume(const tagHW_INFO& info, int side)
{
    const tagHW_CHANNEL& channel = info.aChannel[side / 2];
    return side % 2 ? channel.lVolumeRight : channel.lVolumeLeft;
}

CDaemonProcess::CDaemonProcess(const std::vector<std::string>& options) : m_aOptions(options)
{
    m_strRuntime = vantor_test::MakeScratchSubfolder("runtime");
    // A runtime folder is meant to be open to its owner alone.
    chmod(m_strRuntime.c_str(), 0700);
    // The log lies beside the runtime folder, and the process id and random number keep runs
    // apart.
    m_strLog = m_strRuntime + "/../" + std::to_string(getpid()) + "-" + std::to_string(rand()) + "-driverd.log";
    // Must precede Start, because the child gets a copy of the environment as it is at the spawn.
    setenv("XDG_RUNTIME_DIR", m_strRuntime.c_str(), 1);
    Start();
}

CDaemonProcess::~CDaemonProcess()
{
    if (m_pid > 0)
        Stop();
}

void CDaemonProcess::Start()
{
    // "--persist" (a test's word, not the daemon's) keeps the registry in.
    std::vector<std::string> arguments = {std::string(VANTOR_BINARY_DIR) + "/bin/vantor-driverd"};
    bool persist = false;
    for (const std::string& option : m_aOptions) {
        if (option == "--persist")
            persist = true;
        else
            arguments.push_back(option);
    }
    if (!persist)
        arguments.push_back("--no-persist");
    // These pointers lead into the strings of arguments, so they are taken only once that list is
    // complete and will not move.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The daemon inherits this environment: the scratch registry and the
    // runtime folder. Its log and trace lines go to the log file.
    std::error_code noLog;
    // The log is appended to across starts. Its size now marks where this run begins; otherwise an
    // earlier run's "serving" would count as ready. A missing file means offset 0.
    const auto logSize = std::filesystem::file_size(m_strLog, noLog);
    m_nLogOffset = noLog ? 0 : static_cast<size_t>(logSize);
    setenv("VANTOR_TRACE", "driver", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_strLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Tracing is meant for the child alone, so the variable goes again once the child has its
    // copy.
    unsetenv("VANTOR_TRACE");
    m_bReady = false;
    if (spawned != 0) {
        m_pid = -1;
        return;
    }
    // Ready when the socket answers; bounded so a broken daemon fails the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Log().find("serving") != std::string::npos) {
            m_bReady = true;
            return;
        }
        int status = 0;
        // A daemon that exits early ends the wait at once. This call also reaps it, so the id is
        // dropped and cannot be signalled later.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int CDaemonProcess::Stop()
{
    if (m_pid <= 0)
        return -1;
    // A paused process would leave SIGTERM pending, so it is continued first.
    kill(m_pid, SIGCONT);
    kill(m_pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // After ten seconds it is killed; the blocking wait then reaps it.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    // An end by signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CDaemonProcess::Kill()
{
    if (m_pid <= 0)
        return;
    // SIGKILL cannot be caught, so the daemon gets no chance to save its state, unlike with Stop.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void CDaemonProcess::Pause()
{
    kill(m_pid, SIGSTOP);
    // The stop takes effect asynchronously: wait until the daemon is stopped.
    int status = 0;
    // WUNTRACED reports the stop without reaping the child, so the id stays valid for Resume.
    waitpid(m_pid, &status, WUNTRACED);
}
void CDaemonProcess::Resume() { kill(m_pid, SIGCONT); }

std::string CDaemonProcess::Log() const
{
    std::ifstream file(m_strLog);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // The size check matters because substr throws when the offset lies past the end.
    return all.size() > m_nLogOffset ? all.substr(m_nLogOffset) : std::string();
}

bool CDaemonProcess::WaitForLog(const std::string& text) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // The whole log of this run is searched, so text written before the call counts too.
        if (Log().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace driver_test
