#include "Sampling.h"

#include <windef.h>

#include <cstdlib>

namespace platform::gdi {

namespace {
LONGLONG FloorDivide(LONGLONG numerator, LONGLONG denominator)
{
    LONGLONG quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}
} // namespace

std::vector<int> NearestSampleMap(int nDestExtent, int nSourceStart, int nSourceExtent)
{
    const LONGLONG nAbsDest = std::llabs(nDestExtent);
    std::vector<int> vecMap(static_cast<size_t>(nAbsDest));
    for (LONGLONG k = 0; k < nAbsDest; ++k) {
        // Position along the destination from its starting edge, in 1/(2|w|) steps.
        const LONGLONG nNumerator = nDestExtent > 0 ? 2 * k + 1 : 2 * nAbsDest - 2 * k - 1;
        vecMap[static_cast<size_t>(k)] =
            static_cast<int>(nSourceStart + FloorDivide(nNumerator * nSourceExtent, 2 * nAbsDest));
    }
    return vecMap;
}

} // namespace platform::gdi
