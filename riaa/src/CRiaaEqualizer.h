// The RIAA playback equaliser on interleaved 16-bit PCM: two signals per
// frame, each with its own state, processed in place.
//
// With two channels, channels 1 and 2 are equalised in place. With four,
// channels 3 and 4 are read and their results written over channels 1 and 2,
// while channels 3 and 4 keep their samples. Processing neither allocates
// nor fails; the caller serialises it against SetCoefficients and Reset.
#pragma once

#include "CRiaaCoefficients.h"
#include "RiaaKernel.h"

#include <cstddef>
#include <cstdint>

class CRiaaEqualizer {
public:
    CRiaaEqualizer();
    // With a given kernel instead of the fastest one this processor runs.
    explicit CRiaaEqualizer(PFN_RIAA_KERNEL pfnKernel);

    // Takes a new coefficient set and clears the state of both signals.
    void SetCoefficients(const CRiaaCoefficients& coefficients);
    void Reset();

    // Processes whole frames of `channels` (2 or 4) samples; a trailing
    // partial frame is left untouched. Other channel counts are left alone.
    void ProcessBuffer(int16_t* samples, size_t sampleCount, int channels);

    const CRiaaCoefficients& Coefficients() const { return m_coefficients; }

private:
    CRiaaCoefficients m_coefficients;
    tagRIAA_KERNEL_COEFFICIENTS m_kernelCoefficients{};
    tagRIAA_KERNEL_STATE m_state{};
    PFN_RIAA_KERNEL m_pfnKernel;
};
