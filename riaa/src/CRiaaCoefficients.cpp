#include "CRiaaCoefficients.h"

#include <bit>
#include <cstdint>

namespace {

// The sets are kept as the bit patterns of their single-precision values,
// so that every build uses exactly the same numbers whatever its decimal
// conversion does.
struct tagRIAA_COEFFICIENT_BITS {
    int nRateKey;       // sample rate / 100
    int nHighQuality;   // 1, 0, or -1 where the flag does not matter
    int nPasses;
    uint32_t adwBits[9]; // g, b1, b2, b3, b4, a1, a2, a3, a4
};

constexpr tagRIAA_COEFFICIENT_BITS RIAA_SETS[] = {
    {441, 1, 2, {0x3D6C4C59, 0x40023D6E, 0x3DD70936, 0xBFF28F6D, 0xBF770A48, 0x3F401458, 0x3F8B7D0C, 0xBF403895, 0xBDB8F29E}},
    {441, 0, 1, {0x3D75C28F, 0x3F88CEF5, 0xBF5CC42A, 0xBF6E6215, 0x00000000, 0x3F3A8E7A, 0x3F7F851C, 0xBF3B095F, 0x00000000}},
    {480, 1, 2, {0x3D6C764B, 0x40020F94, 0x3DC5D7A7, 0xBFF3A286, 0xBF77C1AE, 0x3F2AF9C3, 0x3F9603C4, 0xBF2B1B1F, 0xBE30A38D}},
    {480, 0, 1, {0x3D75C28F, 0x3F881D6B, 0xBF5F8A53, 0xBF6FC52A, 0x00000000, 0x3F3F971C, 0x3F7F9739, 0xBF3FFFE3, 0x00000000}},
    {882, -1, 1, {0x3D55DA27, 0x3F847ADC, 0xBF6E1491, 0xBF770A48, 0x00000000, 0x3F5B140F, 0x3F7FDF39, 0xBF5B34D6, 0x00000000}},
    {960, -1, 1, {0x3D4538EF, 0x3F841F29, 0xBF6F835D, 0xBF77C1AE, 0x00000000, 0x3F5DE5AF, 0x3F7FE42D, 0xBF5E0182, 0x00000000}},
};

} // namespace

CRiaaCoefficients CRiaaCoefficients::ForSampleRate(int sampleRateHz, BOOL bHighQuality)
{
    CRiaaCoefficients result;
    const int rateKey = sampleRateHz / 100;
    const int quality = bHighQuality ? 1 : 0;
    for (const tagRIAA_COEFFICIENT_BITS& set : RIAA_SETS) {
        if (set.nRateKey != rateKey || (set.nHighQuality >= 0 && set.nHighQuality != quality))
            continue;
        result.m_fGain = std::bit_cast<float>(set.adwBits[0]);
        for (int i = 0; i < 4; ++i) {
            result.m_afB[i] = std::bit_cast<float>(set.adwBits[1 + i]);
            result.m_afA[i] = std::bit_cast<float>(set.adwBits[5 + i]);
        }
        result.m_nPasses = set.nPasses;
        return result;
    }
    return result;
}
