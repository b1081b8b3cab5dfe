// Stereo frames per second through the RIAA filter's Transform, for each
// coefficient set, on media samples of the size the file source delivers
// (16384 stereo frames), and the floor that no kernel can pass: the bare
// recursion, one fused multiply-add and rounding to single precision per
// step, one step per frame for one-pass sets and two for two-pass sets.
#include "CQXRiaa.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

CMediaType StereoType(int rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = format.nSamplesPerSec * 4;
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof format);
    return type;
}

void TransformStereo(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const BOOL highQuality = static_cast<BOOL>(state.range(1));
    const size_t frames = 16384;

    HRESULT hr = S_OK;
    auto* filter = static_cast<CQXRiaa*>(CQXRiaa::CreateInstance(nullptr, &hr));
    filter->NonDelegatingAddRef();
    const CMediaType type = StereoType(rate);
    filter->SetMediaType(PINDIR_INPUT, &type);
    filter->SetHighQuality(highQuality);
    auto* allocator = new CMemAllocator("bench", nullptr, &hr);
    allocator->NonDelegatingAddRef();
    ALLOCATOR_PROPERTIES request = {1, static_cast<LONG>(frames * 4), 16, 0}, actual{};
    allocator->SetProperties(&request, &actual);
    allocator->Commit();
    IMediaSample* sample = nullptr;
    allocator->GetBuffer(&sample, nullptr, nullptr, 0);
    BYTE* data = nullptr;
    sample->GetPointer(&data);

    std::vector<int16_t> music(frames * 2);
    for (size_t n = 0; n < frames; ++n) {
        const double phase = 2 * 3.14159265358979 * 440.0 * static_cast<double>(n) / rate;
        music[2 * n] = static_cast<int16_t>(8000 * std::sin(phase));
        music[2 * n + 1] = static_cast<int16_t>(8000 * std::cos(phase));
    }
    for (auto _ : state) {
        // A fresh copy each round, so the figure is for music rather than
        // for the filter's own output fed back into it.
        state.PauseTiming();
        std::memcpy(data, music.data(), music.size() * 2);
        sample->SetActualDataLength(static_cast<LONG>(music.size() * 2));
        state.ResumeTiming();
        filter->Transform(sample);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frames));
    state.SetLabel(highQuality ? "high quality" : "low quality");

    sample->Release();
    allocator->Decommit();
    allocator->NonDelegatingRelease();
    filter->NonDelegatingRelease();
}

// The chain every step of the kernel's recursion waits for: y = a1 y + s,
// then y rounded to single precision the way the kernel rounds its state.
// Everything else a step does (the older feedback terms, the feed-forward
// sums, reading and writing samples) can run beside this chain.
__attribute__((target("fma"))) __m128d RunRecursion(size_t steps, __m128d y)
{
    const __m128d a1 = _mm_set1_pd(0.75);
    const __m128d sum = _mm_set1_pd(0.001);
    for (size_t i = 0; i < steps; ++i) {
        __m128i bits = _mm_castpd_si128(_mm_fmadd_pd(a1, y, sum));
        bits = _mm_add_epi64(bits, _mm_set1_epi64x(0x10000000));
        bits = _mm_and_si128(bits, _mm_set1_epi64x(~0x1FFFFFFFll));
        y = _mm_castsi128_pd(bits);
    }
    return y;
}

void RecursionFloor(benchmark::State& state)
{
    if (!__builtin_cpu_supports("fma")) {
        state.SkipWithError("the processor has no fused multiply-add");
        return;
    }
    const size_t passes = static_cast<size_t>(state.range(0));
    const size_t frames = 16384;
    __m128d y = _mm_setzero_pd();
    for (auto _ : state) {
        y = RunRecursion(frames * passes, y);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frames));
    state.SetLabel(passes == 2 ? "floor for two-pass sets" : "floor for one-pass sets");
}

BENCHMARK(RecursionFloor)->ArgName("passes")->Arg(2)->Arg(1);

BENCHMARK(TransformStereo)
    ->ArgNames({"rate", "hq"})
    ->Args({44100, 1})->Args({44100, 0})
    ->Args({48000, 1})->Args({48000, 0})
    ->Args({88200, 1})->Args({96000, 1});

} // namespace

BENCHMARK_MAIN();
