// Phono play-through as the panel builds it, on the embedded card under the
// virtual clock: the capture filter and the renderer found by their
// friendly name through the system device enumerator (two cards of the same
// name: the later one is used), the stream format set on the capture pin
// before anything is in a graph, QX_RIAA.ax in between, and the equalised
// turntable arriving in the second card's output tap with the filter's own
// response.
#include "DriverTestSupport.h"

#include "CRiaaEqualizer.h"

#include <IRiaaQuality.h>
#include <driver/EmbeddedDriver.h>
#include <dshow.h>
#include <platform/CWavFileReader.h>
#include <platform/clock.h>
#include <vantor_test/ScratchEnvironment.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <strings.h>
#include <thread>

using namespace driver_test;

namespace {

constexpr int RATE = 44100;
constexpr double LEVEL_DB = -20.0;

template <typename T>
void Release(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// RMS of the left channel from `first` on, leaving out the silence of a
// stalled stream (runs of exact zeros), in dB of full scale.
double LevelDb(const std::vector<int16_t>& samples, size_t stride, size_t first, size_t count)
{
    double sum = 0;
    size_t used = 0;
    size_t zeros = 0;
    for (size_t frame = first; frame < first + count && frame * stride < samples.size(); ++frame) {
        const int16_t value = samples[frame * stride];
        zeros = value == 0 ? zeros + 1 : 0;
        if (zeros >= 4)
            continue;
        sum += static_cast<double>(value) * value;
        ++used;
    }
    return sum > 0 ? 10.0 * std::log10(sum / used / (32768.0 * 32768.0)) : -200.0;
}

std::vector<int16_t> Tone(double frequency, size_t frames)
{
    std::vector<int16_t> stereo(frames * 2);
    const double amplitude = std::pow(10.0, LEVEL_DB / 20.0) * 32768.0;
    for (size_t i = 0; i < frames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * static_cast<double>(i) / RATE)));
    return stereo;
}

// The filter of the last device in `category` whose friendly name is
// `name` (letter case aside), as the panel binds it.
IBaseFilter* FindDevice(ICreateDevEnum* devices, REFCLSID category, const char* name, int* pnNamed)
{
    IEnumMoniker* monikers = nullptr;
    IBaseFilter* found = nullptr;
    *pnNamed = 0;
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK)
        return nullptr;
    IMoniker* moniker = nullptr;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
        IPropertyBag* bag = nullptr;
        if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)))) {
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_BSTR;
            if (SUCCEEDED(bag->Read(u"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR) {
                ++*pnNamed;
                const std::u16string text(value.bstrVal, SysStringLen(value.bstrVal));
                if (strcasecmp(std::string(text.begin(), text.end()).c_str(), name) == 0) {
                    Release(found);
                    EXPECT_EQ(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&found)),
                              S_OK);
                }
            }
            VariantClear(&value);
            bag->Release();
        }
        moniker->Release();
    }
    monikers->Release();
    return found;
}

// The filter's own answer to the tone, past its settling.
double FilteredLevelDb(double frequency)
{
    std::vector<int16_t> reference = Tone(frequency, RATE);
    CRiaaEqualizer equalizer;
    equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(RATE, TRUE));
    equalizer.ProcessBuffer(reference.data(), reference.size(), 2);
    return LevelDb(reference, 2, RATE / 4, RATE / 4);
}

// The level of the first output from a quarter second after the sound
// began, over a quarter second.
double SteadyLevelDb(const std::vector<int16_t>& tap)
{
    size_t start = 0;
    while (start * 6 < tap.size() && tap[start * 6] == 0)
        ++start;
    if ((start + RATE / 2) * 6 >= tap.size())
        return -300.0; // not half a second of sound
    return LevelDb(tap, 6, start + RATE / 4, RATE / 4);
}

class PhonoGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::clock::UseVirtual(0);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        m_hModule = LoadLibraryA((std::string(VANTOR_BINARY_DIR) + "/bin/QX_RIAA.ax").c_str());
        ASSERT_TRUE(m_hModule);
        auto registerServer = reinterpret_cast<HRESULT(STDMETHODCALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(m_hModule, "DllRegisterServer")));
        ASSERT_TRUE(registerServer);
        ASSERT_EQ(registerServer(), S_OK);
    }

    void TearDown() override
    {
        if (m_hDevice != INVALID_HANDLE_VALUE)
            CloseHandle(m_hDevice);
        m_pDaemon.reset();
        driver::ResetEmbeddedDriver();
        CoUninitialize();
        platform::clock::UseReal();
    }

    // Two product cards; only the second one's phono input carries the tone.
    void StartCards(double frequency)
    {
        m_strTap = vantor_test::MakeScratchSubfolder("phono") + "/out.wav";
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        std::string error;
        ASSERT_TRUE(config.ApplyOption("Cards", "vantor,vantor", &error)) << error;
        ASSERT_TRUE(config.ApplyOption("OutputTap", m_strTap, &error)) << error;
        driver::ConfigureEmbeddedDriver(config, false);
        auto card = driver::EmbeddedDriver();
        ASSERT_TRUE(card->SetSignal(1, 7, 0, {driver::ESignalKind::Sine, frequency, LEVEL_DB, ""}, &error)) << error;
        ASSERT_TRUE(card->SetSignal(1, 7, 1, {driver::ESignalKind::Sine, frequency, LEVEL_DB, ""}, &error)) << error;
        m_hDevice = OpenNtDevice();
        ASSERT_NE(m_hDevice, INVALID_HANDLE_VALUE);
        // What the panel does first: 44.1 kHz, record source phono, the
        // unequalised phono channel muted.
        for (DWORD handle : EnumCards(m_hDevice)) {
            ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_SAMPLE_RATE, MixerRequest(handle, 0, RATE)), 0u);
            ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM,
                           CustomRequest(CUST_VANTOR_RECORD_SOURCE, handle, VANTOR_REC_PHONO_MIC)),
                      0u);
            ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_MUTE, MixerRequest(handle, 0x70003, 1)), 0u);
        }
    }

    // One card in a daemon (which runs on the real clock, as does this
    // process then), its phono input carrying the tone.
    void StartDaemonCard(double frequency)
    {
        platform::clock::UseReal();
        m_strTap = vantor_test::MakeScratchSubfolder("phono-daemon") + "/out.wav";
        m_pDaemon = StartCardOn(true, {"OutputTap=" + m_strTap,
                                       "Signal=7=sine:" + std::to_string(static_cast<int>(frequency)) + ":-20"});
        ASSERT_TRUE(m_pDaemon && m_pDaemon->IsReady());
        m_hDevice = OpenNtDevice();
        ASSERT_NE(m_hDevice, INVALID_HANDLE_VALUE);
        const DWORD handle = EnumCards(m_hDevice).at(0);
        ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_SAMPLE_RATE, MixerRequest(handle, 0, RATE)), 0u);
        ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_RECORD_SOURCE, handle, VANTOR_REC_PHONO_MIC)),
                  0u);
        ASSERT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_MUTE, MixerRequest(handle, 0x70003, 1)), 0u);
    }

    // Builds and runs the graph for `milliseconds` of platform time, on a
    // device list of `cards` cards.
    void Play(int milliseconds, int cards = 2)
    {
        ICreateDevEnum* devices = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                   reinterpret_cast<void**>(&devices)),
                  S_OK);
        int named = 0;
        IBaseFilter* capture = FindDevice(devices, CLSID_AudioInputDeviceCategory, "VANTOR WAVE", &named);
        EXPECT_EQ(named, cards);
        IBaseFilter* render = FindDevice(devices, CLSID_AudioRendererCategory, "vantor wave", &named);
        Release(devices);
        ASSERT_TRUE(capture && render);

        // Found and configured before the filters are in any graph, with no
        // graph given to the builder.
        ICaptureGraphBuilder2* builder = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                                   reinterpret_cast<void**>(&builder)),
                  S_OK);
        IAMStreamConfig* config = nullptr;
        ASSERT_EQ(builder->FindInterface(&PIN_CATEGORY_CAPTURE, nullptr, capture, IID_IAMStreamConfig,
                                         reinterpret_cast<void**>(&config)),
                  S_OK);
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, RATE, RATE * 4, 4, 16, 0};
        AM_MEDIA_TYPE type{MEDIATYPE_Audio, MEDIASUBTYPE_PCM, TRUE, FALSE, 4, FORMAT_WaveFormatEx, nullptr,
                           sizeof format, reinterpret_cast<BYTE*>(&format)};
        ASSERT_EQ(config->SetFormat(&type), S_OK);
        IBaseFilter* riaa = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_RiaaFilter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                   IID_IBaseFilter, reinterpret_cast<void**>(&riaa)),
                  S_OK);

        IGraphBuilder* graph = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&graph)),
                  S_OK);
        ASSERT_EQ(graph->AddFilter(capture, u"Capture"), S_OK);
        ASSERT_EQ(graph->AddFilter(riaa, u"RIAA"), S_OK);
        ASSERT_EQ(graph->AddFilter(render, u"Render"), S_OK);
        IPin *captureOut = nullptr, *riaaIn = nullptr, *riaaOut = nullptr, *renderIn = nullptr;
        ASSERT_EQ(builder->FindPin(capture, PINDIR_OUTPUT, nullptr, nullptr, FALSE, 0, &captureOut), S_OK);
        ASSERT_EQ(builder->FindPin(riaa, PINDIR_INPUT, nullptr, nullptr, FALSE, 0, &riaaIn), S_OK);
        ASSERT_EQ(builder->FindPin(riaa, PINDIR_OUTPUT, nullptr, nullptr, FALSE, 0, &riaaOut), S_OK);
        ASSERT_EQ(builder->FindPin(render, PINDIR_INPUT, nullptr, nullptr, FALSE, 0, &renderIn), S_OK);
        ASSERT_EQ(graph->Connect(captureOut, riaaIn), S_OK);
        ASSERT_EQ(graph->Connect(riaaOut, renderIn), S_OK);

        IMediaControl* control = nullptr;
        ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)), S_OK);
        const HRESULT run = control->Run();
        ASSERT_TRUE(run == S_OK || run == S_FALSE) << std::hex << run;
        EXPECT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_SAMPLE_RATE, MixerRequest(EnumCards(m_hDevice).back(), 0, 48000)),
                  SNDHW_ERR_DRIVER_BUSY)
            << "the card's wave drivers are in use";
        // Each step lets the streaming thread pass a period through.
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
            if (platform::clock::IsVirtual()) {
                platform::clock::Advance(10000);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ASSERT_EQ(control->Stop(), S_OK);
        EXPECT_EQ(Send(m_hDevice, IOCTL_SNDHW_SET_SAMPLE_RATE, MixerRequest(EnumCards(m_hDevice).back(), 0, RATE)), 0u);
        for (IPin* pin : {captureOut, riaaIn, riaaOut, renderIn})
            pin->Release();
        graph->RemoveFilter(capture);
        graph->RemoveFilter(riaa);
        graph->RemoveFilter(render);
        Release(control);
        Release(graph);
        Release(config);
        Release(builder);
        Release(capture);
        Release(riaa);
        Release(render);
    }

    std::vector<int16_t> TapOf(const std::string& path)
    {
        CWavFileReader reader;
        std::string error;
        EXPECT_EQ(reader.Open(path, &error), CWavFileReader::EOpenResult::Opened) << error;
        std::vector<int16_t> samples(reader.Layout().dataBytes / 2);
        reader.Read(samples.data(), samples.size() * 2);
        return samples;
    }

    HMODULE m_hModule = nullptr;
    std::unique_ptr<CDaemonProcess> m_pDaemon;
    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
    std::string m_strTap;
};

TEST_F(PhonoGraphTest, TurntableArrivesEqualisedOnTheLaterCard)
{
    struct tagCASE {
        double dFrequency;
        double dNominalGainDb; // the RIAA curve at 44.1 kHz, high quality
    };
    const tagCASE CASES[] = {{20.0, 16.6}, {1000.0, -2.65}, {10000.0, -16.9}};
    for (const tagCASE& c : CASES) {
        SCOPED_TRACE(c.dFrequency);
        StartCards(c.dFrequency);
        Play(700);

        const double expected = FilteredLevelDb(c.dFrequency);
        EXPECT_NEAR(expected - LevelDb(Tone(c.dFrequency, RATE), 2, 0, RATE), c.dNominalGainDb, 0.5);

        const double measured = SteadyLevelDb(TapOf(m_strTap.substr(0, m_strTap.size() - 4) + "-2.wav"));
        EXPECT_NEAR(measured, expected, 0.5) << "half a second of sound reached the second card";
        RecordProperty("level_" + std::to_string(static_cast<int>(c.dFrequency)), std::to_string(measured - expected));
        ReadHwInfo(m_hDevice, EnumCards(m_hDevice)[0]); // the first card renders up to now
        EXPECT_EQ(LevelDb(TapOf(m_strTap), 6, 0, RATE), -200.0) << "the first card played nothing";
        CloseHandle(m_hDevice);
        m_hDevice = INVALID_HANDLE_VALUE;
        driver::ResetEmbeddedDriver();
        platform::clock::UseVirtual(0);
    }
}

TEST_F(PhonoGraphTest, TurntableArrivesEqualisedOverTheDaemon)
{
    StartDaemonCard(1000.0);
    Play(800, 1);
    EXPECT_NEAR(SteadyLevelDb(TapOf(m_strTap)), FilteredLevelDb(1000.0), 0.5);
}

} // namespace
