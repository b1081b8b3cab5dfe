// Little-endian output of the platform's resource formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor_rc {

inline void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutDword(std::vector<uint8_t>& out, uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// UTF-16 with its terminator.
inline void PutText(std::vector<uint8_t>& out, const std::u16string& text)
{
    for (char16_t unit : text)
        PutWord(out, unit);
    PutWord(out, 0);
}

} // namespace vantor_rc
