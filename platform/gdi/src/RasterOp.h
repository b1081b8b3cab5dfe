// The ternary raster operations: each of the 256 codes is a truth table of
// pattern (P), source (S) and destination (D); bit (P<<2 | S<<1 | D) of the
// code's index byte is the result for those inputs, bit by bit.
#pragma once

#include <windef.h>

namespace platform::gdi {

class CRasterOp {
public:
    // The index byte of a full raster-operation code (SRCCOPY is 0xCC).
    static BYTE IndexOf(DWORD dwRop) { return static_cast<BYTE>((dwRop >> 16) & 0xFF); }
    // The ternary index that a binary (SetROP2) operation with the pen as the
    // pattern stands for.
    static BYTE FromRop2(int nRop2);

    static bool UsesSource(BYTE index) { return ((index >> 2) ^ index) & 0x33; }
    static bool UsesPattern(BYTE index) { return ((index >> 4) ^ index) & 0x0F; }
    static bool UsesDestination(BYTE index) { return ((index >> 1) ^ index) & 0x55; }

    static DWORD Apply(BYTE index, DWORD p, DWORD s, DWORD d);
    // d[i] = op(p, s[i], d[i]) over a row; `pattern` is one value per pixel,
    // or nullptr for the single value `constantPattern`; `source` may be
    // nullptr when the operation does not read it.
    static void ApplyRow(BYTE index, const DWORD* pattern, DWORD constantPattern, const DWORD* source, DWORD* dest,
                         int nCount);
};

} // namespace platform::gdi
