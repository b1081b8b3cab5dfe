// The connection between programs and the card: one card for every program
// (the daemon started on demand), handles that come back after the daemon
// restarts, no private card when the daemon is away or serves another name,
// one owner of the card's state, and no acknowledged set lost to a kill -9.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <platform/device_mode.h>
#include <platform/device_protocol.h>
#include <platform/registry.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace driver_test;
using platform::device::EDeviceMode;
using SteadyClock = std::chrono::steady_clock;

namespace {

DWORD ChannelId(int index, int side) { return static_cast<DWORD>(index) << 16 | static_cast<DWORD>(side); }

// The pid named in the card's owner file ("vantor-driverd (pid N)"), or -1.
pid_t StateOwnerPid()
{
    std::ifstream file(platform::registry::DatabasePath() + ".card-owner");
    std::string line;
    std::getline(file, line);
    const size_t at = line.find("(pid ");
    return at == std::string::npos ? -1 : static_cast<pid_t>(std::stol(line.substr(at + 5)));
}

class ConnectionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A daemon the device layer started for a test ends with it.
        if (m_startedDaemon > 0) {
            kill(m_startedDaemon, SIGKILL);
            for (int i = 0; i < 1000 && kill(m_startedDaemon, 0) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        platform::device::SetDeviceMode(std::nullopt);
        driver::ResetEmbeddedDriver();
        unsetenv("VANTOR_DEVICE_TIMEOUT_MS");
    }

    pid_t m_startedDaemon = -1;
};

TEST_F(ConnectionTest, ThirtyTwoClientsComeBackAfterTheDaemonIsKilledAndRestarted)
{
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    constexpr int CLIENTS = 32;
    const auto start = SteadyClock::now();
    const auto killAt = start + std::chrono::seconds(4);
    const auto restartAt = start + std::chrono::seconds(6);
    const auto endAt = start + std::chrono::seconds(8);
    std::atomic<int> recovered{0};
    std::atomic<int> torn{0};
    std::atomic<int> unexpected{0};
    std::atomic<bool> restarted{false};
    std::vector<LONG> lastVolume(CLIENTS, -1);
    std::vector<std::thread> clients;
    for (int t = 0; t < CLIENTS; ++t) {
        clients.emplace_back([&, t] {
            HANDLE device = OpenNtDevice();
            if (device == INVALID_HANDLE_VALUE) {
                ++unexpected;
                return;
            }
            const DWORD card = EnumCards(device).at(0);
            std::mt19937 random(static_cast<unsigned>(t));
            bool back = false;
            while (SteadyClock::now() < endAt) {
                const bool afterRestart = restarted.load();
                DWORD status = 0;
                if (t < 20) {
                    // Each of these clients owns one fader side.
                    const LONG volume = static_cast<LONG>(random() % 289);
                    status = Send(device, IOCTL_SNDHW_SET_VOLUME,
                                  MixerRequest(card, FaderSideChannel(t), static_cast<DWORD>(volume)));
                    if (status == 0)
                        lastVolume[t] = volume;
                } else {
                    // The others apply whole surround records of one value;
                    // every record read back must be whole too.
                    tagSURROUND_MIXER record{};
                    const LONG level = -static_cast<LONG>(random() % 1440);
                    for (LONG* word : {&record.lFrontLeft, &record.lFrontRight, &record.lRearLeft, &record.lRearRight,
                                       &record.lCentre, &record.lLfe})
                        *word = level;
                    record.lOperation = random() % 2 ? SURROUND_OP_READ : SURROUND_OP_APPLY;
                    tagCUSTOM_REQUEST request = CustomRequest(CUST_VANTOR_SURROUND_MIX, card);
                    std::memcpy(request.abParam, &record, sizeof record);
                    status = Send(device, IOCTL_SNDHW_CUSTOM, request, &record, sizeof record);
                    for (LONG word : {record.lFrontRight, record.lRearLeft, record.lRearRight, record.lCentre,
                                      record.lLfe}) {
                        if (status == 0 && word != record.lFrontLeft)
                            ++torn;
                    }
                }
                // An outage shows only as the documented errors.
                if (status != 0 && status != static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED) &&
                    status != static_cast<DWORD>(ERROR_BROKEN_PIPE))
                    ++unexpected;
                if (status == 0 && afterRestart && !back) {
                    back = true;
                    ++recovered;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            CloseHandle(device);
        });
    }
    std::this_thread::sleep_until(killAt);
    daemon.Kill();
    std::this_thread::sleep_until(restartAt);
    daemon.Start();
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    restarted = true;
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(recovered.load(), CLIENTS);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(unexpected.load(), 0);
    // What each fader client was last told it set is what the card holds.
    const tagHW_INFO info = ReadFirstCardHwInfo();
    for (int t = 0; t < 20; ++t)
        EXPECT_EQ(FaderSideVolume(info, t), lastVolume[t]) << "client " << t;
}

TEST_F(ConnectionTest, ADaemonOfTheOtherNameIsNoPrivateCard)
{
    // The user's driver settings name the 95 device: so would a daemon
    // started on demand.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver\\Settings", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "DeviceName", 0, REG_SZ, reinterpret_cast<const BYTE*>("95"), 3), ERROR_SUCCESS);
    RegCloseKey(key);
    CDaemonProcess daemon({});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    for (EDeviceMode mode : {EDeviceMode::Attach, EDeviceMode::Shared}) {
        SCOPED_TRACE(platform::device::DeviceModeName(mode));
        platform::device::SetDeviceMode(mode);
        EXPECT_EQ(OpenNtDevice(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        HANDLE device = CreateFileA("\\\\.\\" SNDHW_DEVICE_NAME_95, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
        EXPECT_EQ(EnumCards(device).size(), 1u);
        CloseHandle(device);
    }
    EXPECT_EQ(StateOwnerPid(), -1) << "no daemon took the card's state";
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver");
}

TEST_F(ConnectionTest, SharedModeStartsOneDaemonThatEveryProgramSees)
{
    // A runtime folder no earlier test has used (a start that failed there
    // is not tried again for a second).
    const std::string folder = vantor_test::MakeScratchSubfolder("shared");
    chmod(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    platform::device::SetDeviceMode(EDeviceMode::Shared);
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    m_startedDaemon = StateOwnerPid();
    ASSERT_GT(m_startedDaemon, 0) << "the daemon owns the card's state";
    const DWORD card = EnumCards(device).at(0);
    ASSERT_EQ(Send(device, IOCTL_SNDHW_SET_VOLUME, MixerRequest(card, ChannelId(8, SIDE_BOTH), 22)), 0u);

    // Another program, without any setup, sees the same card.
    const pid_t child = fork();
    if (child == 0) {
        HANDLE other = OpenNtDevice();
        const tagHW_INFO info = ReadHwInfo(other, EnumCards(other).at(0));
        _exit(other != INVALID_HANDLE_VALUE && info.aChannel[8].lVolumeLeft == 22 && StateOwnerPid() == m_startedDaemon
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A daemon that dies is started again by the next request.
    kill(m_startedDaemon, SIGKILL);
    for (int i = 0; i < 1000 && kill(m_startedDaemon, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const tagHW_INFO info = ReadHwInfo(device, card);
    EXPECT_EQ(info.aChannel[8].lVolumeLeft, 22) << "the set was kept before it was answered";
    const pid_t second = StateOwnerPid();
    EXPECT_GT(second, 0);
    EXPECT_NE(second, m_startedDaemon);
    m_startedDaemon = second;
    CloseHandle(device);
}

TEST_F(ConnectionTest, EmbeddedCardAndDaemonNeverBothOwnTheState)
{
    {
        CDaemonProcess daemon({"--persist"});
        ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
        driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), true);
        EXPECT_EQ(OpenNtDevice(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        // A card that keeps nothing owns nothing: it may run beside the daemon.
        driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
        HANDLE scratch = OpenNtDevice();
        EXPECT_NE(scratch, INVALID_HANDLE_VALUE);
        CloseHandle(scratch);
    }
    // Now the embedded card is first: the daemon is refused, and says why.
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), true);
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    CDaemonProcess daemon({"--persist"});
    EXPECT_FALSE(daemon.IsReady());
    EXPECT_NE(daemon.Log().find("belongs to the card embedded in"), std::string::npos) << daemon.Log();
    CloseHandle(device);
}

// As systemd starts it from the user's socket unit: the daemon takes the
// listening socket it is given (LISTEN_FDS), serves on it, and leaves it
// in place when it stops, for the next start on demand.
TEST_F(ConnectionTest, DaemonServesOnTheSocketSystemdPasses)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("activated");
    chmod(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string path = platform::device::DeviceSocketPath(SNDHW_DEVICE_NAME_NT);
    mkdir((folder + "/vantor").c_str(), 0700);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    std::string program = std::string(VANTOR_BINARY_DIR) + "/bin/vantor-driverd";
    std::string noPersist = "--no-persist";
    const pid_t child = fork();
    if (child == 0) {
        dup2(listener, 3);
        setenv("LISTEN_FDS", "1", 1);
        setenv("LISTEN_PID", std::to_string(getpid()).c_str(), 1);
        char* argv[] = {program.data(), noPersist.data(), nullptr};
        execv(argv[0], argv);
        _exit(127);
    }
    close(listener);
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(EnumCards(device).size(), 1u);
    CloseHandle(device);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat info{};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << "systemd's socket stays";
}

// Load on a persisting daemon, kill -9 at a random moment, start it again:
// every fader holds the value its client was last told was set, or the one
// whose answer the kill cut off.
TEST_F(ConnectionTest, NoAcknowledgedSetIsLostToKillNine)
{
    constexpr int KILLS = 200;
    constexpr int CLIENTS = 8;
    CDaemonProcess daemon({"--persist"});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    std::vector<LONG> acknowledged(CLIENTS, 0);
    std::vector<LONG> inFlight(CLIENTS, 0);
    std::mt19937 random(12);
    int checked = 0;
    int sets = 0;
    for (int round = 0; round < KILLS; ++round) {
        std::atomic<bool> stop{false};
        std::atomic<int> answered{0};
        std::vector<std::thread> clients;
        for (int t = 0; t < CLIENTS; ++t) {
            clients.emplace_back([&, t, seed = random()] {
                HANDLE device = OpenNtDevice();
                const std::vector<DWORD> cards = EnumCards(device);   // the kill may come first
                if (cards.empty()) {
                    CloseHandle(device);
                    return;
                }
                const DWORD card = cards[0];
                std::mt19937 values(seed);
                while (!stop) {
                    const LONG volume = static_cast<LONG>(values() % 289);
                    inFlight[t] = volume;
                    if (Send(device, IOCTL_SNDHW_SET_VOLUME,
                             MixerRequest(card, FaderSideChannel(t), static_cast<DWORD>(volume))))
                        break;
                    acknowledged[t] = volume;
                    ++answered;
                }
                CloseHandle(device);
            });
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        daemon.Kill();
        stop = true;
        for (std::thread& client : clients)
            client.join();
        sets += answered;
        daemon.Start();
        ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
        const tagHW_INFO info = ReadFirstCardHwInfo();
        for (int t = 0; t < CLIENTS; ++t) {
            const LONG held = FaderSideVolume(info, t);
            ASSERT_TRUE(held == acknowledged[t] || held == inFlight[t])
                << "round " << round << " client " << t << ": holds " << held << ", acknowledged "
                << acknowledged[t] << ", in flight " << inFlight[t];
            acknowledged[t] = inFlight[t] = held;
            ++checked;
        }
    }
    RecordProperty("acknowledged_sets", sets);
    RecordProperty("faders_checked", checked);
    std::printf("%d kills, %d acknowledged sets, %d fader values checked\n", KILLS, sets, checked);
}

} // namespace
