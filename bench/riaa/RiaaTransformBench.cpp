// Stereo frames per second through the equaliser, for each coefficient set,
// on buffers of the size a capture graph delivers (one 10 ms buffer at
// 96 kHz is under 4 KB; 16 KB blocks are typical for file graphs).
#include "CRiaaEqualizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void TransformStereo(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const BOOL highQuality = static_cast<BOOL>(state.range(1));
    const size_t frames = 4096;
    std::vector<int16_t> input(frames * 2);
    for (size_t n = 0; n < frames; ++n) {
        const double phase = 2 * 3.14159265358979 * 440.0 * static_cast<double>(n) / rate;
        input[2 * n] = static_cast<int16_t>(8000 * std::sin(phase));
        input[2 * n + 1] = static_cast<int16_t>(8000 * std::cos(phase));
    }
    std::vector<int16_t> samples(input.size());
    CRiaaEqualizer equalizer;
    equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(rate, highQuality));
    for (auto _ : state) {
        // A fresh copy each round, so the figure is for music rather than
        // for the filter's own output fed back into it.
        state.PauseTiming();
        samples = input;
        state.ResumeTiming();
        equalizer.ProcessBuffer(samples.data(), samples.size(), 2);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frames));
    state.SetLabel(highQuality ? "high quality" : "low quality");
}

BENCHMARK(TransformStereo)
    ->ArgNames({"rate", "hq"})
    ->Args({44100, 1})->Args({44100, 0})
    ->Args({48000, 1})->Args({48000, 0})
    ->Args({88200, 1})->Args({96000, 1});

} // namespace

BENCHMARK_MAIN();
