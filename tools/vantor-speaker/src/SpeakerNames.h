// The card's speakers by name: FL, FR, C, LFE, RL, RR (any case), as
// speaker-mask bits.
#pragma once

#include <windef.h>

#include <string_view>

// 0 when the name is no speaker.
DWORD SpeakerMaskOf(std::string_view name);
