// The driver's raw peak levels (0..255, full scale 255) as whole dB.
#pragma once

// 0 is silence (-144 dB), 255 and above full scale (0 dB); values between are
// 20 x log10(level / 255) truncated toward zero, so 254 reads as 0 dB.
int PeakLevelToDb(int nRawLevel);
