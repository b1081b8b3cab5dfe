#include "RasterOp.h"

#include <cstring>

namespace platform::gdi {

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

DWORD CRasterOp::Apply(BYTE index, DWORD p, DWORD s, DWORD d)
{
    DWORD result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!((index >> bit) & 1))
            continue;
        const DWORD pp = (bit & 4) ? p : ~p;
        const DWORD ss = (bit & 2) ? s : ~s;
        const DWORD dd = (bit & 1) ? d : ~d;
        result |= pp & ss & dd;
    }
    return result;
}

namespace {

template <typename Op>
void Loop(const DWORD* pattern, DWORD constantPattern, const DWORD* source, DWORD* dest, int nCount, Op op)
{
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
        std::memmove(dest, source, static_cast<size_t>(nCount) * sizeof(DWORD));
        return;
    case 0x00: // BLACKNESS
        std::memset(dest, 0, static_cast<size_t>(nCount) * sizeof(DWORD));
        return;
    case 0xFF: // WHITENESS
        for (int i = 0; i < nCount; ++i)
            dest[i] = 0xFFFFFFFFu;
        return;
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
    default:
        Loop(pattern, constantPattern, source, dest, nCount,
             [index](DWORD p, DWORD s, DWORD d) { return Apply(index, p, s, d); });
        return;
    }
}

} // namespace platform::gdi
