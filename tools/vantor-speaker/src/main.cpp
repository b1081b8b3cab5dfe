// vantor-speaker FILE.wav SPEAKER [--seconds N] [--record OUT.wav] [--device NAME]
// Plays the file in a loop on one speaker of the card (FL, FR, C, LFE, RL,
// RR) for N seconds (default 3) and, with --record, writes what the card's
// six outputs played meanwhile to OUT.wav.
#include "COutputRecorder.h"
#include "CSpeakerPlayer.h"
#include "SpeakerNames.h"

#include <platform/clock.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vantor-speaker FILE.wav FL|FR|C|LFE|RL|RR [--seconds N] [--record OUT.wav] "
                         "[--device NAME]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string file = argv[1];
    const DWORD mask = SpeakerMaskOf(argv[2]);
    if (!mask)
        return Usage();
    double seconds = 3.0;
    std::string record;
    std::string device = "Vantor Wave";
    for (int i = 3; i + 1 < argc + 1; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (option == "--seconds") {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (*end || !(seconds > 0.0) || seconds > 3600.0)
                return Usage();
        } else if (option == "--record") {
            record = argv[++i];
        } else if (option == "--device") {
            device = argv[++i];
        } else {
            return Usage();
        }
    }
    std::string error;
    COutputRecorder recorder;
    if (!record.empty() && !recorder.Start(device, &error)) {
        std::fprintf(stderr, "vantor-speaker: %s\n", error.c_str());
        return 1;
    }
    CSpeakerPlayer player;
    if (!player.Start(device, file, mask, &error)) {
        std::fprintf(stderr, "vantor-speaker: %s\n", error.c_str());
        return 1;
    }
    const uint64_t end = platform::clock::NowMicroseconds() + static_cast<uint64_t>(seconds * 1e6);
    while (platform::clock::NowMicroseconds() < end) {
        Sleep(50);
        if (!record.empty() && !recorder.Poll(&error)) {
            std::fprintf(stderr, "vantor-speaker: %s\n", error.c_str());
            return 1;
        }
    }
    player.Stop();
    if (!record.empty() && !recorder.Finish(record, &error)) {
        std::fprintf(stderr, "vantor-speaker: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
