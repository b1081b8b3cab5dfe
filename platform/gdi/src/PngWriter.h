// Writes pixels as an 8-bit RGB PNG file (screenshots).
#pragma once

#include <windef.h>

#include <string>
#include <vector>

namespace platform::gdi {

class CPngWriter {
public:
    // `vecPixels` is top-down, bytes B, G, R, unused. The file appears whole
    // or not at all: it is written beside its place and renamed.
    [[nodiscard]] static bool Write(const std::string& strHostPath, int nWidth, int nHeight,
                                    const std::vector<DWORD>& vecPixels);
};

} // namespace platform::gdi
