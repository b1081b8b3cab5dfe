/*
 * Converts raw peak levels to whole decibels, settling both ends of the range before taking a
 * logarithm.
 */
#include "PeakLevel.h"

#include <vantorapi/ApiTypes.h>

#include <cmath>

int PeakLevelToDb(int nRawLevel)
{
    if (nRawLevel <= 0)
        return SNDHW_PEAK_SILENCE_DB;
    if (nRawLevel >= 255)
        return 0;
    // Level 128 gives about -5.99 and returns -5; level 1 gives about -48.1 and returns -48, the
    // lowest result above silence.
    return static_cast<int>(std::trunc(20.0 * std::log10(nRawLevel * (1.0 / 255.0))));
}
