/*
 * Verifies the equaliser from its coefficients up to its sound: decoded values, frequency
 * response, agreement with a plain reference, clipping, channel routing and state handling. Most
 * signals are synthetic sines or noise, processed in place, so tests keep a copy or measure the
 * input beforehand. Both kernels are compared with the reference directly, while the other tests
 * use whichever kernel the default constructor picks.
 */
#include "CRiaaEqualizer.h"
#include "RiaaReference.h"
#include "RiaaSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

using riaa_test::ChannelRms;
using riaa_test::GainDb;

// One expected set. The values stay text so that the test parses them to single precision itself,
// independently of the stored bit patterns.
struct DecimalSet {
    int rate;
    BOOL highQuality;
    int passes;
    const char* values[9]; // g, b1..b4, a1..a4 as printed in the design table
};

const DecimalSet DECIMAL_SETS[] = {
    {44100, TRUE, 2, {"0.0576899983", "2.03499937", "0.104998037", "-1.89500201", "-0.965000629", "0.750310421", "1.08975363", "-0.750863373", "-0.0903065056"}},
    {44100, FALSE, 1, {"0.0599999987", "1.06881583", "-0.862368226", "-0.931184113", "0", "0.72873652", "0.998124838", "-0.730611742", "0"}},
    {48000, TRUE, 2, {"0.0577300005", "2.03220081", "0.0966027305", "-1.90339732", "-0.967799067", "0.667873561", "1.17198992", "-0.668382585", "-0.172498897"}},
    {48000, FALSE, 1, {"0.0599999987", "1.06339777", "-0.87320441", "-0.936602235", "0", "0.748399496", "0.998401225", "-0.749998271", "0"}},
    {88200, TRUE, 1, {"0.0522099994", "1.03499937", "-0.930001318", "-0.965000629", "0", "0.85577482", "0.999499857", "-0.856274962", "0"}},
    {88200, FALSE, 1, {"0.0522099994", "1.03499937", "-0.930001318", "-0.965000629", "0", "0.85577482", "0.999499857", "-0.856274962", "0"}},
    {96000, TRUE, 1, {"0.0481499992", "1.03220093", "-0.935598195", "-0.967799067", "0", "0.866785944", "0.999575436", "-0.867210507", "0"}},
    {96000, FALSE, 1, {"0.0481499992", "1.03220093", "-0.935598195", "-0.967799067", "0", "0.866785944", "0.999575436", "-0.867210507", "0"}},
};

TEST(RiaaCoefficients, DecodedBitPatternsAreTheDecimalValues)
{
    for (const DecimalSet& set : DECIMAL_SETS) {
        SCOPED_TRACE(testing::Message() << set.rate << " Hz, high quality " << set.highQuality);
        const CRiaaCoefficients c = CRiaaCoefficients::ForSampleRate(set.rate, set.highQuality);
        // Laid out in the order of DecimalSet::values, so that index i names the same term in
        // both.
        const float decoded[9] = {c.m_fGain, c.m_afB[0], c.m_afB[1], c.m_afB[2], c.m_afB[3],
                                  c.m_afA[0], c.m_afA[1], c.m_afA[2], c.m_afA[3]};
        for (int i = 0; i < 9; ++i) {
            // Nine significant digits name exactly one single-precision value.
            const float expected = std::strtof(set.values[i], nullptr);
            // Comparing bits rather than floats demands the identical value and would even tell 0
            // from -0.
            EXPECT_EQ(std::bit_cast<uint32_t>(decoded[i]), std::bit_cast<uint32_t>(expected)) << "term " << i;
        }
        EXPECT_EQ(c.m_nPasses, set.passes);
    }
}

TEST(RiaaCoefficients, RatesWithoutASetGiveSilence)
{
    // 44000 is the near miss: its key is 440, while the 44.1 kHz set has 441.
    for (int rate : {22050, 32000, 44000, 192000}) {
        const CRiaaCoefficients c = CRiaaCoefficients::ForSampleRate(rate, TRUE);
        EXPECT_EQ(c.m_fGain, 0.0f);
        EXPECT_EQ(c.m_nPasses, 1);
        CRiaaEqualizer equalizer;
        equalizer.SetCoefficients(c);
        std::vector<int16_t> samples = riaa_test::StereoSine(1000, 44100, 256, 20000);
        equalizer.ProcessBuffer(samples.data(), samples.size(), 2);
        // The input is a loud sine, so zeros here come from the zero coefficients and not from a
        // quiet signal.
        for (int16_t s : samples)
            ASSERT_EQ(s, 0);
    }
    // The key is rate / 100, so 44150 Hz still selects the 44.1 kHz set.
    EXPECT_EQ(CRiaaCoefficients::ForSampleRate(44150, TRUE).m_nPasses, 2);
}

// One point of the curve: the gain in dB, output against input, expected for a sine of the given
// frequency. At 44.1 kHz the one-pass set sits about 4.4 dB below the two-pass set, so both have
// their own figures.
struct ResponseCase {
    int rate;
    BOOL highQuality;
    double frequencyHz;
    double expectedDb;
};

TEST(RiaaEqualizer, FollowsThePlaybackCurve)
{
    const ResponseCase cases[] = {
        {44100, TRUE, 1000, -2.65}, {44100, TRUE, 500, 0.0},   {44100, TRUE, 20, 16.6},  {44100, TRUE, 10000, -16.9},
        {44100, FALSE, 1000, -7.0}, {44100, FALSE, 20, 12.2},  {44100, FALSE, 10000, -22.3},
        {96000, TRUE, 1000, -2.6},  {96000, FALSE, 1000, -2.6}, {96000, TRUE, 20, 16.6},  {96000, FALSE, 20, 16.6},
    };
    for (const ResponseCase& rc : cases) {
        SCOPED_TRACE(testing::Message() << rc.rate << " Hz, HQ " << rc.highQuality << ", " << rc.frequencyHz << " Hz");
        const size_t frames = static_cast<size_t>(rc.rate) * 2; // the 50 Hz pole settles within the first second
        // The amplitude leaves headroom: the largest lift, 16.6 dB, is a factor of about 6.8 and
        // takes 3000 to roughly 20300, below the 32767 at which clipping would falsify the gain.
        std::vector<int16_t> samples = riaa_test::StereoSine(rc.frequencyHz, rc.rate, frames, 3000);
        // Measured before processing, which overwrites the samples, and over the same stretch as
        // the output.
        const double inputRms = ChannelRms(samples, 2, 0, frames / 2);
        CRiaaEqualizer equalizer;
        equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(rc.rate, rc.highQuality));
        equalizer.ProcessBuffer(samples.data(), samples.size(), 2);
        EXPECT_NEAR(GainDb(ChannelRms(samples, 2, 0, frames / 2), inputRms), rc.expectedDb, 0.1);
        EXPECT_NEAR(GainDb(ChannelRms(samples, 2, 1, frames / 2), inputRms), rc.expectedDb, 0.1);
    }
}

// Processes `input` cut into blocks of the given sizes (repeated) and
// answers the largest difference from the plain reference.
int LargestDifferenceFromReference(PFN_RIAA_KERNEL kernel, const CRiaaCoefficients& c,
                                   const std::vector<int16_t>& input, const std::vector<size_t>& blockFrames)
{
    // The reference takes the input in one piece, while the equaliser below gets it in blocks.
    // State lost or mixed up at a block boundary therefore shows as a difference.
    CRiaaReference reference(c);
    const std::vector<int16_t> expected = reference.ProcessStereo(input);
    std::vector<int16_t> actual = input;
    CRiaaEqualizer equalizer(kernel);
    equalizer.SetCoefficients(c);
    size_t frame = 0;
    const size_t frames = input.size() / 2;
    // Cycles through the sizes: {7, 1, 300, 64} gives blocks of 7, 1, 300, 64, 7 and so on, the
    // last cut to what remains. The list must hold at least one nonzero size, or the loop cannot
    // advance.
    for (size_t block = 0; frame < frames; ++block) {
        const size_t count = std::min(blockFrames[block % blockFrames.size()], frames - frame);
        // Offsets and counts double because a stereo frame is two samples.
        equalizer.ProcessBuffer(actual.data() + 2 * frame, 2 * count, 2);
        frame += count;
    }
    int largest = 0;
    for (size_t i = 0; i < input.size(); ++i)
        largest = std::max(largest, std::abs(actual[i] - expected[i]));
    return largest;
}

// Tries both kernels on sines and noise, loud and quiet, at the four supported rates. One step of
// tolerance is allowed because a fused multiply-add rounds once where separate operations round
// twice, which can tip a result to the neighbouring integer.
TEST(RiaaEqualizer, StaysWithinOneStepOfThePlainEvaluation)
{
    const int rates[] = {44100, 48000, 88200, 96000};
    // The first size exceeds the longest signal and so means a single call; the second feeds one
    // frame at a time; the third mixes short and long blocks.
    const std::vector<std::vector<size_t>> blockings = {{1u << 30}, {1}, {7, 1, 300, 64}};
    for (int rate : rates) {
        const std::vector<std::vector<int16_t>> signals = {
            riaa_test::StereoSine(20, rate, rate / 2, 32767, 1.0),  // drives the output into the rails
            riaa_test::StereoSine(997, rate, rate / 4, 12000, 0.5),
            riaa_test::StereoSine(15000, rate, rate / 4, 30000),
            riaa_test::StereoNoise(static_cast<size_t>(rate) / 4, 32767, 7),
            riaa_test::StereoNoise(static_cast<size_t>(rate) / 4, 40, 9),
        };
        for (BOOL highQuality : {TRUE, FALSE}) {
            const CRiaaCoefficients c = CRiaaCoefficients::ForSampleRate(rate, highQuality);
            for (size_t s = 0; s < signals.size(); ++s) {
                for (const auto& blocking : blockings) {
                    SCOPED_TRACE(testing::Message() << rate << " Hz, HQ " << highQuality << ", signal " << s
                                                    << ", first block " << blocking[0]);
                    EXPECT_LE(LargestDifferenceFromReference(riaa_kernel_sse2::Process, c, signals[s], blocking), 1);
                    // Without this check the FMA kernel would stop the test with an illegal
                    // instruction on processors that lack it.
                    if (__builtin_cpu_supports("fma")) {
                        EXPECT_LE(LargestDifferenceFromReference(riaa_kernel_fma::Process, c, signals[s], blocking), 1);
                    }
                }
            }
        }
    }
}

TEST(RiaaEqualizer, LoudBassClipsInsteadOfWrapping)
{
    // 20 Hz is lifted by more than 16 dB: a full-scale sine must flatten at
    // the rails; wrapping would show as a jump of nearly the full range.
    std::vector<int16_t> samples = riaa_test::StereoSine(20, 44100, 44100, 32767);
    CRiaaEqualizer equalizer;
    equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(44100, TRUE));
    equalizer.ProcessBuffer(samples.data(), samples.size(), 2);
    size_t atTop = 0, atBottom = 0;
    int largestStep = 0;
    // Walks the left channel only, starting at the second frame because each sample is compared
    // with the one a frame earlier.
    for (size_t i = 2; i < samples.size(); i += 2) {
        atTop += samples[i] == 32767;
        atBottom += samples[i] == -32768;
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 2]));
    }
    EXPECT_GT(atTop, 1000u);
    EXPECT_GT(atBottom, 1000u);
    // Even unclipped, the lifted sine would peak near 221500 and move by about 630 per frame at
    // its steepest (peak times 2 pi 20 / 44100). The limit leaves ample room above that, yet lies
    // far below the 65535 of a wrap.
    EXPECT_LT(largestStep, 4000);
}

TEST(RiaaEqualizer, FourChannelsEqualiseThreeAndFourIntoOneAndTwo)
{
    const size_t frames = 4410;
    const std::vector<int16_t> rear = riaa_test::StereoNoise(frames, 8000, 3);
    std::vector<int16_t> quad(frames * 4);
    for (size_t n = 0; n < frames; ++n) {
        // The front channels get ramps of n and -n, unlike the rear noise, so that output left
        // unwritten or computed from the wrong pair is noticed.
        quad[4 * n] = static_cast<int16_t>(n);
        quad[4 * n + 1] = static_cast<int16_t>(-static_cast<int>(n));
        quad[4 * n + 2] = rear[2 * n];
        quad[4 * n + 3] = rear[2 * n + 1];
    }
    const CRiaaCoefficients c = CRiaaCoefficients::ForSampleRate(48000, TRUE);
    // A stereo run over the rear pair alone supplies the expected result. Both runs use the same
    // kernel and coefficients, so the match has to be exact.
    CRiaaEqualizer stereo;
    stereo.SetCoefficients(c);
    std::vector<int16_t> expected = rear;
    stereo.ProcessBuffer(expected.data(), expected.size(), 2);

    CRiaaEqualizer equalizer;
    equalizer.SetCoefficients(c);
    equalizer.ProcessBuffer(quad.data(), quad.size(), 4);
    for (size_t n = 0; n < frames; ++n) {
        ASSERT_EQ(quad[4 * n], expected[2 * n]) << n;
        ASSERT_EQ(quad[4 * n + 1], expected[2 * n + 1]) << n;
        ASSERT_EQ(quad[4 * n + 2], rear[2 * n]) << n;
        ASSERT_EQ(quad[4 * n + 3], rear[2 * n + 1]) << n;
    }
}

TEST(RiaaEqualizer, TrailingPartialFrameIsLeftAlone)
{
    for (int channels : {2, 4}) {
        // Ten whole frames plus the longest possible remainder: 21 samples in stereo, 43 with four
        // channels.
        std::vector<int16_t> samples(static_cast<size_t>(channels) * 10 + channels - 1, 5000);
        CRiaaEqualizer equalizer;
        equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(44100, FALSE));
        equalizer.ProcessBuffer(samples.data(), samples.size(), channels);
        // Guards against passing for the wrong reason: the gain of 0.06 must have changed the
        // first frame, which shows that the buffer was processed at all.
        EXPECT_NE(samples[0], 5000);
        for (size_t i = static_cast<size_t>(channels) * 10; i < samples.size(); ++i)
            EXPECT_EQ(samples[i], 5000) << channels << " channels, sample " << i;
    }
}

TEST(RiaaEqualizer, ResetStartsFromSilence)
{
    const CRiaaCoefficients c = CRiaaCoefficients::ForSampleRate(44100, TRUE);
    const std::vector<int16_t> input = riaa_test::StereoNoise(2000, 10000, 5);
    CRiaaEqualizer equalizer;
    equalizer.SetCoefficients(c);
    std::vector<int16_t> first = input;
    equalizer.ProcessBuffer(first.data(), first.size(), 2);
    // Without this the second run would begin with the inputs and outputs remembered from the end
    // of the first, and its opening samples would differ.
    equalizer.Reset();
    std::vector<int16_t> second = input;
    equalizer.ProcessBuffer(second.data(), second.size(), 2);
    EXPECT_EQ(first, second);
}

} // namespace
