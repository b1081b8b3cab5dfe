// The command line of riaa-eq: [--quality high|low] INPUT OUTPUT.
#pragma once

#include <string>

class CRiaaEqCommand {
public:
    // False with a message for the user when the arguments make no command.
    [[nodiscard]] bool Parse(int argc, char** argv, std::string* error);

    static const char* Usage();

    bool m_bHighQuality = true;
    bool m_bHelp = false;
    std::string m_strInput;
    std::string m_strOutput;
};
