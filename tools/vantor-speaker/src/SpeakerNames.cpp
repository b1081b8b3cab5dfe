/*
 * Looks a speaker name up in a fixed table, ignoring case, and returns its mask bit; 0 can stand
 * for no match because each entry has a bit set.
 */
#include "SpeakerNames.h"

#include <platform/wave_driver.h>

#include <strings.h>

#include <string>

DWORD SpeakerMaskOf(std::string_view name)
{
    struct tagSPEAKER {
        const char* pszName;
        DWORD dwMask;
    };
    constexpr tagSPEAKER SPEAKERS[] = {{"FL", SPEAKER_FRONT_LEFT},  {"FR", SPEAKER_FRONT_RIGHT},
                                       {"C", SPEAKER_FRONT_CENTER}, {"LFE", SPEAKER_LOW_FREQUENCY},
                                       {"RL", SPEAKER_BACK_LEFT},   {"RR", SPEAKER_BACK_RIGHT}};
    // strcasecmp needs a terminated string, which a string_view does not promise.
    const std::string text(name);
    for (const tagSPEAKER& speaker : SPEAKERS) {
        if (strcasecmp(speaker.pszName, text.c_str()) == 0)
            return speaker.dwMask;
    }
    return 0;
}
