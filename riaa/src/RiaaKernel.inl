// Body of the equaliser's inner loop; included by RiaaKernelSse2.cpp and
// RiaaKernelFma.cpp inside their own namespace. Kept free of standard
// library templates so that nothing compiled for FMA can leak into code
// that runs on processors without it. The includer includes <immintrin.h>
// before opening its namespace.
//
// The feed-forward half of the filter does not depend on earlier outputs,
// so the input is worked in chunks: the loop that runs one chunk's
// recursion (the only part that must go sample after sample, and whose
// chain of dependent steps leaves most of the processor idle) also forms
// the next chunk's feed-forward sums, two frames at a time where 256-bit
// vectors exist. Summing in that grouping instead of the stated order of
// terms changes only the last bits, and every lane does the same
// operations in the same order whatever the vector width, so the output
// does not depend on the width or on how the input is cut into blocks.

namespace {

inline __m128d MulAdd(__m128d a, __m128d b, __m128d c)
{
#ifdef __FMA__
    return _mm_fmadd_pd(a, b, c);
#else
    return _mm_add_pd(_mm_mul_pd(a, b), c);
#endif
}

// Rounds both lanes to the nearest single-precision value while keeping
// them as doubles: half a unit of the 24th mantissa bit is added and the 29
// bits below it cleared. An exact tie rounds away from zero instead of to
// even, a difference of one single-precision unit in the state that the
// output cannot show; it keeps the rounding off the slow conversion path.
inline __m128d RoundToSingle(__m128d value)
{
    __m128i bits = _mm_castpd_si128(value);
    bits = _mm_add_epi64(bits, _mm_set1_epi64x(0x10000000));
    bits = _mm_and_si128(bits, _mm_set1_epi64x(~0x1FFFFFFFll));
    return _mm_castsi128_pd(bits);
}

inline int32_t LoadWords(const int16_t* samples)
{
    int32_t pair;
    __builtin_memcpy(&pair, samples, sizeof pair);
    return pair;
}

// The two signals of two frames, each x g / 32768 rounded to single
// precision: x g / 32768 is exact in double precision, so one rounding of
// the product in single precision gives the same bits as rounding the
// exact product, and four samples share one multiplication.
inline __m128 ScaledWords(const int16_t* first, const int16_t* second, __m128 gain)
{
    const __m128i words = _mm_unpacklo_epi32(_mm_cvtsi32_si128(LoadWords(first)), _mm_cvtsi32_si128(LoadWords(second)));
#ifdef __AVX__
    const __m128i dwords = _mm_cvtepi16_epi32(words);
#else
    const __m128i dwords = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
#endif
    return _mm_mul_ps(_mm_cvtepi32_ps(dwords), gain);
}

// y x 32768, truncated toward zero and held to the 16-bit range: a loud
// bass peak must clip, not wrap into a click of the opposite sign.
inline void StorePair(int16_t* samples, __m128d y)
{
    __m128d scaled = _mm_mul_pd(y, _mm_set1_pd(32768.0));
    scaled = _mm_min_pd(_mm_max_pd(scaled, _mm_set1_pd(-32768.0)), _mm_set1_pd(32767.0));
    __m128i dwords = _mm_cvttpd_epi32(scaled);
    int32_t pair = _mm_cvtsi128_si32(_mm_packs_epi32(dwords, dwords));
    __builtin_memcpy(samples, &pair, sizeof pair);
}

// Two frames' results at once, where 256-bit vectors exist.
inline void StoreTwoPairs(int16_t* first, int16_t* second, __m128d y0, __m128d y1)
{
#ifdef __AVX__
    // Only the top needs holding before the conversion: below -32768 the
    // conversion gives -32768 or, out of its range, its marker value
    // INT32_MIN, and packing holds both to -32768. With the bound first,
    // the minimum passes a NaN on to the conversion, as the two-sided
    // clamp of StorePair ends it at -32768 too.
    const __m256d scaled = _mm256_min_pd(_mm256_set1_pd(32767.0),
                                         _mm256_mul_pd(_mm256_set_m128d(y1, y0), _mm256_set1_pd(32768.0)));
    const __m128i dwords = _mm256_cvttpd_epi32(scaled);
    const __m128i words = _mm_packs_epi32(dwords, dwords);
    const int32_t pair0 = _mm_cvtsi128_si32(words), pair1 = _mm_extract_epi32(words, 1);
    __builtin_memcpy(first, &pair0, sizeof pair0);
    __builtin_memcpy(second, &pair1, sizeof pair1);
#else
    StorePair(first, y0);
    StorePair(second, y1);
#endif
}

// One step of the recursion: y = f + a4 y4 + a3 y3 + a2 y2 + a1 y1, with
// only the a1 term waiting for the step before. Sets whose fourth terms
// are zero skip them: a zero product changes a sum at most in the sign of
// a zero, which no output sample can show.
template <bool FOURTH>
struct CFeedback {
    __m128d a1, a2, a3, a4;
    __m128d y1, y2, y3, y4;

    inline __m128d Step(const double* feedForward)
    {
        const __m128d f = _mm_load_pd(feedForward);
        const __m128d older = MulAdd(a2, y2, MulAdd(a3, y3, FOURTH ? MulAdd(a4, y4, f) : f));
        const __m128d y = MulAdd(a1, y1, older);
        y4 = y3;
        y3 = y2;
        y2 = y1;
        y1 = RoundToSingle(y);
        return y;
    }
};

// One chunk's feed-forward sums: [pass][frame][signal]. The row length is
// even, so that two frames' sums are one aligned 256-bit store, and keeps
// the rows off multiples of 4 KB: a load whose address matches a recent
// store in the low twelve bits waits for that store, which with
// power-of-two rows happens on every frame.
constexpr size_t CHUNK_FRAMES = 200;
constexpr size_t ROW_FRAMES = CHUNK_FRAMES + 4;

template <int PASSES>
struct alignas(32) CFeedForwardChunk {
    double sums[PASSES][ROW_FRAMES][2];
};

// The feed-forward half: the scaled inputs of the last four frames and the
// sums they give. Two-pass sets see every other term on each step: the
// first step of a frame sees the sample, the second the inserted zero.
//   one pass:  f  = u0 + b1 u1 + b2 u2 + b3 u3 + b4 u4
//   two passes: f1 = u0 + b2 u1 + b4 u2,  f2 = b1 u0 + b3 u1
template <int PASSES, bool FOURTH>
struct CFeedForward {
    __m128 gain;
#ifdef __AVX__
    // Two frames per vector, the older frame in the low half:
    // u12 = [u2, u1] and u34 = [u4, u3] of the next frame.
    __m256d b1, b2, b3, b4;
    __m256d u12, u34;

    void Load(const tagRIAA_KERNEL_COEFFICIENTS& c, const tagRIAA_KERNEL_STATE& state)
    {
        gain = _mm_set1_ps(static_cast<float>(c.dGainScaled));
        b1 = _mm256_set1_pd(c.adB[0]);
        b2 = _mm256_set1_pd(c.adB[1]);
        b3 = _mm256_set1_pd(c.adB[2]);
        b4 = _mm256_set1_pd(c.adB[3]);
        u12 = _mm256_set_m128d(_mm_load_pd(state.adU[0]), _mm_load_pd(state.adU[1]));
        u34 = _mm256_set_m128d(_mm_load_pd(state.adU[2]), _mm_load_pd(state.adU[3]));
    }

    void Store(tagRIAA_KERNEL_STATE& state) const
    {
        _mm_store_pd(state.adU[0], _mm256_extractf128_pd(u12, 1));
        _mm_store_pd(state.adU[1], _mm256_castpd256_pd128(u12));
        _mm_store_pd(state.adU[2], _mm256_extractf128_pd(u34, 1));
        _mm_store_pd(state.adU[3], _mm256_castpd256_pd128(u34));
    }

    // The sums of two frames, from their own scaled inputs u0 and the
    // inputs one and three frames before them (u12 and u34 are those two
    // and four frames before).
    inline void Sums(__m256d (&sums)[PASSES], __m256d u0, __m256d u1, __m256d u3) const
    {
        if constexpr (PASSES == 2) {
            const __m256d f1 = _mm256_fmadd_pd(b2, u1, u0);
            sums[0] = FOURTH ? _mm256_fmadd_pd(b4, u12, f1) : f1;
            sums[PASSES - 1] = _mm256_fmadd_pd(b3, u1, _mm256_mul_pd(b1, u0));
        } else {
            const __m256d f = _mm256_fmadd_pd(b3, u3, _mm256_fmadd_pd(b2, u12, _mm256_fmadd_pd(b1, u1, u0)));
            sums[0] = FOURTH ? _mm256_fmadd_pd(b4, u34, f) : f;
        }
    }

    // Frames i and i + 1 of the chunk (i even).
    inline void Pair(CFeedForwardChunk<PASSES>& chunk, size_t i, const int16_t* first, const int16_t* second)
    {
        const __m256d u0 = _mm256_cvtps_pd(ScaledWords(first, second, gain));
        const __m256d u1 = _mm256_permute2f128_pd(u12, u0, 0x21);
        const __m256d u3 = _mm256_permute2f128_pd(u34, u12, 0x21);
        __m256d sums[PASSES];
        Sums(sums, u0, u1, u3);
        for (int pass = 0; pass < PASSES; ++pass)
            _mm256_store_pd(chunk.sums[pass][i], sums[pass]);
        u34 = u12;
        u12 = u0;
    }

    // Frame i alone, at the end of an odd count; the sums of the odd lane
    // are formed and not used.
    inline void Single(CFeedForwardChunk<PASSES>& chunk, size_t i, const int16_t* frame)
    {
        const __m256d u0 = _mm256_cvtps_pd(ScaledWords(frame, frame, gain));
        const __m256d u1 = _mm256_permute2f128_pd(u12, u0, 0x21);
        const __m256d u3 = _mm256_permute2f128_pd(u34, u12, 0x21);
        __m256d sums[PASSES];
        Sums(sums, u0, u1, u3);
        for (int pass = 0; pass < PASSES; ++pass)
            _mm_store_pd(chunk.sums[pass][i], _mm256_castpd256_pd128(sums[pass]));
        u34 = u3;
        u12 = u1;
    }
#else
    __m128d b1, b2, b3, b4;
    __m128d u1, u2, u3, u4;

    void Load(const tagRIAA_KERNEL_COEFFICIENTS& c, const tagRIAA_KERNEL_STATE& state)
    {
        gain = _mm_set1_ps(static_cast<float>(c.dGainScaled));
        b1 = _mm_set1_pd(c.adB[0]);
        b2 = _mm_set1_pd(c.adB[1]);
        b3 = _mm_set1_pd(c.adB[2]);
        b4 = _mm_set1_pd(c.adB[3]);
        u1 = _mm_load_pd(state.adU[0]);
        u2 = _mm_load_pd(state.adU[1]);
        u3 = _mm_load_pd(state.adU[2]);
        u4 = _mm_load_pd(state.adU[3]);
    }

    void Store(tagRIAA_KERNEL_STATE& state) const
    {
        _mm_store_pd(state.adU[0], u1);
        _mm_store_pd(state.adU[1], u2);
        _mm_store_pd(state.adU[2], u3);
        _mm_store_pd(state.adU[3], u4);
    }

    inline void Frame(CFeedForwardChunk<PASSES>& chunk, size_t i, __m128d u0)
    {
        if constexpr (PASSES == 2) {
            const __m128d f1 = MulAdd(b2, u1, u0);
            _mm_store_pd(chunk.sums[0][i], FOURTH ? MulAdd(b4, u2, f1) : f1);
            _mm_store_pd(chunk.sums[PASSES - 1][i], MulAdd(b3, u1, _mm_mul_pd(b1, u0)));
        } else {
            const __m128d f = MulAdd(b3, u3, MulAdd(b2, u2, MulAdd(b1, u1, u0)));
            _mm_store_pd(chunk.sums[0][i], FOURTH ? MulAdd(b4, u4, f) : f);
        }
        u4 = u3;
        u3 = u2;
        u2 = u1;
        u1 = u0;
    }

    inline void Pair(CFeedForwardChunk<PASSES>& chunk, size_t i, const int16_t* first, const int16_t* second)
    {
        const __m128 scaled = ScaledWords(first, second, gain);
        Frame(chunk, i, _mm_cvtps_pd(scaled));
        Frame(chunk, i + 1, _mm_cvtps_pd(_mm_movehl_ps(scaled, scaled)));
    }

    inline void Single(CFeedForwardChunk<PASSES>& chunk, size_t i, const int16_t* frame)
    {
        Frame(chunk, i, _mm_cvtps_pd(ScaledWords(frame, frame, gain)));
    }
#endif

    // The sums of `count` frames, each `frameSamples` apart.
    void Sweep(CFeedForwardChunk<PASSES>& chunk, const int16_t* input, size_t count, size_t frameSamples)
    {
        size_t i = 0;
        for (; i + 2 <= count; i += 2)
            Pair(chunk, i, input + i * frameSamples, input + (i + 1) * frameSamples);
        if (i < count)
            Single(chunk, i, input + i * frameSamples);
    }
};

// One frame of the recursion. Two-pass sets take two steps per frame, the
// first for the sample and the second for the inserted zero; only the
// second result is heard. (Forming the second result straight from the
// state, with the first step's sum substituted, would shorten the chain
// but lets the rounding of the state drift by more than one output step on
// loud bass.)
template <int PASSES, bool FOURTH>
inline __m128d FeedbackFrame(CFeedback<FOURTH>& feedback, const CFeedForwardChunk<PASSES>& chunk, size_t i)
{
    if constexpr (PASSES == 2)
        feedback.Step(chunk.sums[0][i]);
    return feedback.Step(chunk.sums[PASSES - 1][i]);
}

template <int PASSES, bool FOURTH>
void ProcessPasses(const tagRIAA_KERNEL_COEFFICIENTS& c, tagRIAA_KERNEL_STATE& state, int16_t* samples, size_t frames,
                   size_t frameSamples, size_t inputOffset)
{
    CFeedForward<PASSES, FOURTH> feedForward;
    feedForward.Load(c, state);
    CFeedback<FOURTH> feedback;
    feedback.a1 = _mm_set1_pd(c.adA[0]);
    feedback.a2 = _mm_set1_pd(c.adA[1]);
    feedback.a3 = _mm_set1_pd(c.adA[2]);
    feedback.a4 = _mm_set1_pd(c.adA[3]);
    feedback.y1 = _mm_load_pd(state.adY[0]);
    feedback.y2 = _mm_load_pd(state.adY[1]);
    feedback.y3 = _mm_load_pd(state.adY[2]);
    feedback.y4 = _mm_load_pd(state.adY[3]);

    CFeedForwardChunk<PASSES> chunks[2];
    const int16_t* input = samples + inputOffset;
    size_t count = frames < CHUNK_FRAMES ? frames : CHUNK_FRAMES;
    feedForward.Sweep(chunks[0], input, count, frameSamples);
    for (size_t done = 0, current = 0; done < frames; done += count, current ^= 1) {
        count = frames - done < CHUNK_FRAMES ? frames - done : CHUNK_FRAMES;
        const size_t next = done + count;
        const size_t nextCount = frames - next < CHUNK_FRAMES ? frames - next : CHUNK_FRAMES;
        const CFeedForwardChunk<PASSES>& sums = chunks[current];
        CFeedForwardChunk<PASSES>& nextSums = chunks[current ^ 1];
        const int16_t* nextInput = input + next * frameSamples;
        int16_t* output = samples + done * frameSamples;

        // Every chunk but the last is whole, so the next one is never
        // longer than this one.
        size_t i = 0;
        for (; i + 2 <= nextCount; i += 2) {
            feedForward.Pair(nextSums, i, nextInput + i * frameSamples, nextInput + (i + 1) * frameSamples);
            const __m128d y0 = FeedbackFrame<PASSES, FOURTH>(feedback, sums, i);
            const __m128d y1 = FeedbackFrame<PASSES, FOURTH>(feedback, sums, i + 1);
            StoreTwoPairs(output + i * frameSamples, output + (i + 1) * frameSamples, y0, y1);
        }
        if (i < nextCount)
            feedForward.Single(nextSums, i, nextInput + i * frameSamples);
        for (; i < count; ++i)
            StorePair(output + i * frameSamples, FeedbackFrame<PASSES, FOURTH>(feedback, sums, i));
    }

    feedForward.Store(state);
    _mm_store_pd(state.adY[0], feedback.y1);
    _mm_store_pd(state.adY[1], feedback.y2);
    _mm_store_pd(state.adY[2], feedback.y3);
    _mm_store_pd(state.adY[3], feedback.y4);
}

} // namespace

void Process(const tagRIAA_KERNEL_COEFFICIENTS& c, tagRIAA_KERNEL_STATE& state, int16_t* samples, size_t frames,
             size_t frameSamples, size_t inputOffset)
{
    const bool fourth = c.adA[3] != 0 || c.adB[3] != 0;
    if (c.nPasses == 2 && fourth)
        ProcessPasses<2, true>(c, state, samples, frames, frameSamples, inputOffset);
    else if (c.nPasses == 2)
        ProcessPasses<2, false>(c, state, samples, frames, frameSamples, inputOffset);
    else if (fourth)
        ProcessPasses<1, true>(c, state, samples, frames, frameSamples, inputOffset);
    else
        ProcessPasses<1, false>(c, state, samples, frames, frameSamples, inputOffset);
}
