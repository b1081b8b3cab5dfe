// Body of the equaliser's inner loop; included by RiaaKernelSse2.cpp and
// RiaaKernelFma.cpp inside their own namespace. Kept free of standard
// library templates so that nothing compiled for FMA can leak into code
// that runs on processors without it. The includer includes <immintrin.h>
// before opening its namespace.
//
// The feed-forward half of the filter does not depend on earlier outputs,
// so each chunk is worked in two sweeps: scale the inputs and form the
// feed-forward sums, then run the recursion (the only part that must go
// sample after sample) and convert its results. Summing in that grouping
// instead of the stated order of terms changes only the last bits.

namespace {

// The scratch arrays of one chunk live on the stack. Their sizes are kept
// off multiples of 4 KB: a load whose address matches a recent store in
// the low twelve bits waits for that store, which with power-of-two arrays
// happens on every frame.
constexpr size_t CHUNK_FRAMES = 200;
constexpr size_t PADDING = 3;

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

inline __m128d LoadPair(const int16_t* samples)
{
    int32_t pair;
    __builtin_memcpy(&pair, samples, sizeof pair);
    __m128i words = _mm_cvtsi32_si128(pair);
    __m128i dwords = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
    return _mm_cvtepi32_pd(dwords);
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

// The feedback half of one-pass sets: y = f + a4 y4 + a3 y3 + a2 y2 + a1 y1,
// with only the a1 term waiting for the step before.
struct COnePassFeedback {
    __m128d a1, a2, a3, a4;
    __m128d y1, y2, y3, y4;

    inline __m128d Frame(const double* feedForward)
    {
        const __m128d older = MulAdd(a2, y2, MulAdd(a3, y3, MulAdd(a4, y4, _mm_load_pd(feedForward))));
        const __m128d y = MulAdd(a1, y1, older);
        y4 = y3;
        y3 = y2;
        y2 = y1;
        y1 = RoundToSingle(y);
        return y;
    }
};

// The feedback half of two-pass sets: two steps per frame, the first for
// the sample and the second for the inserted zero; only the second result
// is heard. (Forming the second result straight from the state, with the
// first step's sum substituted, would shorten the chain but lets the
// rounding of the state drift by more than one output step on loud bass.)
struct CTwoPassFeedback {
    COnePassFeedback step;

    // feedForward holds f1, then f2.
    inline __m128d Frame(const double* feedForward)
    {
        step.Frame(feedForward);
        return step.Frame(feedForward + 2);
    }
};

inline COnePassFeedback& FeedbackSteps(COnePassFeedback& feedback) { return feedback; }
inline COnePassFeedback& FeedbackSteps(CTwoPassFeedback& feedback) { return feedback.step; }

template <int PASSES>
struct CFeedbackFor {
    typedef COnePassFeedback Type;
};
template <>
struct CFeedbackFor<2> {
    typedef CTwoPassFeedback Type;
};

template <int PASSES>
void ProcessPasses(const tagRIAA_KERNEL_COEFFICIENTS& c, tagRIAA_KERNEL_STATE& state, int16_t* samples, size_t frames,
                   size_t frameSamples, size_t inputOffset)
{
    const __m128d b1 = _mm_set1_pd(c.adB[0]);
    const __m128d b2 = _mm_set1_pd(c.adB[1]);
    const __m128d b3 = _mm_set1_pd(c.adB[2]);
    const __m128d b4 = _mm_set1_pd(c.adB[3]);
    const __m128d gain = _mm_set1_pd(c.dGainScaled);
    typename CFeedbackFor<PASSES>::Type frameFeedback;
    COnePassFeedback& feedback = FeedbackSteps(frameFeedback);
    feedback.a1 = _mm_set1_pd(c.adA[0]);
    feedback.a2 = _mm_set1_pd(c.adA[1]);
    feedback.a3 = _mm_set1_pd(c.adA[2]);
    feedback.a4 = _mm_set1_pd(c.adA[3]);
    feedback.y1 = _mm_load_pd(state.adY[0]);
    feedback.y2 = _mm_load_pd(state.adY[1]);
    feedback.y3 = _mm_load_pd(state.adY[2]);
    feedback.y4 = _mm_load_pd(state.adY[3]);
    __m128d u1 = _mm_load_pd(state.adU[0]);
    __m128d u2 = _mm_load_pd(state.adU[1]);
    __m128d u3 = _mm_load_pd(state.adU[2]);
    __m128d u4 = _mm_load_pd(state.adU[3]);

    alignas(16) double feedForward[CHUNK_FRAMES + PADDING][PASSES][2];
    for (size_t done = 0; done < frames;) {
        const size_t count = frames - done < CHUNK_FRAMES ? frames - done : CHUNK_FRAMES;
        int16_t* chunk = samples + done * frameSamples;

        for (size_t i = 0; i < count; ++i) {
            // u = x g / 32768 rounded to single precision (x g is exact in double).
            const __m128d scaled = _mm_mul_pd(LoadPair(chunk + i * frameSamples + inputOffset), gain);
            const __m128d u0 = _mm_cvtps_pd(_mm_cvtpd_ps(scaled));
            if constexpr (PASSES == 2) {
                // Zero-stuffed input at twice the rate: the first step of a
                // frame sees the sample, the second the inserted zero, so
                // each sees only every other feed-forward term.
                const __m128d first = MulAdd(b4, u2, MulAdd(b2, u1, u0));
                const __m128d second = MulAdd(b3, u1, _mm_mul_pd(b1, u0));
                _mm_store_pd(feedForward[i][0], first);
                _mm_store_pd(feedForward[i][PASSES - 1], second);
            } else {
                _mm_store_pd(feedForward[i][0], MulAdd(b4, u4, MulAdd(b3, u3, MulAdd(b2, u2, MulAdd(b1, u1, u0)))));
            }
            u4 = u3;
            u3 = u2;
            u2 = u1;
            u1 = u0;
        }
        for (size_t i = 0; i < count; ++i)
            StorePair(chunk + i * frameSamples, frameFeedback.Frame(feedForward[i][0]));
        done += count;
    }

    _mm_store_pd(state.adU[0], u1);
    _mm_store_pd(state.adU[1], u2);
    _mm_store_pd(state.adU[2], u3);
    _mm_store_pd(state.adU[3], u4);
    _mm_store_pd(state.adY[0], feedback.y1);
    _mm_store_pd(state.adY[1], feedback.y2);
    _mm_store_pd(state.adY[2], feedback.y3);
    _mm_store_pd(state.adY[3], feedback.y4);
}

} // namespace

void Process(const tagRIAA_KERNEL_COEFFICIENTS& c, tagRIAA_KERNEL_STATE& state, int16_t* samples, size_t frames,
             size_t frameSamples, size_t inputOffset)
{
    if (c.nPasses == 2)
        ProcessPasses<2>(c, state, samples, frames, frameSamples, inputOffset);
    else
        ProcessPasses<1>(c, state, samples, frames, frameSamples, inputOffset);
}
