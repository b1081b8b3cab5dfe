// What phono play-through costs: the capture filter -> QX_RIAA.ax ->
// renderer graph streaming the card's phono input at 44.1 kHz on the real
// clock for a few seconds, as a share of one core (process CPU time, plus
// the daemon's over the daemon), next to the filter's own cost for the same
// audio. The difference is what the device filters, the wave streams and
// the card's engine cost beyond the filter. Runs in a scratch runtime
// folder and registry, and starts and stops its own daemon.
#include "BenchDaemon.h"
#include "CRiaaEqualizer.h"

#include <IRiaaQuality.h>
#include <driver/EmbeddedDriver.h>
#include <dshow.h>
#include <mmsystem.h>
#include <platform/device_mode.h>
#include <sndhw/SndHw.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int RATE = 44100;
constexpr double SECONDS = 3.0;
// Stays -1 until BM_PhonoGraph_Daemon starts the daemon. DaemonCpuSeconds returns 0 until then, so
// the embedded run counts this process alone.
pid_t g_daemon = -1;

// User plus system time of all threads in this process, so work done on the graph's streaming
// threads is included.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the daemon's user and system time from /proc, where they are fields 14 and 15, counted in
// clock ticks. At 100 ticks per second, 250 ticks are 2.5 seconds. Fields are split at white
// space, which relies on a process name without spaces. If the file cannot be read, the sum stays
// 0.
double DaemonCpuSeconds()
{
    if (g_daemon <= 0)
        return 0.0;
    std::ifstream stat("/proc/" + std::to_string(g_daemon) + "/stat");
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i == 14 || i == 15)
            ticks += std::stoull(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

using bench::OpenDevice;

// Puts the first card into the state the measurement needs: the sample rate that RunGraph also
// asks of the capture filter, and the phono input as the record source.
void Prepare(HANDLE device)
{
    tagENUM_CARDS_REPLY cards{};
    DWORD returned = 0;
    DeviceIoControl(device, IOCTL_SNDHW_ENUM_CARDS, nullptr, 0, &cards, sizeof cards, &returned, nullptr);
    tagMIXER_REQUEST rate{};
    rate.dwCardHandle = cards.adwCardHandle[0];
    rate.dwValue = RATE;
    DeviceIoControl(device, IOCTL_SNDHW_SET_SAMPLE_RATE, &rate, sizeof rate, nullptr, 0, &returned, nullptr);
    tagCUSTOM_REQUEST source{};
    source.dwFunction = CUST_VANTOR_RECORD_SOURCE;
    source.dwCardHandle = cards.adwCardHandle[0];
    const DWORD phono = VANTOR_REC_PHONO_MIC;
    // The parameter block is raw bytes, so the DWORD is copied in rather than assigned.
    std::memcpy(source.abParam, &phono, sizeof phono);
    DeviceIoControl(device, IOCTL_SNDHW_CUSTOM, &source, sizeof source, nullptr, 0, &returned, nullptr);
}

// Binds the first device of a category to a filter. The caller owns the returned reference; the
// result is null when any step fails.
IBaseFilter* Device(REFCLSID category)
{
    ICreateDevEnum* devices = nullptr;
    IEnumMoniker* monikers = nullptr;
    IMoniker* moniker = nullptr;
    IBaseFilter* filter = nullptr;
    // CreateClassEnumerator answers an empty category with S_FALSE and no enumerator. That counts
    // as success for SUCCEEDED, hence the comparison with S_OK before monikers is used.
    if (SUCCEEDED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                   reinterpret_cast<void**>(&devices))) &&
        devices->CreateClassEnumerator(category, &monikers, 0) == S_OK && monikers->Next(1, &moniker, nullptr) == S_OK)
        moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    for (IUnknown* object : {static_cast<IUnknown*>(moniker), static_cast<IUnknown*>(monikers),
                             static_cast<IUnknown*>(devices)}) {
        if (object)
            object->Release();
    }
    return filter;
}

// CPU seconds the running graph took over SECONDS of real time; negative
// when the graph could not be built.
double RunGraph()
{
    IBaseFilter* capture = Device(CLSID_AudioInputDeviceCategory);
    IBaseFilter* render = Device(CLSID_AudioRendererCategory);
    IBaseFilter* riaa = nullptr;
    IGraphBuilder* graph = nullptr;
    ICaptureGraphBuilder2* builder = nullptr;
    IAMStreamConfig* config = nullptr;
    // The results of these three calls are not looked at one by one: a failed call leaves its
    // pointer null, and the condition below tests them all together.
    CoCreateInstance(CLSID_RiaaFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&riaa));
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, reinterpret_cast<void**>(&graph));
    CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                     reinterpret_cast<void**>(&builder));
    // Stays negative unless the graph really ran; Report takes that as the failure mark.
    double cpu = -1.0;
    if (capture && render && riaa && graph && builder &&
        SUCCEEDED(builder->FindInterface(&PIN_CATEGORY_CAPTURE, nullptr, capture, IID_IAMStreamConfig,
                                         reinterpret_cast<void**>(&config)))) {
        // 16-bit stereo makes 4 bytes per frame, so 44,100 frames are 176,400 bytes per second.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, RATE, RATE * 4, 4, 16, 0};
        AM_MEDIA_TYPE type{MEDIATYPE_Audio, MEDIASUBTYPE_PCM, TRUE, FALSE, 4, FORMAT_WaveFormatEx, nullptr,
                           sizeof format, reinterpret_cast<BYTE*>(&format)};
        // The format has to be set before the pins are connected, since the connection settles the
        // media type. type points at the local format, so there is nothing to free.
        config->SetFormat(&type);
        graph->AddFilter(capture, u"Capture");
        graph->AddFilter(riaa, u"RIAA");
        graph->AddFilter(render, u"Render");
        IPin *out = nullptr, *in = nullptr, *riaaOut = nullptr, *renderIn = nullptr;
        builder->FindPin(capture, PINDIR_OUTPUT, nullptr, nullptr, FALSE, 0, &out);
        builder->FindPin(riaa, PINDIR_INPUT, nullptr, nullptr, FALSE, 0, &in);
        builder->FindPin(riaa, PINDIR_OUTPUT, nullptr, nullptr, FALSE, 0, &riaaOut);
        builder->FindPin(render, PINDIR_INPUT, nullptr, nullptr, FALSE, 0, &renderIn);
        IMediaControl* control = nullptr;
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        // The conditions run in order: capture to equaliser, equaliser to renderer, then Run. The
        // input side is connected first so that the equaliser knows its input type when its output
        // is connected.
        if (out && in && riaaOut && renderIn && control && SUCCEEDED(graph->Connect(out, in)) &&
            SUCCEEDED(graph->Connect(riaaOut, renderIn)) && SUCCEEDED(control->Run())) {
            // Sampled after Run and again before Stop, so building and tearing down the graph are
            // left out. The sleeping thread itself adds next to nothing.
            const double start = ProcessCpuSeconds() + DaemonCpuSeconds();
            std::this_thread::sleep_for(std::chrono::duration<double>(SECONDS));
            cpu = ProcessCpuSeconds() + DaemonCpuSeconds() - start;
            control->Stop();
        }
        // Pins and the control interface are released before their filters leave the graph. Those
        // never obtained are null and are skipped.
        for (IUnknown* object : {static_cast<IUnknown*>(control), static_cast<IUnknown*>(out),
                                 static_cast<IUnknown*>(in), static_cast<IUnknown*>(riaaOut),
                                 static_cast<IUnknown*>(renderIn)}) {
            if (object)
                object->Release();
        }
        graph->RemoveFilter(capture);
        graph->RemoveFilter(riaa);
        graph->RemoveFilter(render);
    }
    for (IUnknown* object : {static_cast<IUnknown*>(config), static_cast<IUnknown*>(builder),
                             static_cast<IUnknown*>(graph), static_cast<IUnknown*>(riaa),
                             static_cast<IUnknown*>(render), static_cast<IUnknown*>(capture)}) {
        if (object)
            object->Release();
    }
    return cpu;
}

// CPU seconds the equaliser alone takes for SECONDS of the same audio.
double FilterCpuSeconds()
{
    // 3 seconds at 44,100 Hz are 132,300 frames, or 264,600 interleaved samples.
    std::vector<int16_t> audio(static_cast<size_t>(RATE * SECONDS) * 2);
    // A repeatable, noise-like signal between -3276 and 3276, about a tenth of full scale. For i =
    // 1, 7919 % 6553 = 1366, which gives -1910.
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<int16_t>((i * 7919) % 6553 - 3276);
    CRiaaEqualizer equalizer;
    equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(RATE, TRUE));
    // The clock starts after the audio and the coefficients are ready, so only the processing is
    // measured.
    const double start = ProcessCpuSeconds();
    // In the graph's 10 ms pieces.
    const size_t piece = RATE / 100 * 2;
    // A piece is 441 frames or 882 samples, which makes 300 pieces here. The min keeps the last
    // one inside the buffer should RATE or SECONDS change.
    for (size_t at = 0; at < audio.size(); at += piece)
        equalizer.ProcessBuffer(audio.data() + at, std::min(piece, audio.size() - at), 2);
    benchmark::DoNotOptimize(audio.data());
    return ProcessCpuSeconds() - start;
}

// Whether the wave channel's meter moved: the equalised phono reached the
// card's mixer.
bool SoundArrived(HANDLE device)
{
    tagENUM_CARDS_REPLY cards{};
    DWORD returned = 0;
    DeviceIoControl(device, IOCTL_SNDHW_ENUM_CARDS, nullptr, 0, &cards, sizeof cards, &returned, nullptr);
    tagMIXER_REQUEST request{};
    request.dwCardHandle = cards.adwCardHandle[0];
    // Zeroed, so a request that fails reads as no sound.
    LONG meters[22] = {};
    DeviceIoControl(device, IOCTL_SNDHW_GET_PEAK_METERS, &request, sizeof request, meters, sizeof meters, &returned,
                    nullptr);
    return meters[0] > 0;
}

// Publishes the figures only for a graph that ran and was heard by the card; otherwise a silent
// graph would pass for a cheap one.
void Report(benchmark::State& state, double graph, HANDLE device)
{
    if (graph < 0) {
        state.SkipWithError("the graph could not be built");
        return;
    }
    if (!SoundArrived(device)) {
        state.SkipWithError("no sound reached the card");
        return;
    }
    const double filter = FilterCpuSeconds();
    // Shares of one core: 0.06 CPU seconds over 3 seconds are 2 percent. If the filter alone takes
    // 0.015 seconds, that is 0.5 percent, and 1.5 percent lies beyond it.
    state.counters["graph_core_pct"] = 100.0 * graph / SECONDS;
    state.counters["filter_core_pct"] = 100.0 * filter / SECONDS;
    state.counters["beyond_filter_core_pct"] = 100.0 * (graph - filter) / SECONDS;
}

void BM_PhonoGraph_Embedded(benchmark::State& state)
{
    for (auto _ : state) {
        HANDLE device = OpenDevice();
        Prepare(device);
        // RunGraph is evaluated as an argument, so the graph has already stopped when Report reads
        // the meter.
        Report(state, RunGraph(), device);
        CloseHandle(device);
    }
}

void BM_PhonoGraph_Daemon(benchmark::State& state)
{
    for (auto _ : state) {
        // Started before OpenDevice so that the device is opened with the daemon already running.
        // The signal is the one main gives the embedded driver, which keeps the two benchmarks
        // comparable.
        g_daemon = bench::StartDaemon(VANTOR_BINARY_DIR, {"--Signal=7=sine:1000:-20"});
        HANDLE device = OpenDevice();
        Prepare(device);
        Report(state, RunGraph(), device);
        CloseHandle(device);
    }
}

} // namespace

// One iteration already lasts over 3 seconds, and the result is in the counters rather than in the
// reported time. The embedded run is registered first because the daemon, once started, keeps
// running until main stops it.
BENCHMARK(BM_PhonoGraph_Embedded)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhonoGraph_Daemon)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Comes first, so that the driver set-up and the filter registration below already work in the
    // scratch world.
    const std::string folder = bench::MakeWorld();
    if (folder.empty()) {
        std::fprintf(stderr, "wave_bench: no scratch folder\n");
        return 1;
    }
    driver::CDriverConfig config = driver::CDriverConfig::Default();
    if (!config.ApplyOption("Signal", "7=sine:1000:-20", nullptr))
        return 1; // cannot happen: the option is ours
    // The embedded driver gets its configuration before the first OpenDevice.
    driver::ConfigureEmbeddedDriver(config, false);
    CoInitialize(nullptr);
    HANDLE card = OpenDevice();
    if (mixerGetNumDevs() == 0) {
        std::fprintf(stderr, "wave_bench: the card has no wave device\n");
        return 1;
    }
    CloseHandle(card);
    // Registering the module is what lets RunGraph create the equaliser by its class ID. A module
    // that does not load and one without the export both end up as E_FAIL.
    HMODULE module = LoadLibraryA((std::string(VANTOR_BINARY_DIR) + "/bin/QX_RIAA.ax").c_str());
    auto registerServer = module ? reinterpret_cast<HRESULT(STDMETHODCALLTYPE*)()>(
                                       reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")))
                                 : nullptr;
    const HRESULT registered = registerServer ? registerServer() : E_FAIL;
    if (FAILED(registered)) {
        std::fprintf(stderr, "wave_bench: QX_RIAA.ax not registered (0x%08X)\n", static_cast<unsigned>(registered));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The daemon is stopped before its scratch folder is removed.
    bench::StopDaemon(g_daemon);
    CoUninitialize();
    bench::RemoveWorld(folder);
    return 0;
}
