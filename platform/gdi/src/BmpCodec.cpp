/*
 * Converts between BMP file bytes and rows of 0x00RRGGBB pixels stored top row first. Decode reads
 * the headers through ReadHeader, then validates size, depth, compression, palette and pixel range
 * before it allocates the image, because its pixel loop reads without further checks. Encode
 * writes an uncompressed bottom-up file with a plain info header. Bytes are assembled through
 * CByteReader and the Put functions at fixed offsets, not by overlaying structures.
 */
#include "BmpCodec.h"

#include <wingdi.h>

#include <cstring>

namespace platform::gdi {

namespace {

constexpr LONG MAX_SIDE = 32767;
constexpr size_t FILE_HEADER_SIZE = 14;

// Little-endian reads that fail instead of reading past the end.
class CByteReader {
public:
    CByteReader(const BYTE* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}
    // Subtracts instead of adding, so a huge offset or count from the file cannot wrap round. U32,
    // U16 and At do no checking themselves: call Has for the range first.
    bool Has(size_t nOffset, size_t nCount) const { return nOffset <= m_nSize && nCount <= m_nSize - nOffset; }
    DWORD U32(size_t nOffset) const
    {
        return DWORD(m_pData[nOffset]) | DWORD(m_pData[nOffset + 1]) << 8 | DWORD(m_pData[nOffset + 2]) << 16 |
               DWORD(m_pData[nOffset + 3]) << 24;
    }
    WORD U16(size_t nOffset) const { return static_cast<WORD>(m_pData[nOffset] | m_pData[nOffset + 1] << 8); }
    const BYTE* At(size_t nOffset) const { return m_pData + nOffset; }

private:
    const BYTE* m_pData;
    size_t m_nSize;
};

// The fields that both header kinds share, in wider types. A core header has no compression or
// colour count, so the defaults stand: uncompressed, and a full palette.
struct tagHEADER {
    DWORD dwHeaderSize = 0;
    LONG lWidth = 0;
    LONG lHeight = 0;
    WORD wBitCount = 0;
    DWORD dwCompression = BI_RGB;
    DWORD dwColorsUsed = 0;
    DWORD adwMasks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
};

// Fills the header and sets nPaletteOffset to the byte after it. Returns false when the header is
// cut short, has an unsupported size or does not have exactly one plane; size, depth and
// compression are left to Decode.
bool ReadHeader(const CByteReader& reader, tagHEADER& header, size_t& nPaletteOffset)
{
    if (!reader.Has(FILE_HEADER_SIZE, 4))
        return false;
    header.dwHeaderSize = reader.U32(FILE_HEADER_SIZE);
    const size_t nInfo = FILE_HEADER_SIZE;
    if (header.dwHeaderSize == sizeof(BITMAPCOREHEADER)) {
        if (!reader.Has(nInfo, sizeof(BITMAPCOREHEADER)) || reader.U16(nInfo + 8) != 1)
            return false;
        // The core header stores its sides as unsigned 16-bit numbers, so its height is never
        // negative.
        header.lWidth = reader.U16(nInfo + 4);
        header.lHeight = reader.U16(nInfo + 6);
        header.wBitCount = reader.U16(nInfo + 10);
        nPaletteOffset = nInfo + sizeof(BITMAPCOREHEADER);
        return true;
    }
    // The size is bounded before it is used as a read length; all later reads from the info header
    // lie within its first 40 bytes, except the masks, which get their own check.
    if (header.dwHeaderSize < sizeof(BITMAPINFOHEADER) || header.dwHeaderSize > 1024 ||
        !reader.Has(nInfo, header.dwHeaderSize) || reader.U16(nInfo + 12) != 1)
        return false;
    header.lWidth = static_cast<LONG>(reader.U32(nInfo + 4));
    header.lHeight = static_cast<LONG>(reader.U32(nInfo + 8));
    header.wBitCount = reader.U16(nInfo + 14);
    header.dwCompression = reader.U32(nInfo + 16);
    header.dwColorsUsed = reader.U32(nInfo + 32);
    nPaletteOffset = nInfo + header.dwHeaderSize;
    if (header.dwCompression == BI_BITFIELDS) {
        // The masks follow a plain info header and sit inside the later ones.
        const size_t nMasks = header.dwHeaderSize == sizeof(BITMAPINFOHEADER) ? nPaletteOffset : nInfo + 40;
        if (!reader.Has(nMasks, 12))
            return false;
        // The masks come in the order red, green, blue.
        for (int i = 0; i < 3; ++i)
            header.adwMasks[i] = reader.U32(nMasks + 4 * static_cast<size_t>(i));
        if (header.dwHeaderSize == sizeof(BITMAPINFOHEADER))
            nPaletteOffset += 12;
    }
    return true;
}

// The 8-bit value of a channel under a bit mask.
BYTE Channel(DWORD dwValue, DWORD dwMask)
{
    // A zero mask means the channel is absent; it also has no set bit for the loop below to stop
    // at.
    if (!dwMask)
        return 0;
    int nShift = 0;
    while (!((dwMask >> nShift) & 1))
        ++nShift;
    // Scales the field to 0 to 255, rounding to nearest. For a 10-bit mask dwMax is 1023, so 1023
    // becomes 255 and 512 becomes 128.
    const DWORD dwMax = dwMask >> nShift;
    return static_cast<BYTE>((((dwValue & dwMask) >> nShift) * 255 + dwMax / 2) / dwMax);
}

// Like PutU32, writes the low byte first whatever the host's byte order, into a buffer that must
// already be long enough.
void PutU16(std::vector<BYTE>& out, size_t nOffset, WORD w)
{
    out[nOffset] = static_cast<BYTE>(w);
    out[nOffset + 1] = static_cast<BYTE>(w >> 8);
}

void PutU32(std::vector<BYTE>& out, size_t nOffset, DWORD dw)
{
    for (int i = 0; i < 4; ++i)
        out[nOffset + static_cast<size_t>(i)] = static_cast<BYTE>(dw >> (8 * i));
}

} // namespace

std::optional<tagDECODED_IMAGE> CBmpCodec::Decode(const BYTE* pData, size_t nSize)
{
    const CByteReader reader(pData, nSize);
    if (!pData || !reader.Has(0, FILE_HEADER_SIZE) || pData[0] != 'B' || pData[1] != 'M')
        return std::nullopt;
    const DWORD dwOffBits = reader.U32(10);
    tagHEADER header;
    size_t nPaletteOffset = 0;
    if (!ReadHeader(reader, header, nPaletteOffset))
        return std::nullopt;

    const bool bTopDown = header.lHeight < 0 && header.dwHeaderSize != sizeof(BITMAPCOREHEADER);
    // Negated in 64 bits because the lowest LONG has no positive counterpart.
    const LONGLONG llHeight = bTopDown ? -LONGLONG(header.lHeight) : LONGLONG(header.lHeight);
    if (header.lWidth <= 0 || header.lWidth > MAX_SIDE || llHeight <= 0 || llHeight > MAX_SIDE)
        return std::nullopt;
    const int nBits = header.wBitCount;
    const bool bPaletted = nBits == 1 || nBits == 4 || nBits == 8;
    const bool bBitfields = header.dwCompression == BI_BITFIELDS;
    if (!bPaletted && nBits != 24 && nBits != 32)
        return std::nullopt;
    // Run-length compression is refused, and masks are accepted only at 32 bits.
    if (!(header.dwCompression == BI_RGB || (bBitfields && nBits == 32)))
        return std::nullopt;

    // The palette: the colours used, at most what the depth can index.
    std::vector<DWORD> vecPalette;
    if (bPaletted) {
        const size_t nMaxColors = size_t(1) << nBits;
        // A count of 0, or one too large for the depth, means a full palette. An 8-bit image that
        // declares 16 colours has 16 entries read and the other 240 left black.
        const size_t nColors = header.dwColorsUsed == 0 || header.dwColorsUsed > nMaxColors ? nMaxColors
                                                                                            : header.dwColorsUsed;
        // Core palettes have three bytes an entry, the others four; the fourth is not used.
        const size_t nEntrySize = header.dwHeaderSize == sizeof(BITMAPCOREHEADER) ? 3 : 4;
        if (!reader.Has(nPaletteOffset, nColors * nEntrySize))
            return std::nullopt;
        // Sized for each index the depth can express, so the pixel loop needs no test on the
        // index.
        vecPalette.resize(nMaxColors, 0); // indices past the palette are black
        for (size_t i = 0; i < nColors; ++i) {
            const BYTE* pEntry = reader.At(nPaletteOffset + i * nEntrySize);
            vecPalette[i] = DWORD(pEntry[0]) | DWORD(pEntry[1]) << 8 | DWORD(pEntry[2]) << 16;
        }
    }

    const int nWidth = header.lWidth;
    const int nHeight = static_cast<int>(llHeight);
    // File rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes and are stored in 12.
    const size_t nStride = ((static_cast<size_t>(nWidth) * static_cast<size_t>(nBits) + 31) / 32) * 4;
    // The pixels may not start inside the headers, and all rows must be present. This also ties
    // the allocation below to the real size of the file.
    if (dwOffBits < FILE_HEADER_SIZE + header.dwHeaderSize || !reader.Has(dwOffBits, nStride * size_t(nHeight)))
        return std::nullopt;

    tagDECODED_IMAGE image;
    image.nWidth = nWidth;
    image.nHeight = nHeight;
    image.bBottomUp = !bTopDown;
    image.vecPixels.resize(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    for (int y = 0; y < nHeight; ++y) {
        // Rows come out top first for either file order; bBottomUp records which one it was.
        const int nFileRow = bTopDown ? y : nHeight - 1 - y;
        const BYTE* pRow = reader.At(dwOffBits + static_cast<size_t>(nFileRow) * nStride);
        DWORD* pOut = image.vecPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
        for (int x = 0; x < nWidth; ++x) {
            switch (nBits) {
            case 1: pOut[x] = vecPalette[(pRow[x >> 3] >> (7 - (x & 7))) & 1]; break;
            // The left pixel of each pair is in the high four bits: x = 5 is the low half of byte
            // 2.
            case 4: pOut[x] = vecPalette[(pRow[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F]; break;
            case 8: pOut[x] = vecPalette[pRow[x]]; break;
            case 24: {
                const BYTE* p = pRow + 3 * static_cast<size_t>(x);
                pOut[x] = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16;
                break;
            }
            default: {
                const BYTE* p = pRow + 4 * static_cast<size_t>(x);
                const DWORD dwValue = DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
                // Masked pixels are rebuilt with a zero high byte; plain 32-bit pixels keep
                // whatever the file had there.
                if (bBitfields)
                    pOut[x] = DWORD(Channel(dwValue, header.adwMasks[2])) |
                              DWORD(Channel(dwValue, header.adwMasks[1])) << 8 |
                              DWORD(Channel(dwValue, header.adwMasks[0])) << 16;
                else
                    pOut[x] = dwValue;
                break;
            }
            }
        }
    }
    return image;
}

// Expects positive sides, a depth of 1, 24 or 32, and nWidth x nHeight pixels in vecPixels, none
// of which it checks.
std::vector<BYTE> CBmpCodec::Encode(int nWidth, int nHeight, int nBitsPerPixel, const std::vector<DWORD>& vecPixels)
{
    const size_t nPaletteBytes = nBitsPerPixel == 1 ? 8 : 0;
    const size_t nStride = ((static_cast<size_t>(nWidth) * static_cast<size_t>(nBitsPerPixel) + 31) / 32) * 4;
    // The pixels start at byte 62 in a monochrome file and at byte 54 otherwise.
    const size_t nOffset = FILE_HEADER_SIZE + sizeof(BITMAPINFOHEADER) + nPaletteBytes;
    const size_t nFileSize = nOffset + nStride * static_cast<size_t>(nHeight);
    // Starting from zeros settles what is not written later: row padding, BI_RGB as the
    // compression, and the reserved fields.
    std::vector<BYTE> out(nFileSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<DWORD>(nFileSize));
    PutU32(out, 10, static_cast<DWORD>(nOffset));
    PutU32(out, 14, sizeof(BITMAPINFOHEADER));
    PutU32(out, 18, static_cast<DWORD>(nWidth));
    // A positive height declares bottom-up rows, which the row loop below has to match.
    PutU32(out, 22, static_cast<DWORD>(nHeight));
    PutU16(out, 26, 1);
    PutU16(out, 28, static_cast<WORD>(nBitsPerPixel));
    PutU32(out, 34, static_cast<DWORD>(nStride * static_cast<size_t>(nHeight)));
    PutU32(out, 38, 3780); // 96 dpi in pixels per metre
    PutU32(out, 42, 3780);
    if (nBitsPerPixel == 1) {
        // Index 0 is black and index 1 is white, so any non-zero input pixel comes out white.
        PutU32(out, 46, 2);
        PutU32(out, 54, 0x00000000);
        PutU32(out, 58, 0x00FFFFFF);
    }
    for (int y = 0; y < nHeight; ++y) {
        BYTE* pRow = out.data() + nOffset + static_cast<size_t>(nHeight - 1 - y) * nStride;
        const DWORD* pIn = vecPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
        for (int x = 0; x < nWidth; ++x) {
            const DWORD dw = pIn[x];
            if (nBitsPerPixel == 1) {
                if (dw)
                    pRow[x >> 3] = static_cast<BYTE>(pRow[x >> 3] | (0x80 >> (x & 7)));
            } else if (nBitsPerPixel == 24) {
                // Takes the low three bytes, which on a little-endian host are B, G, R as the file
                // wants them.
                std::memcpy(pRow + 3 * static_cast<size_t>(x), &dw, 3);
            } else {
                std::memcpy(pRow + 4 * static_cast<size_t>(x), &dw, 4);
            }
        }
    }
    return out;
}

} // namespace platform::gdi
