// The card's wave streams under the virtual clock: sound buffers routed by
// speaker mask to exactly one output, FIFO playback that arrives sample for
// sample, capture of the record source before its fader and at another
// rate, and the wave drivers busy while a stream is open. What the card
// plays is read back from its output tap.
#include "DriverTestSupport.h"

#include <driver/CSimulatedDriver.h>
#include <platform/CWavFileReader.h>
#include <platform/clock.h>
#include <platform/wave_driver.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace driver_test;

namespace {

// Talks to a simulated driver through its control codes and moves a virtual clock by hand, so
// streams yield predictable sample counts. A test calls Start, opens a stream, and then writes,
// plays or reads through the request helpers, with Advance in between to let card time pass. Tap
// makes the card render up to the present before it reads the output file. The clock is global
// state: SetUp puts it at zero and TearDown returns it to real time for whatever runs next.
class WaveStreamTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::UseVirtual(0); }
    void TearDown() override { platform::clock::UseReal(); }

    // The options have to be in the configuration before the driver is built from it. When a test
    // calls Start again, the new driver is constructed first and the assignment then destroys the
    // old one.
    void Start(const char* signals = "")
    {
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        std::string error;
        if (*signals) {
            ASSERT_TRUE(config.ApplyOption("Signal", signals, &error)) << error;
        }
        m_strTap = vantor_test::MakeScratchSubfolder("tap") + "/out.wav";
        ASSERT_TRUE(config.ApplyOption("OutputTap", m_strTap, &error)) << error;
        m_pDriver = std::make_unique<driver::CSimulatedDriver>(config, false);
        m_dwCard = m_pDriver->CardHandleOf(0);
    }

    DWORD Call(DWORD code, const void* in, DWORD inLength, void* out = nullptr, DWORD outLength = 0,
               DWORD* returned = nullptr)
    {
        DWORD ignored = 0;
        // Control is handed a valid place for the returned length even when the caller does not
        // want it.
        return m_pDriver->Control(code, in, inLength, out, outLength, returned ? returned : &ignored);
    }

    // Expects success, so refused opens are tested with Call directly. The buffer size is in bytes
    // and stays 0 for FIFO and capture streams.
    DWORD Open(DWORD kind, DWORD channels, DWORD rate, DWORD mask = 0, DWORD bufferBytes = 0)
    {
        const tagWAVE_OPEN_REQUEST open{m_dwCard, kind, channels, rate, mask, bufferBytes};
        DWORD stream = 0;
        EXPECT_EQ(Call(IOCTL_WAVE_OPEN_STREAM, &open, sizeof open, &stream, sizeof stream), 0u);
        return stream;
    }

    // The meaning of value depends on the code: play flags for Play, a byte position for
    // SetPosition.
    DWORD StreamCall(DWORD code, DWORD stream, DWORD value = 0)
    {
        const tagWAVE_STREAM_REQUEST request{m_dwCard, stream, value};
        return Call(code, &request, sizeof request);
    }

    DWORD Write(DWORD stream, const std::vector<int16_t>& samples, DWORD offset = 0)
    {
        // The request and the samples travel in one block, with the samples directly after the
        // header. The offset goes in the request's last field, and the result is the number of
        // bytes the driver accepted.
        std::vector<BYTE> block(sizeof(tagWAVE_STREAM_REQUEST) + samples.size() * 2);
        const tagWAVE_STREAM_REQUEST request{m_dwCard, stream, offset};
        std::memcpy(block.data(), &request, sizeof request);
        std::memcpy(block.data() + sizeof request, samples.data(), samples.size() * 2);
        DWORD accepted = 0;
        EXPECT_EQ(Call(IOCTL_WAVE_WRITE, block.data(), static_cast<DWORD>(block.size()), &accepted, sizeof accepted),
                  0u);
        return accepted;
    }

    std::vector<int16_t> Read(DWORD stream, DWORD bytes)
    {
        // The byte count is an upper limit. The vector is cut to what was returned, so an empty
        // stream gives an empty vector.
        std::vector<int16_t> samples(bytes / 2);
        const tagWAVE_STREAM_REQUEST request{m_dwCard, stream, 0};
        DWORD returned = 0;
        EXPECT_EQ(Call(IOCTL_WAVE_READ, &request, sizeof request, samples.data(), bytes, &returned), 0u);
        samples.resize(returned / 2);
        return samples;
    }

    // The tap's frames so far (six channels each), after rendering to now.
    std::vector<int16_t> Tap()
    {
        const tagMIXER_REQUEST request = MixerRequest(m_dwCard);
        tagHW_INFO hw{};
        // The content of hw is not used. The call is made because it brings the rendering up to
        // the current clock; without it the file could end early.
        EXPECT_EQ(Call(IOCTL_SNDHW_GET_HW_INFO, &request, sizeof request, &hw, sizeof hw), 0u);
        CWavFileReader reader;
        std::string error;
        EXPECT_EQ(reader.Open(m_strTap, &error), CWavFileReader::EOpenResult::Opened) << error;
        EXPECT_EQ(reader.Layout().format.nChannels, 6);
        std::vector<int16_t> samples(reader.Layout().dataBytes / 2);
        EXPECT_EQ(reader.Read(samples.data(), samples.size() * 2), static_cast<long>(samples.size() * 2));
        return samples;
    }

    // Takes one channel out of interleaved samples, starting at frame first, with stride as the
    // number of channels. The result is relative to a full scale of 1.0. It is also 0 when there
    // are no samples, so a check for silence means something only once the length is known.
    static double Rms(const std::vector<int16_t>& samples, size_t first, size_t stride, size_t channel)
    {
        double sum = 0;
        size_t count = 0;
        for (size_t i = first * stride + channel; i < samples.size(); i += stride, ++count)
            sum += static_cast<double>(samples[i]) * samples[i];
        return count ? std::sqrt(sum / count) / 32768.0 : 0.0;
    }

    std::unique_ptr<driver::CSimulatedDriver> m_pDriver;
    DWORD m_dwCard = 0;
    std::string m_strTap;
};

TEST_F(WaveStreamTest, EachSpeakerMaskSoundsOnExactlyItsOutput)
{
    struct tagCASE {
        DWORD dwMask;
        int nOutput; // front left, front right, centre, LFE, rear left, rear right
    };
    // Bit n of the mask belongs to output n of the tap, for example 8 is bit 3 and sounds on
    // output 3.
    const tagCASE CASES[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 5}};
    for (const tagCASE& c : CASES) {
        SCOPED_TRACE(c.dwMask);
        // Each round begins at time zero again, before its new driver is built.
        platform::clock::UseVirtual(0);
        Start();
        // A mono 441 Hz tone at half scale, one period per 100 samples, looped.
        std::vector<int16_t> tone(4410);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(16384 * std::sin(2 * M_PI * static_cast<double>(i) / 100.0));
        // 8820 bytes are 4410 samples of two bytes, which the tone fills exactly. They last 100 ms
        // at 44100 Hz, so the 300 ms below play the buffer three times.
        const DWORD stream = Open(WAVE_STREAM_PLAYBACK_BUFFER, 1, 44100, c.dwMask, 8820);
        ASSERT_EQ(Write(stream, tone), 8820u);
        ASSERT_EQ(StreamCall(IOCTL_WAVE_PLAY, stream, WAVE_PLAY_LOOPING), 0u);
        platform::clock::Advance(300000); // longer than the buffer: it loops
        const std::vector<int16_t> tap = Tap();
        // 300 ms are 14400 frames of six channels. Without this check an empty tap would pass as
        // silence on the other outputs.
        ASSERT_GE(tap.size(), 6u * 48000 * 3 / 10);
        for (int output = 0; output < 6; ++output) {
            const double rms = Rms(tap, 0, 6, static_cast<size_t>(output));
            // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The other outputs
            // must be exactly zero, so no leakage is tolerated.
            if (output == c.nOutput)
                EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.01) << "output " << output;
            else
                EXPECT_EQ(rms, 0.0) << "output " << output;
        }
    }
}

TEST_F(WaveStreamTest, FifoPlaybackArrivesSampleForSampleAndHoldsTheDriversBusy)
{
    Start();
    // The stream runs at the card's own rate, so nothing is converted and the samples can be
    // compared for equality.
    const DWORD stream = Open(WAVE_STREAM_PLAYBACK_FIFO, 2, 48000);
    const tagMIXER_REQUEST rate = MixerRequest(m_dwCard, 0, 44100);
    // Opening alone makes the driver busy; nothing has been written or played yet.
    EXPECT_EQ(Call(IOCTL_SNDHW_SET_SAMPLE_RATE, &rate, sizeof rate), SNDHW_ERR_DRIVER_BUSY);

    std::vector<int16_t> ramp(2 * 2400);
    // The sides differ in slope and sign, so swapped, lost or shifted frames show up. At frame
    // 2399 they reach 31187 and -16793, still within 16 bits.
    for (size_t frame = 0; frame < 2400; ++frame) {
        ramp[frame * 2] = static_cast<int16_t>(frame * 13);
        ramp[frame * 2 + 1] = static_cast<int16_t>(-static_cast<int>(frame) * 7);
    }
    ASSERT_EQ(Write(stream, ramp), ramp.size() * 2);
    // Time passes with data queued but not playing; these 10 ms must stay out of the stream.
    platform::clock::Advance(10000);
    ASSERT_EQ(StreamCall(IOCTL_WAVE_PLAY, stream), 0u);
    platform::clock::Advance(100000); // 4800 samples, of which 2400 queued: the rest is silence
    const std::vector<int16_t> tap = Tap();
    // 10 ms and 100 ms at 48000 Hz make 480 + 4800 = 5280 frames.
    ASSERT_EQ(tap.size(), 6u * 5280);
    const size_t start = 480; // the 10 ms before Play
    for (size_t frame = 0; frame < 2400; ++frame) {
        ASSERT_EQ(tap[(start + frame) * 6], ramp[frame * 2]) << frame;
        ASSERT_EQ(tap[(start + frame) * 6 + 1], ramp[frame * 2 + 1]) << frame;
    }
    EXPECT_EQ(Rms(tap, start + 2400, 6, 0), 0.0) << "an empty FIFO plays silence";

    tagWAVE_STREAM_STATE state{};
    const tagWAVE_STREAM_REQUEST query{m_dwCard, stream, 0};
    ASSERT_EQ(Call(IOCTL_WAVE_GET_STATE, &query, sizeof query, &state, sizeof state), 0u);
    // Only the 2400 queued frames count as played, not the silence that followed them.
    EXPECT_EQ(state.qwFrames, 2400u);
    EXPECT_EQ(state.cbQueued, 0u);
    ASSERT_EQ(StreamCall(IOCTL_WAVE_CLOSE_STREAM, stream), 0u);
    // The request refused above now succeeds, because the last open stream is gone. Closing that
    // stream again must fail.
    EXPECT_EQ(Call(IOCTL_SNDHW_SET_SAMPLE_RATE, &rate, sizeof rate), 0u);
    EXPECT_EQ(StreamCall(IOCTL_WAVE_CLOSE_STREAM, stream), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WaveStreamTest, CaptureTakesTheRecordSourceBeforeItsFader)
{
    // Feeds input 7 with a 1000 Hz sine at -20 dB, an amplitude of 0.1. That gives the expected
    // level of 0.1 / sqrt(2) below.
    Start("7=sine:1000:-20");
    const tagCUSTOM_REQUEST phono = CustomRequest(CUST_VANTOR_RECORD_SOURCE, m_dwCard, VANTOR_REC_PHONO_MIC);
    ASSERT_EQ(Call(IOCTL_SNDHW_CUSTOM, &phono, sizeof phono), 0u);
    const tagMIXER_REQUEST mute = MixerRequest(m_dwCard, 0x70003, 1);
    ASSERT_EQ(Call(IOCTL_SNDHW_SET_MUTE, &mute, sizeof mute), 0u);

    // Two streams capture the same source at once. Each has its own queue, so reading one takes
    // nothing from the other.
    const DWORD atCardRate = Open(WAVE_STREAM_CAPTURE, 2, 48000);
    const DWORD converted = Open(WAVE_STREAM_CAPTURE, 1, 44100);
    ASSERT_EQ(StreamCall(IOCTL_WAVE_PLAY, atCardRate), 0u);
    ASSERT_EQ(StreamCall(IOCTL_WAVE_PLAY, converted), 0u);
    platform::clock::Advance(100000);

    const std::vector<int16_t> stereo = Read(atCardRate, 65536);
    // 65536 bytes were asked for, but 100 ms at 48000 Hz hold only 4800 stereo frames.
    ASSERT_EQ(stereo.size(), 2u * 4800);
    const double level = 0.1 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(stereo, 0, 2, 0), level, level * 0.01) << "muted on the card, still recorded";
    EXPECT_NEAR(Rms(stereo, 0, 2, 1), level, level * 0.01);

    const std::vector<int16_t> mono = Read(converted, 65536);
    // Conversion to 44100 Hz may gain or lose a sample at the edges.
    ASSERT_NEAR(static_cast<double>(mono.size()), 4410.0, 1.0);
    EXPECT_NEAR(Rms(mono, 0, 1, 0), level, level * 0.01);
    int crossings = 0;
    for (size_t i = 1; i < mono.size(); ++i)
        crossings += (mono[i - 1] < 0) != (mono[i] < 0);
    // A sine changes sign twice per period, so 100 periods give about 200 crossings. Samples
    // passed on without conversion would cover only about 92 ms in 4410 samples and give about
    // 184.
    EXPECT_NEAR(crossings, 200, 2) << "1 kHz for 100 ms at the stream's own rate";
    EXPECT_TRUE(Read(atCardRate, 65536).empty()) << "what was read is gone";
    EXPECT_EQ(Rms(Tap(), 0, 6, 0), 0.0) << "the muted phono does not reach the output";
}

TEST_F(WaveStreamTest, BadStreamRequestsAreRefused)
{
    Start();
    struct tagCASE {
        DWORD dwKind, nChannels, nRate, cbBuffer;
    };
    // Each case has one fault: too many channels for capture and for playback, a rate that is too
    // low, a buffer of 6 bytes that is no multiple of the 4-byte frame, an empty buffer, and an
    // unknown kind.
    const tagCASE CASES[] = {{WAVE_STREAM_CAPTURE, 6, 48000, 0},      {WAVE_STREAM_PLAYBACK_FIFO, 7, 48000, 0},
                             {WAVE_STREAM_PLAYBACK_FIFO, 2, 1000, 0},  {WAVE_STREAM_PLAYBACK_BUFFER, 2, 48000, 6},
                             {WAVE_STREAM_PLAYBACK_BUFFER, 1, 48000, 0}, {9, 2, 48000, 0}};
    for (const tagCASE& c : CASES) {
        const tagWAVE_OPEN_REQUEST open{m_dwCard, c.dwKind, c.nChannels, c.nRate, 0, c.cbBuffer};
        DWORD stream = 0;
        EXPECT_EQ(Call(IOCTL_WAVE_OPEN_STREAM, &open, sizeof open, &stream, sizeof stream),
                  static_cast<DWORD>(ERROR_INVALID_PARAMETER))
            << c.dwKind << " " << c.nChannels << " " << c.nRate << " " << c.cbBuffer;
    }
    // The buffer holds 100 bytes, or 50 mono samples, so 51 samples exceed it by one. The block is
    // put together by hand because Write expects success.
    const DWORD buffer = Open(WAVE_STREAM_PLAYBACK_BUFFER, 1, 44100, 1, 100);
    std::vector<int16_t> tooMuch(51);
    const tagWAVE_STREAM_REQUEST request{m_dwCard, buffer, 0};
    std::vector<BYTE> block(sizeof request + tooMuch.size() * 2);
    std::memcpy(block.data(), &request, sizeof request);
    DWORD accepted = 0;
    EXPECT_EQ(Call(IOCTL_WAVE_WRITE, block.data(), static_cast<DWORD>(block.size()), &accepted, sizeof accepted),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER))
        << "a write past the buffer's end";
    // Positions count from 0, so 100 is already past the last byte.
    EXPECT_EQ(StreamCall(IOCTL_WAVE_SET_POSITION, buffer, 100), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    BYTE out[16];
    EXPECT_EQ(Call(IOCTL_WAVE_READ, &request, sizeof request, out, sizeof out),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER))
        << "a playback stream has nothing to read";
}

} // namespace
