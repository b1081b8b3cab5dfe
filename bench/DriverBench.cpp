// Device channel figures: the round trip of IOCTL_SNDHW_GET_HW_INFO and
// IOCTL_SNDHW_GET_PEAK_METERS over the embedded card and over the daemon
// (median of the repetitions, microseconds), and daemon requests per second
// with 16 clients at once. Runs in a scratch runtime folder and registry,
// and starts and stops its own daemon.
#include "BenchDaemon.h"

#include <driver/EmbeddedDriver.h>
#include <platform/device_mode.h>
#include <sndhw/SndHw.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

pid_t g_daemon = -1;

using bench::OpenDevice;

DWORD FirstCard(HANDLE device)
{
    tagENUM_CARDS_REPLY reply{};
    DWORD returned = 0;
    DeviceIoControl(device, IOCTL_SNDHW_ENUM_CARDS, nullptr, 0, &reply, sizeof reply, &returned, nullptr);
    return reply.adwCardHandle[0];
}

void RoundTrip(benchmark::State& state, HANDLE device, DWORD code, DWORD replyLength)
{
    tagMIXER_REQUEST request{};
    request.dwCardHandle = FirstCard(device);
    BYTE reply[512];
    DWORD returned = 0;
    for (auto _ : state) {
        if (!DeviceIoControl(device, code, &request, sizeof request, reply, replyLength, &returned, nullptr)) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
}

// The embedded card answers only while no daemon runs; the daemon is
// started after the embedded figures and the embedded card made absent.
void BM_Embedded_GetHwInfo(benchmark::State& state)
{
    HANDLE device = OpenDevice();
    RoundTrip(state, device, IOCTL_SNDHW_GET_HW_INFO, sizeof(tagHW_INFO));
    CloseHandle(device);
}

// A set that changes the card: answered once the state is in the registry
// (a card that keeps its state) or at once (one that keeps nothing).
void SetVolumes(benchmark::State& state)
{
    HANDLE device = OpenDevice();
    tagMIXER_REQUEST request{};
    request.dwCardHandle = FirstCard(device);
    request.dwChannel = 0x60003;
    DWORD returned = 0;
    for (auto _ : state) {
        request.dwValue = request.dwValue == 10 ? 11 : 10;
        if (!DeviceIoControl(device, IOCTL_SNDHW_SET_VOLUME, &request, sizeof request, nullptr, 0, &returned, nullptr)) {
            state.SkipWithError("request failed");
            break;
        }
    }
    CloseHandle(device);
}

void BM_Embedded_SetVolumeKept(benchmark::State& state)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), true);
    SetVolumes(state);
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
}

void BM_Embedded_SetVolumeNotKept(benchmark::State& state) { SetVolumes(state); }

void BM_Embedded_GetPeakMeters(benchmark::State& state)
{
    HANDLE device = OpenDevice();
    RoundTrip(state, device, IOCTL_SNDHW_GET_PEAK_METERS, 88);
    CloseHandle(device);
}

void StartDaemon()
{
    if (g_daemon <= 0)
        g_daemon = bench::StartDaemon(VANTOR_BINARY_DIR, {"--Signal=6=sine:1000:-6,7=noise:-20"});
}

void BM_Daemon_GetHwInfo(benchmark::State& state)
{
    StartDaemon();
    HANDLE device = OpenDevice();
    RoundTrip(state, device, IOCTL_SNDHW_GET_HW_INFO, sizeof(tagHW_INFO));
    CloseHandle(device);
}

void BM_Daemon_GetPeakMeters(benchmark::State& state)
{
    StartDaemon();
    HANDLE device = OpenDevice();
    RoundTrip(state, device, IOCTL_SNDHW_GET_PEAK_METERS, 88);
    CloseHandle(device);
}

// Mixed requests from each client thread on its own handle.
void BM_Daemon_ConcurrentClients(benchmark::State& state)
{
    if (state.thread_index() == 0)
        StartDaemon();
    HANDLE device = OpenDevice();
    tagMIXER_REQUEST request{};
    request.dwCardHandle = FirstCard(device);
    request.dwChannel = (static_cast<DWORD>(state.thread_index() % 10) << 16) | 1;
    BYTE reply[512];
    DWORD returned = 0;
    int turn = 0;
    for (auto _ : state) {
        const DWORD code = (++turn % 3 == 0) ? IOCTL_SNDHW_SET_VOLUME
                           : (turn % 3 == 1) ? IOCTL_SNDHW_GET_PEAK_METERS : IOCTL_SNDHW_GET_HW_INFO;
        request.dwValue = static_cast<DWORD>(turn % 289);
        if (!DeviceIoControl(device, code, &request, sizeof request, reply, code == IOCTL_SNDHW_SET_VOLUME ? 0 : 324,
                             &returned, nullptr)) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    CloseHandle(device);
}

} // namespace

BENCHMARK(BM_Embedded_GetHwInfo)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Embedded_SetVolumeKept)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Embedded_SetVolumeNotKept)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Embedded_GetPeakMeters)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Daemon_GetHwInfo)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Daemon_GetPeakMeters)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Daemon_ConcurrentClients)->Threads(16)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const std::string folder = bench::MakeWorld();
    if (folder.empty())
        return 1;
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::StopDaemon(g_daemon);
    bench::RemoveWorld(folder);
    return 0;
}
