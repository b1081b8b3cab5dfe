// Test signals and level measurement for the equaliser's tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace riaa_test {

// Interleaved stereo sine, both channels alike unless `rightPhase` shifts the right one.
inline std::vector<int16_t> StereoSine(double frequencyHz, int sampleRateHz, size_t frames, double amplitude,
                                       double rightPhase = 0)
{
    std::vector<int16_t> samples(frames * 2);
    for (size_t n = 0; n < frames; ++n) {
        const double phase = 2 * std::numbers::pi * frequencyHz * static_cast<double>(n) / sampleRateHz;
        samples[2 * n] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
        samples[2 * n + 1] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase + rightPhase)));
    }
    return samples;
}

inline std::vector<int16_t> StereoNoise(size_t frames, int amplitude, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> distribution(-amplitude, amplitude);
    std::vector<int16_t> samples(frames * 2);
    for (int16_t& sample : samples)
        sample = static_cast<int16_t>(distribution(random));
    return samples;
}

// RMS of one channel of interleaved samples over frames [first, end).
inline double ChannelRms(const std::vector<int16_t>& samples, int channels, int channel, size_t first)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = first * channels + channel; i < samples.size(); i += channels) {
        sum += static_cast<double>(samples[i]) * samples[i];
        ++count;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

inline double GainDb(double outputRms, double inputRms)
{
    return 20 * std::log10(outputRms / inputRms);
}

} // namespace riaa_test
