// The graph riaa-eq runs: WAV file source -> RIAA filter (from QX_RIAA.ax,
// registered and created through COM) -> WAV file writer.
#pragma once

#include <string>

class CRiaaEqGraph {
public:
    // Checks that the input is a format the filter takes; the message
    // names what is wrong in the user's terms.
    [[nodiscard]] static bool CheckInput(const std::string& path, std::string* error);

    // Registers QX_RIAA.ax (found beside the program first) unless that
    // file is registered already, builds the graph and runs it to the end
    // of the input. COM must be initialised.
    [[nodiscard]] static bool Equalise(const std::string& input, const std::string& output, bool bHighQuality,
                                       std::string* error);
};
