/*
 * Turns the argument vector into a quality setting and two file names, or into a message for the
 * user. Parse walks the arguments once, accepts options before, between or after the names, and
 * stores the names only when exactly two were found.
 */
#include "CRiaaEqCommand.h"

#include <cstring>
#include <vector>

const char* CRiaaEqCommand::Usage()
{
    return "usage: riaa-eq [--quality high|low] INPUT.wav OUTPUT.wav\n"
           "Applies RIAA playback equalisation to a turntable recording.\n"
           "INPUT: 16-bit PCM WAV, 2 or 4 channels (4: channels 3 and 4 are equalised into 1 and 2),\n"
           "at 44100, 48000, 88200 or 96000 Hz. --quality low uses the lighter filter at 44.1 and 48 kHz.\n";
}

bool CRiaaEqCommand::Parse(int argc, char** argv, std::string* error)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            // Help ends parsing at once with the file names still empty, so callers must test
            // m_bHelp before using them.
            m_bHelp = true;
            return true;
        }
        std::string quality;
        if (argument == "--quality") {
            if (i + 1 >= argc) {
                *error = "--quality needs a value: high or low";
                return false;
            }
            quality = argv[++i];
        } else if (argument.rfind("--quality=", 0) == 0) {
            quality = argument.substr(std::strlen("--quality="));
        } else if (argument.size() > 1 && argument[0] == '-') {
            *error = "unknown option " + argument;
            return false;
        } else {
            // A lone "-" is too short to count as an option and is kept as a file name.
            files.push_back(argument);
            continue;
        }
        if (quality != "high" && quality != "low") {
            *error = "--quality takes high or low, not \"" + quality + "\"";
            return false;
        }
        // When the option is repeated, the last one wins.
        m_bHighQuality = quality == "high";
    }
    if (files.size() != 2) {
        *error = files.size() < 2 ? "an input and an output file are needed" : "too many file names";
        return false;
    }
    m_strInput = files[0];
    m_strOutput = files[1];
    return true;
}
