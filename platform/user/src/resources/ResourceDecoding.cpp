/*
 * Turns raw resource bytes into GDI bitmaps, menus, icons, strings and accelerator entries.
 * Bitmaps and icons share one path: ReadInfoHeader validates the header, DecodeDibPixels expands
 * the pixels to 32-bit values with the top row first, and MakeDibSection supplies a bitmap with
 * the same layout to receive them. The other formats are walked with a CByteReader, whose Failed()
 * is tested before the values just read are relied on. Menus are built recursively, and a failure
 * destroys what was built so far.
 */
#include "resources/ResourceDecoding.h"

#include "resources/CByteReader.h"
#include "resources/CIconTable.h"

#include <cstring>
#include <limits>
#include <memory>

namespace platform::user {

namespace {

// Converts to the ANSI code page; empty text or a failed conversion gives an empty string.
std::string ToAnsi(const std::u16string& text)
{
    if (text.empty())
        return {};
    std::string out(text.size() * 2 + 1, '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()),
                                            out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

// Decodes the pixels of a DIB (`rows` high, starting after its header and
// colour table) into 0x00RRGGBB values, top row first.
bool DecodeDibPixels(const BYTE* data, size_t size, const BITMAPINFOHEADER& header, int rows,
                     std::vector<uint32_t>& pixels, size_t& pixelsEnd)
{
    const int width = header.biWidth;
    const int bits = header.biBitCount;
    // The limits also keep the arithmetic below small: at 16384 x 16384 and 32 bits, stride * rows
    // is 2^30, which fits even a 32-bit size_t.
    if (width <= 0 || width > 16384 || rows <= 0 || rows > 16384 || header.biCompression != BI_RGB)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // A zero biClrUsed means the full table, such as 16 colours for 4 bits.
    const size_t colors = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bits)) : 0;
    if (colors > 256)
        return false;
    const size_t tableStart = header.biSize;
    const size_t pixelStart = tableStart + colors * 4;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits take 30 bytes and are stored in 32.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // pixelStart is compared with size first, since size - pixelStart would otherwise wrap to a
    // huge value and let the last test pass.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || pixelStart > size || stride * rows > size - pixelStart)
        return false;
    // Tells IconFromImage where the mask starts, right after the colour rows.
    pixelsEnd = pixelStart + stride * rows;
    pixels.assign(static_cast<size_t>(width) * rows, 0);
    // Only the sign of biHeight is used here; the row count comes from `rows`.
    const bool bottomUp = header.biHeight > 0;
    for (int row = 0; row < rows; ++row) {
        const BYTE* line = data + pixelStart + stride * (bottomUp ? rows - 1 - row : row);
        uint32_t* out = pixels.data() + static_cast<size_t>(row) * width;
        for (int x = 0; x < width; ++x) {
            if (bits >= 24) {
                const BYTE* p = line + x * (bits / 8);
                out[x] = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
                continue;
            }
            const int perByte = 8 / bits;
            const BYTE packed = line[x / perByte];
            // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and x =
            // 1 by 0.
            const int shift = 8 - bits * (x % perByte + 1);
            const size_t index = (packed >> shift) & ((1u << bits) - 1);
            // A table may be shorter than the bit depth allows. With 16 colours in an 8-bit image,
            // index 16 would read pixel data as a colour, so the whole image is refused.
            if (index >= colors)
                return false;
            const BYTE* entry = data + tableStart + index * 4;
            out[x] = (static_cast<uint32_t>(entry[2]) << 16) | (entry[1] << 8) | entry[0];
        }
    }
    return true;
}

// Copies the header out, so `data` needs no alignment. Longer headers are accepted and only their
// common first part is read; the colour table is then found through biSize.
bool ReadInfoHeader(const BYTE* data, DWORD size, BITMAPINFOHEADER& header)
{
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return false;
    std::memcpy(&header, data, sizeof(header));
    return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biSize <= size;
}

// Reads one level of items into `menu` up to the one marked MF_END. A popup is followed directly
// by its own list, which the recursive call consumes, so the reader then stands at the popup's
// next sibling.
bool ParseMenuItems(CByteReader& reader, HMENU menu, int depth)
{
    if (depth > 16)
        return false;   // deeper nesting is damage, not a menu
    for (;;) {
        const WORD flags = reader.Word();
        if (reader.Failed())
            return false;
        if (flags & MF_POPUP) {
            const std::string text = ToAnsi(reader.String());
            HMENU popup = CreatePopupMenu();
            // The popup is not attached to its parent yet, so it must be destroyed here; popups
            // already appended go with their parent menu.
            if (reader.Failed() || !ParseMenuItems(reader, popup, depth + 1)) {
                DestroyMenu(popup);
                return false;
            }
            AppendMenuA(menu, MF_POPUP | (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK)),
                        reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else {
            // Only plain items carry an id word; a popup's text follows its flags directly.
            const WORD id = reader.Word();
            const std::u16string text = reader.String();
            if (reader.Failed())
                return false;
            // An item with id 0, no text and no flags is a separator.
            const bool separator = text.empty() && id == 0 && !(flags & ~MF_END);
            const UINT itemFlags = separator ? MF_SEPARATOR
                                             : (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP));
            AppendMenuA(menu, itemFlags, id, separator ? nullptr : ToAnsi(text).c_str());
        }
        // Tested after the item is added, because the marked item is itself part of the menu.
        if (flags & MF_END)
            return true;
    }
}

} // namespace

// The bits belong to the bitmap and are valid until it is deleted.
HBITMAP MakeDibSection(int width, int height, uint32_t** pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height makes the section top-down, so row 0 in memory is the top row, the order
    // DecodeDibPixels writes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}


// Strings have a length word and no terminator, so reaching one means stepping over those before
// it. LoadStringA picks the block and index: id 100 is entry 4 of block 7.
bool StringFromBlock(const BYTE* data, DWORD size, UINT index, std::u16string& text)
{
    // The strings before `index` are skipped, not copied; a length that runs
    // past the block fails before anything is read.
    CByteReader reader(data, size);
    for (UINT i = 0; i < 16; ++i) {
        const WORD length = reader.Word();
        const BYTE* units = reader.Take(size_t(length) * 2);
        if (!units)
            return false;
        if (i == index) {
            text.resize(length);
            for (WORD k = 0; k < length; ++k)
                text[k] = static_cast<char16_t>(units[2 * k] | units[2 * k + 1] << 8);
            return true;
        }
    }
    return false;
}

HBITMAP BitmapFromDib(const BYTE* data, DWORD size)
{
    BITMAPINFOHEADER header{};
    if (!ReadInfoHeader(data, size, header))
        return nullptr;
    // A top-down DIB has a negative height; the most negative one has no
    // positive counterpart and is refused with the other impossible sizes.
    if (header.biHeight == std::numeric_limits<LONG>::min())
        return nullptr;
    // The header keeps its sign for the decoder to choose the row order: a height of -32 gives 32
    // rows stored top first.
    const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    std::vector<uint32_t> pixels;
    size_t end = 0;
    if (!DecodeDibPixels(data, size, header, rows, pixels, end))
        return nullptr;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = MakeDibSection(header.biWidth, rows, &bits);
    if (bitmap)
        std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
    return bitmap;
}

// The caller owns the menu returned. LoadMenuIndirectA passes a size that is only an upper bound,
// so the end has to come from the MF_END marks, not from the size.
HMENU MenuFromTemplate(const BYTE* data, DWORD size)
{
    CByteReader reader(data, size);
    const WORD version = reader.Word();
    const WORD headerSize = reader.Word();
    if (reader.Failed() || version != 0)
        return nullptr;
    // The header's second word counts the bytes between it and the first item.
    for (WORD i = 0; i < headerSize / 2; ++i)
        (void)reader.Word();
    HMENU menu = CreateMenu();
    if (!ParseMenuItems(reader, menu, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HICON IconFromImage(const BYTE* data, DWORD size, bool cursor, bool shared)
{
    POINT hotspot{};
    if (cursor) {
        // Cursor images start with their hot spot.
        CByteReader reader(data, size);
        hotspot.x = reader.Word();
        hotspot.y = reader.Word();
        if (reader.Failed())
            return nullptr;
        // Steps past the two words just read, so the header is found at the start of `data` as it
        // is for icons; the check above ensures that size is at least 4.
        data += 4;
        size -= 4;
    }
    BITMAPINFOHEADER header{};
    if (!ReadInfoHeader(data, size, header) || header.biHeight <= 0 || header.biHeight % 2)
        return nullptr;
    // The height counts the colour image and the mask below it.
    const int height = header.biHeight / 2;
    // A stored height of 64 means a 32-row image. The decoder gets the halved, still positive
    // height and so reads the rows bottom-up.
    header.biHeight = height;
    std::vector<uint32_t> colors;
    size_t colorEnd = 0;
    if (!DecodeDibPixels(data, size, header, height, colors, colorEnd))
        return nullptr;
    const int width = header.biWidth;
    // Mask rows in the resource are padded to 4 bytes, while CreateBitmap expects 2-byte padding:
    // 48 pixels take 8 bytes here and 6 in `mask`. The rows therefore cannot be copied as one
    // block.
    const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
    if (maskStride * height > size - colorEnd)
        return nullptr;
    auto icon = std::make_unique<CIconObject>();
    icon->m_bCursor = cursor;
    icon->m_size = SIZE{width, height};
    icon->m_ptHotspot = cursor ? hotspot : POINT{width / 2, height / 2};
    uint32_t* colorBits = nullptr;
    icon->m_hbmColor = MakeDibSection(width, height, &colorBits);
    std::vector<BYTE> mask(((static_cast<size_t>(width) + 15) / 16 * 2) * height, 0);
    const size_t maskRowBytes = (static_cast<size_t>(width) + 15) / 16 * 2;
    for (int row = 0; row < height; ++row) {
        const BYTE* line = data + colorEnd + maskStride * (height - 1 - row);   // bottom-up like the image
        for (int x = 0; x < width; ++x) {
            // A set bit means transparent. For x = 10 this is bit 5 of byte 1, written back below
            // as 0x20. The colour of such a pixel is dropped to 0.
            const bool transparent = (line[x / 8] >> (7 - x % 8)) & 1;
            colorBits[static_cast<size_t>(row) * width + x] = transparent ? 0 : colors[static_cast<size_t>(row) * width + x];
            if (transparent)
                mask[static_cast<size_t>(row) * maskRowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    icon->m_hbmMask = CreateBitmap(width, height, 1, 1, mask.data());
    icon->m_bShared = shared;
    return CIconTable::Instance().Add(std::move(icon));
}

// Compares widths only. The first of equally distant images wins: for a wanted size of 40, a 32
// listed before a 48 is chosen.
WORD BestImageInGroup(const BYTE* data, DWORD size, bool cursor, int wantedSize)
{
    CByteReader reader(data, size);
    reader.Word();
    const WORD type = reader.Word();
    const WORD count = reader.Word();
    if (reader.Failed() || type != (cursor ? 2 : 1))
        return 0;
    WORD best = 0;
    int bestDistance = 1 << 30;
    for (WORD i = 0; i < count; ++i) {
        // Icon entries: width, height bytes; cursor entries: width, height words.
        int width = 0;
        if (cursor) {
            width = reader.Word();
            reader.Word();
        } else {
            const WORD size2 = reader.Word();
            width = size2 & 0xFF;
            // The width byte cannot hold 256, so 0 stands for it.
            if (width == 0)
                width = 256;
            reader.Word();
        }
        reader.Word();    // planes
        reader.Word();    // bit count
        reader.Dword();   // bytes in the image
        const WORD id = reader.Word();
        // A truncated group gives 0 even if a fitting image was already seen.
        if (reader.Failed())
            return 0;
        const int distance = std::abs(width - wantedSize);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = id;
        }
    }
    return best;
}

// Each entry takes four words, the last of them unused. A table that ends without a marked entry
// fails, and `entries` may then hold the ones already read.
bool AcceleratorsFromTable(const BYTE* data, DWORD size, std::vector<ACCEL>& entries)
{
    CByteReader reader(data, size);
    entries.clear();
    for (;;) {
        const WORD flags = reader.Word();
        const WORD key = reader.Word();
        const WORD command = reader.Word();
        reader.Word();
        if (reader.Failed())
            return false;
        // Bit 0x80 only marks the end and is kept out of fVirt: flags 0x89 are stored as 0x09,
        // FVIRTKEY with FCONTROL.
        entries.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), key, command});
        if (flags & 0x80)
            return true;   // the last entry is marked
    }
}

} // namespace platform::user
