// Bitmap files: reading 1, 4, 8, 24 and 32-bit files (bottom-up and
// top-down, with the core, info and later headers) and writing 1, 24 and
// 32-bit ones. Reading checks every size and offset against the bytes at
// hand and never reads outside them.
#pragma once

#include <windef.h>

#include <optional>
#include <vector>

namespace platform::gdi {

struct tagDECODED_IMAGE {
    int nWidth = 0;
    int nHeight = 0;
    bool bBottomUp = true;          // how the file stored its rows
    std::vector<DWORD> vecPixels;   // top-down, bytes B, G, R, A (A as the file had it, else 0)
};

class CBmpCodec {
public:
    // The image, or nothing when the bytes are not a bitmap file this reader
    // takes (truncated, absurd sizes, bad offsets, compressed, other depths).
    static std::optional<tagDECODED_IMAGE> Decode(const BYTE* pData, size_t nSize);

    // A whole file: 1-bit pixels (0 or 1 per entry of `vecPixels`, black and
    // white palette) or 24/32-bit colour; bottom-up as most readers expect.
    static std::vector<BYTE> Encode(int nWidth, int nHeight, int nBitsPerPixel, const std::vector<DWORD>& vecPixels);
};

} // namespace platform::gdi
