// Hostile WAV images for the signal source's parser.
#include "CSignalSource.h"

#include <cmath>
#include <cstdlib>

// Parses the same bytes once per channel; refusal is a valid outcome, but accepted input must
// yield samples and a nonzero rate.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int channel = 0; channel < 2; ++channel) {
        driver::tagWAV_CHANNEL parsed;
        std::string error;
        if (!driver::ParseWav(data, size, channel, &parsed, &error))
            continue;
        if (parsed.aSamples.empty() || parsed.dwSampleRate == 0)
            std::abort();
        for (float sample : parsed.aSamples) {
            // Negated so that a NaN sample, for which <= is false, aborts too.
            if (!(std::fabs(sample) <= 1.0f))
                std::abort();
        }
    }
    return 0;
}
