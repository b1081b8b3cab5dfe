// One coefficient set of the RIAA playback equaliser: the input gain g, the
// feed-forward terms b1..b4 and the feedback terms a1..a4 of
//   y[n] = u[n] + b1 u[n-1] + ... + b4 u[n-4] + a1 y[n-1] + ... + a4 y[n-4]
// with u = x g / 32768, and how many passes each input sample takes.
#pragma once

#include <windef.h>

class CRiaaCoefficients {
public:
    // The set for a sample rate in Hz and the high-quality flag: the two-pass
    // sets at 44.1 and 48 kHz in high quality, one pass otherwise. Any rate
    // without a set gives all zeros (silence) and one pass.
    static CRiaaCoefficients ForSampleRate(int sampleRateHz, BOOL bHighQuality);

    float m_fGain = 0;
    float m_afB[4] = {};        // b1..b4
    float m_afA[4] = {};        // a1..a4
    int m_nPasses = 1;          // 2: the filter runs at twice the rate on a zero-stuffed input
};
