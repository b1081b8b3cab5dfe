// The card's audio engine under the virtual clock: exact meters for known
// signals through the codec gain, fader, pan, mute and master, exact sample
// counts, and the same peaks however the time is cut into reads.
#include "DriverTestSupport.h"

#include <driver/CSimulatedDriver.h>
#include <platform/clock.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>

using namespace driver_test;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::UseVirtual(0); }
    void TearDown() override { platform::clock::UseReal(); }

    void Start(const char* signals)
    {
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        std::string error;
        ASSERT_TRUE(config.ApplyOption("Signal", signals, &error)) << error;
        m_pDriver = std::make_unique<driver::CSimulatedDriver>(config, false);
    }

    DWORD Mixer(DWORD code, DWORD channel, DWORD value)
    {
        const tagMIXER_REQUEST request = MixerRequest(m_pDriver->CardHandleOf(0), channel, value);
        DWORD returned = 0;
        return m_pDriver->Control(code, &request, sizeof request, nullptr, 0, &returned);
    }

    DWORD Custom(DWORD function, DWORD p1, DWORD p2 = 0)
    {
        const tagCUSTOM_REQUEST request = CustomRequest(function, m_pDriver->CardHandleOf(0), p1, p2);
        DWORD returned = 0;
        return m_pDriver->Control(IOCTL_SNDHW_CUSTOM, &request, sizeof request, nullptr, 0, &returned);
    }

    std::array<LONG, 22> Meters()
    {
        std::array<LONG, 22> meters{};
        const tagMIXER_REQUEST request = MixerRequest(m_pDriver->CardHandleOf(0));
        DWORD returned = 0;
        EXPECT_EQ(m_pDriver->Control(IOCTL_SNDHW_GET_PEAK_METERS, &request, sizeof request, meters.data(), 88, &returned), 0u);
        return meters;
    }

    std::unique_ptr<driver::CSimulatedDriver> m_pDriver;
};

TEST_F(AudioEngineTest, MetersFollowGainFaderMuteAndMaster)
{
    // 1 kHz at 48 kHz reaches full scale at every twelfth sample.
    Start("6=sine:1000:0,7L=sine:1000:-12");
    ASSERT_EQ(Mixer(IOCTL_SNDHW_SET_VOLUME, 0x60002, 12), 0u);        // -6 dB on the right side
    ASSERT_EQ(Custom(CUST_CORVEX_CODEC_IN_VOLUME, 4, 60), 0u);         // +6 dB on phono/mic left
    ASSERT_EQ(Mixer(IOCTL_SNDHW_SET_MUTE, 0x60001, 1), 0u);            // left side of line in muted
    ASSERT_EQ(Mixer(IOCTL_SNDHW_SET_VOLUME, 0xA0003, 20), 0u);         // master -10 dB
    platform::clock::Advance(80000);
    auto meters = Meters();
    EXPECT_EQ(meters[12], 255) << "meters show the level before the fader";
    EXPECT_EQ(meters[13], 255);
    EXPECT_EQ(meters[14], 128) << "-12 dB signal with +6 dB gain";
    EXPECT_EQ(meters[15], 0);
    // Output: right = line right at -6 dB; left = phono left at -6 dB; both -10 dB master.
    EXPECT_EQ(meters[20], 40);
    EXPECT_EQ(meters[21], 40);

    tagCUSTOM_REQUEST post = CustomRequest(CUST_SET_DIGITAL_MIXER_INFO, m_pDriver->CardHandleOf(0));
    post.abParam[1] = 1;
    DWORD returned = 0;
    ASSERT_EQ(m_pDriver->Control(IOCTL_SNDHW_CUSTOM, &post, sizeof post, nullptr, 0, &returned), 0u);
    platform::clock::Advance(80000);
    meters = Meters();
    EXPECT_EQ(meters[12], 0) << "after the fader: muted";
    EXPECT_EQ(meters[13], 128) << "after the fader: -6 dB";
}

TEST_F(AudioEngineTest, PanMovesASideToTheOtherOutput)
{
    Start("6L=sine:1000:0");
    ASSERT_EQ(Mixer(IOCTL_SNDHW_SET_PAN, 0x60001, 100), 0u);
    platform::clock::Advance(10000);
    auto meters = Meters();
    EXPECT_EQ(meters[20], 0);
    EXPECT_EQ(meters[21], 255);
    ASSERT_EQ(Mixer(IOCTL_SNDHW_SET_PAN, 0x60001, 50), 0u);
    platform::clock::Advance(10000);
    meters = Meters();
    EXPECT_EQ(meters[20], 128);
    EXPECT_EQ(meters[21], 128);
}

TEST_F(AudioEngineTest, PeaksStartAgainAfterEveryRead)
{
    Start("5=noise:-6");
    platform::clock::Advance(80000);
    EXPECT_GT(Meters()[10], 100);
    EXPECT_EQ(Meters()[10], 0) << "no time has passed since the last read";
}

TEST_F(AudioEngineTest, SameSamplesHoweverTheTimeIsCut)
{
    // Noise peaks depend on every sample: cutting the same 80 ms into reads
    // of different sizes must give the same highest peak.
    const uint64_t cuts[][4] = {{80000, 0, 0, 0}, {1, 39999, 40000, 0}, {333, 7777, 50000, 21890}};
    LONG reference = -1;
    for (const auto& cut : cuts) {
        platform::clock::UseVirtual(0);
        Start("3R=noise:-3");
        LONG highest = 0;
        for (uint64_t step : cut) {
            if (step == 0)
                continue;
            platform::clock::Advance(step);
            highest = std::max(highest, Meters()[7]);
        }
        if (reference < 0)
            reference = highest;
        EXPECT_EQ(highest, reference);
    }
    EXPECT_GT(reference, 0);
}

// A 48 kHz mono WAV file, silent but for one sample of half scale at `spike`.
std::string WriteSpikeWav(size_t frames, size_t spike)
{
    const std::string path = vantor_test::MakeScratchSubfolder("wav") + "/spike.wav";
    std::vector<int16_t> samples(frames, 0);
    samples[spike] = 16384;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * 2);
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF", 4);
    u32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(48000);
    u32(96000);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(dataBytes);
    file.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return path;
}

TEST_F(AudioEngineTest, RendersExactlyTheSamplesTheClockAllows)
{
    const std::string path = WriteSpikeWav(48000, 4800);
    Start(("0=wav:" + path).c_str());
    platform::clock::Advance(100000); // samples 0..4799
    EXPECT_EQ(Meters()[0], 0);
    platform::clock::Advance(21); // 100.021 ms: sample 4800 is due
    const auto meters = Meters();
    EXPECT_EQ(meters[0], 128);
    EXPECT_EQ(meters[1], 128) << "a mono file feeds both sides";

}

TEST_F(AudioEngineTest, RunsAtTheCardsSampleRate)
{
    // At 96 kHz the file's 48 kHz samples last two card samples each, so the
    // spike is due after 9600 card samples: still 100 ms.
    const std::string path = WriteSpikeWav(48000, 4800);
    Start(("0=wav:" + path).c_str());
    ASSERT_EQ(Mixer(IOCTL_SNDHW_SET_SAMPLE_RATE, 0, 96000), 0u);
    platform::clock::Advance(100000);
    EXPECT_EQ(Meters()[0], 0);
    platform::clock::Advance(11); // one more card sample at 96 kHz
    EXPECT_EQ(Meters()[0], 128);
}

TEST_F(AudioEngineTest, UnreadableWavFilesAreNamedErrors)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("badwav");
    std::ofstream(folder + "/short.wav", std::ios::binary) << "RIFF\x04\0\0\0WAVEfmt ";
    for (const std::string& path : {folder + "/missing.wav", folder + "/short.wav"}) {
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        ASSERT_TRUE(config.ApplyOption("Signal", "2=wav:" + path, nullptr));
        std::string error;
        EXPECT_FALSE(driver::CSimulatedDriver::CheckSignals(config, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

} // namespace
