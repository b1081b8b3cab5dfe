// The codecs' 7-bit output attenuation index as a level in 0.1 dB.
#pragma once

#include <windef.h>

// Index 127 is 0 dB, index 0 is -144.0 dB (mute); only the low seven bits of
// the index count.
LONG CodecAttenuationToLevel(BYTE nIndex);
