// The kernels' output pinned to the bit: a digest of what each kernel gives
// on a long noise signal, recorded once and checked for every coefficient
// set, every way of cutting the input into blocks and both channel layouts.
// A faster kernel must give exactly these bits, not merely stay within the
// one step of the plain evaluation that RiaaEqualizerTest allows.
#include "CRiaaEqualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// 240000 stereo frames, in segments of 3000 frames whose level steps
// through full scale, speech level and the last few bits, with a 30 Hz tone
// under the loud segments that the bass lift drives into the rails. A
// generator of our own keeps the signal the same on every standard library.
std::vector<int16_t> LongNoise()
{
    const size_t frames = 240000;
    const int levels[] = {32767, 9000, 300, 4, 20000};
    std::vector<int16_t> samples(frames * 2);
    uint64_t random = 0x9E3779B97F4A7C15ull;
    for (size_t n = 0; n < frames; ++n) {
        const int level = levels[(n / 3000) % std::size(levels)];
        const double tone = level > 10000 ? 0.5 * level * std::sin(2 * std::numbers::pi * 30.0 * n / 44100.0) : 0;
        for (int channel = 0; channel < 2; ++channel) {
            random ^= random << 13;
            random ^= random >> 7;
            random ^= random << 17;
            const double noise = (static_cast<double>(random >> 11) / 9007199254740992.0 * 2 - 1) * level;
            const double value = std::clamp(std::round(tone + (level > 10000 ? 0.5 : 1.0) * noise), -32768.0, 32767.0);
            samples[2 * n + channel] = static_cast<int16_t>(value);
        }
    }
    return samples;
}

// FNV-1a over the samples' little-endian bytes.
uint64_t Digest(const std::vector<int16_t>& samples)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (int16_t sample : samples) {
        const uint16_t bits = static_cast<uint16_t>(sample);
        for (int shift : {0, 8}) {
            hash ^= (bits >> shift) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// Equalises `stereo` cut into blocks of the given sizes (repeated), either
// as two channels or as the rear pair of four, and answers channels 1 and 2
// of the result as stereo.
std::vector<int16_t> Equalise(PFN_RIAA_KERNEL kernel, const CRiaaCoefficients& c, const std::vector<int16_t>& stereo,
                              const std::vector<size_t>& blockFrames, int channels)
{
    const size_t frames = stereo.size() / 2;
    std::vector<int16_t> samples(frames * channels);
    for (size_t n = 0; n < frames; ++n) {
        samples[n * channels + channels - 2] = stereo[2 * n];
        samples[n * channels + channels - 1] = stereo[2 * n + 1];
    }
    CRiaaEqualizer equalizer(kernel);
    equalizer.SetCoefficients(c);
    size_t frame = 0;
    for (size_t block = 0; frame < frames; ++block) {
        const size_t count = std::min(blockFrames[block % blockFrames.size()], frames - frame);
        equalizer.ProcessBuffer(samples.data() + frame * channels, count * channels, channels);
        frame += count;
    }
    std::vector<int16_t> result(frames * 2);
    for (size_t n = 0; n < frames; ++n) {
        result[2 * n] = samples[n * channels];
        result[2 * n + 1] = samples[n * channels + 1];
    }
    return result;
}

struct DigestCase {
    int rate;
    BOOL highQuality;
    uint64_t digest;
};

// Recorded from the kernels as they stood before the feed-forward sums
// moved into the recursion's loop. The plain and the fused kernel round
// differently inside a sum, yet on this signal no output sample shows it,
// so both are held to the same bits.
const DigestCase DIGESTS[] = {
    {44100, TRUE, 0x581d1bcb3547fbf5ull},
    {44100, FALSE, 0x7857050be9ea7136ull},
    {48000, TRUE, 0x18329ac56c7e0e9full},
    {48000, FALSE, 0x6b7986495a90185bull},
    {88200, TRUE, 0x8f2e5a53cb5170e1ull},
    {96000, TRUE, 0xe31921dfa80e0ce4ull},
};

TEST(RiaaKernel, OutputMatchesTheRecordedDigestForEveryCutAndLayout)
{
    const std::vector<int16_t> noise = LongNoise();
    const std::vector<std::vector<size_t>> blockings = {{1u << 30}, {1}, {7, 1, 300, 64}, {16384}, {199, 201, 2}};
    const struct {
        const char* name;
        PFN_RIAA_KERNEL kernel;
    } kernels[] = {{"sse2", riaa_kernel_sse2::Process}, {"fma", riaa_kernel_fma::Process}};
    for (const DigestCase& dc : DIGESTS) {
        const CRiaaCoefficients c = CRiaaCoefficients::ForSampleRate(dc.rate, dc.highQuality);
        for (const auto& k : kernels) {
            if (k.kernel == riaa_kernel_fma::Process && !__builtin_cpu_supports("fma"))
                continue;
            for (int channels : {2, 4}) {
                for (const auto& blocking : blockings) {
                    SCOPED_TRACE(testing::Message() << dc.rate << " Hz, HQ " << dc.highQuality << ", " << k.name
                                                    << ", " << channels << " channels, first block " << blocking[0]);
                    const uint64_t digest = Digest(Equalise(k.kernel, c, noise, blocking, channels));
                    EXPECT_EQ(digest, dc.digest) << std::hex << "digest 0x" << digest;
                }
            }
        }
    }
}

} // namespace
