/*
 * Prepares coefficients and state for a kernel chosen at construction, then hands it whole frames
 * to process in place. The state persists between ProcessBuffer calls, so consecutive buffers form
 * one continuous signal until Reset or SetCoefficients.
 */
#include "CRiaaEqualizer.h"

namespace {

PFN_RIAA_KERNEL ChooseKernel()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") ? riaa_kernel_fma::Process : riaa_kernel_sse2::Process;
}

} // namespace

CRiaaEqualizer::CRiaaEqualizer()
    : CRiaaEqualizer(ChooseKernel())
{
}

CRiaaEqualizer::CRiaaEqualizer(PFN_RIAA_KERNEL pfnKernel)
    : m_pfnKernel(pfnKernel)
{
    SetCoefficients(CRiaaCoefficients{});
}

void CRiaaEqualizer::SetCoefficients(const CRiaaCoefficients& coefficients)
{
    m_coefficients = coefficients;
    m_kernelCoefficients.dGainScaled = static_cast<double>(coefficients.m_fGain) / 32768.0;
    for (int i = 0; i < 4; ++i) {
        m_kernelCoefficients.adB[i] = coefficients.m_afB[i];
        m_kernelCoefficients.adA[i] = coefficients.m_afA[i];
    }
    m_kernelCoefficients.nPasses = coefficients.m_nPasses;
    Reset();
}

void CRiaaEqualizer::Reset()
{
    m_state = tagRIAA_KERNEL_STATE{};
}

void CRiaaEqualizer::ProcessBuffer(int16_t* samples, size_t sampleCount, int channels)
{
    if (channels != 2 && channels != 4)
        return;
    const size_t frameSamples = static_cast<size_t>(channels);
    // Four-channel frames are read from their third sample. Ten samples in four channels make two
    // frames by integer division, leaving the last two samples untouched.
    const size_t inputOffset = channels == 4 ? 2 : 0;
    m_pfnKernel(m_kernelCoefficients, m_state, samples, sampleCount / frameSamples, frameSamples, inputOffset);
}
