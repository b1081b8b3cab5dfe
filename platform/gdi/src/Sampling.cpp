/*
 * Works out in integer arithmetic which source pixel each visible pixel of a stretched copy reads.
 * SampleVisible cuts the destination to the bitmap, then runs NearestSampleMap once across and
 * once down, passing the visible part's distance from the destination's edge.
 */
#include "Sampling.h"

#include <windef.h>

#include <algorithm>
#include <cstdlib>

namespace platform::gdi {

namespace {
// Plain division rounds towards zero; this rounds down, so -1 / 2 gives -1 and not 0. Otherwise
// positions just before the source start would fall onto its first pixel.
LONGLONG FloorDivide(LONGLONG numerator, LONGLONG denominator)
{
    LONGLONG quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}
LONGLONG ClampSample(LONGLONG value) { return value < -1 ? -1 : value > 0x7FFFFFFF ? -1 : value; }
} // namespace

std::vector<int> NearestSampleMap(int nDestExtent, int nSourceStart, int nSourceExtent, LONGLONG kFirst,
                                  LONGLONG nCount)
{
    const LONGLONG nAbsDest = std::llabs(nDestExtent);
    // This also catches a zero extent, which would otherwise be a divisor below.
    if (kFirst < 0 || nCount <= 0 || kFirst + nCount > nAbsDest)
        return {};
    std::vector<int> vecMap(static_cast<size_t>(nCount));
    // Extent 2 over 4 source pixels starting at 10 gives 11 and 13; extent -2 gives 13 and 11.
    for (LONGLONG k = kFirst; k < kFirst + nCount; ++k) {
        // Position along the destination from its starting edge, in 1/(2|w|) steps.
        const LONGLONG nNumerator = nDestExtent > 0 ? 2 * k + 1 : 2 * nAbsDest - 2 * k - 1;
        // Outside the int range means outside any bitmap; the callers skip it.
        const LONGLONG source = nSourceStart + FloorDivide(nNumerator * nSourceExtent, 2 * nAbsDest);
        vecMap[static_cast<size_t>(k - kFirst)] = static_cast<int>(ClampSample(source));
    }
    return vecMap;
}

bool SampleVisible(const RECT& rcDest, int nDestWidth, int nDestHeight, int nBitmapWidth, int nBitmapHeight,
                   POINT ptSource, int nSourceWidth, int nSourceHeight, tagVISIBLE_SAMPLES* pSamples)
{
    tagVISIBLE_SAMPLES& samples = *pSamples;
    samples.xFrom = std::max<int>(rcDest.left, 0);
    samples.xTo = std::min<int>(rcDest.right, nBitmapWidth);
    samples.yFrom = std::max<int>(rcDest.top, 0);
    samples.yTo = std::min<int>(rcDest.bottom, nBitmapHeight);
    if (samples.xFrom >= samples.xTo || samples.yFrom >= samples.yTo)
        return false;
    // A destination starting at -5 has xFrom 0 and so begins at k = 5.
    samples.vecColumns = NearestSampleMap(nDestWidth, ptSource.x, nSourceWidth, samples.xFrom - LONGLONG(rcDest.left),
                                          samples.xTo - samples.xFrom);
    samples.vecRows = NearestSampleMap(nDestHeight, ptSource.y, nSourceHeight, samples.yFrom - LONGLONG(rcDest.top),
                                       samples.yTo - samples.yFrom);
    return !samples.vecColumns.empty() && !samples.vecRows.empty();
}

} // namespace platform::gdi
