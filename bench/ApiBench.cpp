// One refresh of the mixer page as the panel does it: UpdateHwInfo, volume
// and mute of all ten channels, the product card's getters and 22 peak
// meters. Measured against the embedded card and against vantor-driverd.
#include <vantorapi/VantorApi.h>

#include <driver/EmbeddedDriver.h>
#include <platform/device_mode.h>
#include <platform/device_protocol.h>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Times a full refresh of the mixer page, once with the card inside this process and once through
// a daemon. RunRefreshes opens the driver before the timed loop, so only the refreshes themselves
// are measured. For the daemon run, CDaemonProcess sets a private runtime folder, starts
// vantor-driverd and waits for it. The environment is handed to the child through environ, which
// is how it finds the same folder.
extern char** environ;

namespace {

void RefreshPage(CVantor& card, benchmark::State& state)
{
    int aLevels[SNDHW_PEAK_METERS];
    card.UpdateHwInfo();
    int nSum = 0;
    for (int i = 0; i < SNDHW_CHANNELS; ++i) {
        // Builds the channel id with the index in the upper 16 bits; the right side differs only
        // in the lower half.
        DWORD dwLeft = static_cast<DWORD>(i) << 16 | SIDE_LEFT;
        DWORD dwRight = static_cast<DWORD>(i) << 16 | SIDE_RIGHT;
        nSum += card.GetVolume(dwLeft) + card.GetVolume(dwRight) + card.GetMute(dwLeft) + card.GetMute(dwRight);
    }
    nSum += static_cast<int>(card.Vantor_GetInputForLineIn()) + static_cast<int>(card.Vantor_GetInputForMicIn()) +
            static_cast<int>(card.Vantor_GetInputForDigIn()) + static_cast<int>(card.Vantor_GetRecordSource()) +
            static_cast<int>(card.Vantor_GetSpeakerConfig()) +
            card.Vantor_GetSensauraForStereo() + card.Vantor_GetPhonoMode();
    for (unsigned char nInput = 0; nInput < 6; ++nInput)
        nSum += card.Vantor_GetCodecInputVolume(nInput);
    if (card.GetPeakMeters(aLevels, sizeof(aLevels)) != 0)
        state.SkipWithError("peak meters refused");
    // The sum and the levels are marked as used, so the optimizer cannot drop the reads that
    // produced them.
    benchmark::DoNotOptimize(nSum);
    benchmark::DoNotOptimize(aLevels);
}

void RunRefreshes(benchmark::State& state)
{
    CCorvex corvex;
    // The order counts: the card slot is looked at only after the driver has opened. The pointer
    // cast gives null for another kind of card, so the reference cast further down cannot throw.
    if (!corvex.InitializeDriver() || !dynamic_cast<CVantor*>(corvex.m_apCards[0])) {
        state.SkipWithError("no product card");
        return;
    }
    CVantor& card = dynamic_cast<CVantor&>(*corvex.m_apCards[0]);
    for (auto _ : state)
        RefreshPage(card, state);
    // kIsRate divides the count by the elapsed time: 5000 refreshes in 2 seconds are shown as
    // 2500.
    state.counters["refreshes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PageRefreshEmbedded(benchmark::State& state)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    RunRefreshes(state);
    // Comes after RunRefreshes has returned and its CCorvex is gone, so no card object is still
    // using the embedded driver.
    driver::ResetEmbeddedDriver();
}
BENCHMARK(BM_PageRefreshEmbedded)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A daemon of our own in a runtime folder of our own.
class CDaemonProcess
{
public:
    // The process id in the folder name keeps parallel runs apart. The variable is set before the
    // spawn, so the daemon inherits it and both sides look for the socket in the same place.
    // posix_spawn reports failure by its return value, and -1 then marks that there is no child.
    CDaemonProcess()
    {
        m_strRuntime = std::filesystem::temp_directory_path() / ("vantor-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_strRuntime);
        setenv("XDG_RUNTIME_DIR", m_strRuntime.c_str(), 1);
        std::string strDaemon = VANTOR_BINARY_DIR "/bin/vantor-driverd";
        char szNoPersist[] = "--no-persist";
        char* apszArgs[] = {strDaemon.data(), szNoPersist, nullptr};
        if (posix_spawn(&m_pid, strDaemon.c_str(), nullptr, nullptr, apszArgs, environ) != 0)
            m_pid = -1;
    }
    // Waits for the daemon to end before deleting the folder it uses, which also reaps the child.
    // remove_all gets an error_code so that a failed deletion does not throw out of the
    // destructor.
    ~CDaemonProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        std::error_code error;
        std::filesystem::remove_all(m_strRuntime, error);
    }
    // Waits (up to five seconds) until the daemon's socket answers.
    bool WaitReady()
    {
        // 500 tries with 10 ms between them make the five seconds. If the spawn failed, m_pid is
        // -1 and the loop ends before its first try.
        for (int i = 0; i < 500 && m_pid > 0; ++i) {
            HANDLE hDevice = CreateFileA("\\\\.\\" SNDHW_DEVICE_NAME_NT, GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            bool bSocket = std::filesystem::exists(platform::device::DeviceSocketPath(SNDHW_DEVICE_NAME_NT));
            if (hDevice != INVALID_HANDLE_VALUE)
                CloseHandle(hDevice);
            // An open handle alone is not enough: the socket must also exist in our runtime
            // folder.
            if (hDevice != INVALID_HANDLE_VALUE && bSocket)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::string m_strRuntime;
    pid_t m_pid = -1;
};

void BM_PageRefreshDaemon(benchmark::State& state)
{
    // Only the daemon has the device, and none other is started.
    platform::device::SetDeviceMode(platform::device::EDeviceMode::Attach);
    // Outlives the CCorvex inside RunRefreshes, so the device is closed before the daemon is told
    // to stop.
    CDaemonProcess daemon;
    if (!daemon.WaitReady()) {
        state.SkipWithError("vantor-driverd did not start");
        return;
    }
    RunRefreshes(state);
    driver::ResetEmbeddedDriver();
}
// Real time matters here, because the daemon does its share in another process, which this
// process's CPU time would not include.
BENCHMARK(BM_PageRefreshDaemon)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
