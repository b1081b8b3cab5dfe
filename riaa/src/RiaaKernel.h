// The inner loop of the equaliser, compiled once for plain SSE2 and once
// with fused multiply-adds; CRiaaEqualizer picks one when it is created.
//
// Both channels of a frame travel together in one vector. The state holds
// the last four scaled inputs per frame and the last four outputs of the
// recursion per channel, as doubles whose values are rounded to single
// precision, as the filter's state is defined.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagRIAA_KERNEL_COEFFICIENTS {
    double dGainScaled;     // g / 32768, exact in double precision
    double adB[4];          // b1..b4
    double adA[4];          // a1..a4
    int nPasses;            // 1 or 2
};

struct alignas(16) tagRIAA_KERNEL_STATE {
    double adU[4][2]; // scaled inputs of the last four frames, [frames ago - 1][channel]
    double adY[4][2]; // the last four results of the recursion (two per frame in two-pass mode)
};

// Processes `frames` frames of `frameSamples` 16-bit samples: reads the two
// samples at `inputOffset` of each frame and writes the results over the
// first two samples.
typedef void (*PFN_RIAA_KERNEL)(const tagRIAA_KERNEL_COEFFICIENTS& coefficients, tagRIAA_KERNEL_STATE& state,
                                int16_t* samples, size_t frames, size_t frameSamples, size_t inputOffset);

namespace riaa_kernel_sse2 {
void Process(const tagRIAA_KERNEL_COEFFICIENTS&, tagRIAA_KERNEL_STATE&, int16_t*, size_t, size_t, size_t);
}
namespace riaa_kernel_fma {
void Process(const tagRIAA_KERNEL_COEFFICIENTS&, tagRIAA_KERNEL_STATE&, int16_t*, size_t, size_t, size_t);
}
