/*
 * Combines pattern, source and destination pixels by an 8-bit index that serves as a truth table:
 * bit (P << 2 | S << 1 | D) holds the result for that combination of input bits. FromRop2 widens a
 * two-operand pen code to such an index, Apply handles one pixel and ApplyRow a whole row.
 * Frequent codes have their own loops; the others go through a generic operator that gives the
 * same result for any index.
 */
#include "RasterOp.h"

#include <cstring>

namespace platform::gdi {

// The code less one is a four-entry table over P and D, copied here to both values of S.
// R2_COPYPEN is 13, so the table is 1100 in binary: set wherever P is 1. That sets bits 4 to 7 and
// gives 0xF0.
BYTE CRasterOp::FromRop2(int nRop2)
{
    const int nTable = (nRop2 - 1) & 0x0F; // bit (P<<1 | D)
    BYTE index = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int p = (bit >> 2) & 1;
        const int d = bit & 1;
        if ((nTable >> ((p << 1) | d)) & 1)
            index |= static_cast<BYTE>(1 << bit);
    }
    return index;
}

namespace {

// The operation split on the pattern: where a pattern bit is 1 the high
// nibble of the index applies to (S, D), where it is 0 the low nibble, each
// nibble bit k standing for S = k >> 1, D = k & 1.
struct tagSPLIT_OP {
    DWORD am[8]; // all-ones masks of the eight index bits
    explicit tagSPLIT_OP(BYTE index)
    {
        for (int bit = 0; bit < 8; ++bit)
            am[bit] = ((index >> bit) & 1) ? 0xFFFFFFFFu : 0;
    }
    DWORD operator()(DWORD p, DWORD s, DWORD d) const
    {
        // The four masks cover the combinations of S and D, and each bit position is set in
        // exactly one of them. For 0xCC both nibbles are 1100, so high and low each become sn |
        // sd, which is s, and the pattern drops out.
        const DWORD sd = s & d, sn = s & ~d, ns = ~s & d, nn = ~(s | d);
        const DWORD high = (nn & am[4]) | (ns & am[5]) | (sn & am[6]) | (sd & am[7]);
        const DWORD low = (nn & am[0]) | (ns & am[1]) | (sn & am[2]) | (sd & am[3]);
        return (p & high) | (~p & low);
    }
};

} // namespace

// Builds the masks anew for each call, so whole rows are better sent through ApplyRow, which
// builds them once.
DWORD CRasterOp::Apply(BYTE index, DWORD p, DWORD s, DWORD d)
{
    return tagSPLIT_OP(index)(p, s, d);
}

namespace {

template <typename Op>
void Loop(const DWORD* pattern, DWORD constantPattern, const DWORD* source, DWORD* dest, int nCount, Op op)
{
    // A pattern row takes precedence over constantPattern, and a missing source counts as zero.
    // Choosing the case outside the loops keeps the source test out of the two that run without a
    // pattern row.
    if (pattern) {
        for (int i = 0; i < nCount; ++i)
            dest[i] = op(pattern[i], source ? source[i] : 0, dest[i]);
    } else if (source) {
        for (int i = 0; i < nCount; ++i)
            dest[i] = op(constantPattern, source[i], dest[i]);
    } else {
        for (int i = 0; i < nCount; ++i)
            dest[i] = op(constantPattern, 0, dest[i]);
    }
}

} // namespace

void CRasterOp::ApplyRow(BYTE index, const DWORD* pattern, DWORD constantPattern, const DWORD* source, DWORD* dest,
                         int nCount)
{
    if (nCount <= 0)
        return;
    // The common codes run as plain loops the compiler can vectorise.
    switch (index) {
    case 0xCC: // SRCCOPY
        // memmove allows source and destination to overlap, as when a bitmap is scrolled within
        // itself. This code needs a real source row.
        std::memmove(dest, source, static_cast<size_t>(nCount) * sizeof(DWORD));
        return;
    case 0x00: // BLACKNESS
        std::memset(dest, 0, static_cast<size_t>(nCount) * sizeof(DWORD));
        return;
    case 0xFF: // WHITENESS
        for (int i = 0; i < nCount; ++i)
            dest[i] = 0xFFFFFFFFu;
        return;
    // In this code and the seven after it both nibbles are equal, so the pattern has no influence
    // and the lambdas ignore it.
    case 0x88: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD d) { return s & d; }); return;
    case 0xEE: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD d) { return s | d; }); return;
    case 0x66: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD d) { return s ^ d; }); return;
    case 0x33: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD) { return ~s; }); return;
    case 0x44: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD d) { return s & ~d; }); return;
    case 0x11: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }); return;
    case 0xBB: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD s, DWORD d) { return ~s | d; }); return;
    case 0x55: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD, DWORD, DWORD d) { return ~d; }); return;
    case 0xF0: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD p, DWORD, DWORD) { return p; }); return;
    case 0x0F: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD p, DWORD, DWORD) { return ~p; }); return;
    case 0x5A: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD p, DWORD, DWORD d) { return p ^ d; }); return;
    case 0xA0: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD p, DWORD, DWORD d) { return p & d; }); return;
    case 0xFA: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD p, DWORD, DWORD d) { return p | d; }); return;
    case 0xC0: Loop(pattern, constantPattern, source, dest, nCount, [](DWORD p, DWORD s, DWORD) { return p & s; }); return;
    case 0xAA: return; // the destination unchanged
    default: {
        const tagSPLIT_OP op(index);
        Loop(pattern, constantPattern, source, dest, nCount, op);
        return;
    }
    }
}

} // namespace platform::gdi
