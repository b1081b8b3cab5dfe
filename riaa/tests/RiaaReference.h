// The plain evaluation of the equaliser that the fast transform is held to:
// single-precision state, every sum formed in double precision in the
// stated order of terms, output truncated and held to 16 bits.
#pragma once

#include "CRiaaCoefficients.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CRiaaReference {
public:
    explicit CRiaaReference(const CRiaaCoefficients& c) : m_c(c) {}

    int16_t ProcessSample(int16_t x, int signal)
    {
        float* u = m_afU[signal];
        float* y = m_afY[signal];
        const double g = m_c.m_fGain;
        const double b1 = m_c.m_afB[0], b2 = m_c.m_afB[1], b3 = m_c.m_afB[2], b4 = m_c.m_afB[3];
        const double a1 = m_c.m_afA[0], a2 = m_c.m_afA[1], a3 = m_c.m_afA[2], a4 = m_c.m_afA[3];
        float input = static_cast<float>(static_cast<double>(x) / (32768.0 / g));
        double sum = 0;
        for (int pass = 0; pass < m_c.m_nPasses; ++pass) {
            if (pass == 1)
                input = 0;
            if (m_c.m_nPasses == 2)
                sum = a3 * y[2] + a1 * y[0] + b2 * u[1] + a4 * y[3] + a2 * y[1] + b4 * u[3] + b3 * u[2] + b1 * u[0] + input;
            else
                sum = a3 * y[2] + a1 * y[0] + b2 * u[1] + a2 * y[1] + b3 * u[2] + b1 * u[0] + input;
            u[3] = u[2];
            u[2] = u[1];
            u[1] = u[0];
            u[0] = input;
            y[3] = y[2];
            y[2] = y[1];
            y[1] = y[0];
            y[0] = static_cast<float>(sum);
        }
        const double scaled = std::clamp(sum * 32768.0, -32768.0, 32767.0);
        return static_cast<int16_t>(static_cast<int32_t>(scaled));
    }

    // Interleaved stereo in, equalised stereo out.
    std::vector<int16_t> ProcessStereo(const std::vector<int16_t>& input)
    {
        std::vector<int16_t> output(input.size());
        for (size_t i = 0; i + 1 < input.size(); i += 2) {
            output[i] = ProcessSample(input[i], 0);
            output[i + 1] = ProcessSample(input[i + 1], 1);
        }
        return output;
    }

private:
    CRiaaCoefficients m_c;
    float m_afU[2][4] = {};
    float m_afY[2][4] = {};
};
