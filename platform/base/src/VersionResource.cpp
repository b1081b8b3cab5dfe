/*
 * Turns the version section of a binary into the block that callers receive, and answers lookups
 * on that block. FromSection checks and parses the section into a CVersionResource, ToBlock lays
 * it out again as a fixed header followed by the strings, and Query works on the raw block alone,
 * without the object. Parsing and lookup walk the string pairs with the same bounded helper, so a
 * table that ends too early is noticed in both.
 */
#include "VersionResource.h"

#include <cstring>
#include <strings.h>
#include <string_view>

namespace platform {

namespace {

constexpr char SECTION_MAGIC[4] = {'V', 'V', 'R', '1'};
constexpr DWORD BLOCK_MAGIC = 0x31425656; // "VVB1"
constexpr size_t SECTION_HEADER_BYTES = 32;

// Put together byte by byte, so neither the alignment of the data nor the byte order of the host
// matters: 05 01 reads as 0x0105.
WORD ReadWord(const uint8_t* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

DWORD ReadDword(const uint8_t* at) { return ReadWord(at) | (static_cast<DWORD>(ReadWord(at + 2)) << 16); }

DWORD Combine(WORD high, WORD low) { return (static_cast<DWORD>(high) << 16) | low; }

// Walks "Key\0Value\0" pairs; false when a string runs past the end or a
// key has no value.
template <typename Visit>
bool ForEachPair(const char* data, size_t bytes, Visit visit)
{
    // A visitor that returns true ends the walk early, and the result is then true as well. An
    // empty table also gives true.
    size_t at = 0;
    while (at < bytes) {
        const void* keyEnd = memchr(data + at, '\0', bytes - at);
        if (!keyEnd)
            return false;
        const size_t valueAt = static_cast<size_t>(static_cast<const char*>(keyEnd) - data) + 1;
        // A key that ends on the last byte has no value: for the two bytes "A\0", valueAt is 2 and
        // equals the size.
        if (valueAt >= bytes)
            return false;
        const void* valueEnd = memchr(data + valueAt, '\0', bytes - valueAt);
        if (!valueEnd)
            return false;
        if (visit(data + at, data + valueAt))
            return true;
        at = static_cast<size_t>(static_cast<const char*>(valueEnd) - data) + 1;
    }
    return true;
}

// "040904b0" against the block's language and code page, without case.
bool IsTranslation(std::string_view text, WORD language, WORD codePage)
{
    // Exactly eight hex digits fill the 32 bits of value, so the shifts below lose nothing.
    // "040904b0" becomes 0x040904B0, which matches language 0x0409 with code page 0x04B0.
    if (text.size() != 8)
        return false;
    DWORD value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return value == Combine(language, codePage);
}

// Empty parts are dropped, so a leading or doubled backslash does not matter and "\" alone gives
// no parts. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t cut = path.find('\\');
        if (cut != 0)
            parts.push_back(path.substr(0, cut));
        if (cut == std::string_view::npos)
            break;
        path.remove_prefix(cut + 1);
    }
    return parts;
}

bool EqualsNoCase(std::string_view a, const char* b)
{
    return a.size() == strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

} // namespace

std::optional<CVersionResource> CVersionResource::FromSection(const std::vector<uint8_t>& section)
{
    // This size check has to come first: the fixed reads below and the subtraction from
    // section.size() rely on it.
    if (section.size() < SECTION_HEADER_BYTES || memcmp(section.data(), SECTION_MAGIC, 4) != 0)
        return std::nullopt;
    const uint8_t* at = section.data();
    CVersionResource resource;
    for (int i = 0; i < 4; ++i) {
        resource.m_awFileVersion[i] = ReadWord(at + 4 + 2 * i);
        resource.m_awProductVersion[i] = ReadWord(at + 12 + 2 * i);
    }
    resource.m_wLanguage = ReadWord(at + 20);
    resource.m_wCodePage = ReadWord(at + 22);
    resource.m_dwFileType = ReadDword(at + 24);
    const DWORD stringBytes = ReadDword(at + 28);
    // Fewer string bytes than the section holds are accepted, and the rest is ignored.
    if (stringBytes > section.size() - SECTION_HEADER_BYTES)
        return std::nullopt;
    const bool whole = ForEachPair(reinterpret_cast<const char*>(at + SECTION_HEADER_BYTES), stringBytes,
                                   [&](const char* key, const char* value) {
                                       // Returning false keeps the walk going to the end, so a
                                       // true result means that the whole table was well formed.
                                       resource.m_aStrings.push_back({key, value});
                                       return false;
                                   });
    if (!whole)
        return std::nullopt;
    return resource;
}

std::vector<uint8_t> CVersionResource::ToBlock() const
{
    std::string strings;
    for (const tagSTRING_ENTRY& entry : m_aStrings) {
        strings.append(entry.key).push_back('\0');
        strings.append(entry.value).push_back('\0');
    }
    tagVERSION_BLOCK header{};
    header.dwMagic = BLOCK_MAGIC;
    // Covers header and strings: the pair "A\0b\0" adds 4 bytes to the 68 of the header and gives
    // 72.
    header.dwLength = static_cast<DWORD>(sizeof header + strings.size());
    VS_FIXEDFILEINFO& fixed = header.fixedInfo;
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    fixed.dwFileVersionMS = Combine(m_awFileVersion[0], m_awFileVersion[1]);
    fixed.dwFileVersionLS = Combine(m_awFileVersion[2], m_awFileVersion[3]);
    fixed.dwProductVersionMS = Combine(m_awProductVersion[0], m_awProductVersion[1]);
    fixed.dwProductVersionLS = Combine(m_awProductVersion[2], m_awProductVersion[3]);
    fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
    fixed.dwFileOS = VOS_NT_WINDOWS32;
    fixed.dwFileType = m_dwFileType;
    header.wLanguage = m_wLanguage;
    header.wCodePage = m_wCodePage;
    header.dwStringBytes = static_cast<DWORD>(strings.size());

    std::vector<uint8_t> block(header.dwLength);
    memcpy(block.data(), &header, sizeof header);
    memcpy(block.data() + sizeof header, strings.data(), strings.size());
    return block;
}

// The pointers handed out lead into the caller's block, so they are valid only as long as it is.
// The block must have at least 8 readable bytes, which GetFileVersionInfoA ensures by refusing
// smaller buffers.
BOOL CVersionResource::Query(const void* block, const char* subBlock, void** value, UINT* length)
{
    if (!block || !subBlock || !value || !length)
        return FALSE;
    tagVERSION_BLOCK header;
    memcpy(&header, block, 2 * sizeof(DWORD)); // magic and length first: the rest may be cut off
    if (header.dwMagic != BLOCK_MAGIC || header.dwLength < sizeof header)
        return FALSE;
    memcpy(&header, block, sizeof header);
    auto* base = static_cast<uint8_t*>(const_cast<void*>(block));
    const std::vector<std::string_view> parts = SplitPath(subBlock);

    if (parts.empty()) {
        *value = base + offsetof(tagVERSION_BLOCK, fixedInfo);
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    // wLanguage and wCodePage lie next to each other, so the pointer to the first serves as a
    // translation array with one entry of 4 bytes.
    if (parts.size() == 2 && EqualsNoCase(parts[0], "VarFileInfo") && EqualsNoCase(parts[1], "Translation")) {
        *value = base + offsetof(tagVERSION_BLOCK, wLanguage);
        *length = 2 * sizeof(WORD);
        return TRUE;
    }
    if (parts.size() != 3 || !EqualsNoCase(parts[0], "StringFileInfo") ||
        !IsTranslation(parts[1], header.wLanguage, header.wCodePage))
        return FALSE;
    const std::string key(parts[2]);
    // In a cut block dwStringBytes still gives the full size, while dwLength gives what was
    // copied. A block of 100 bytes cut to 80 has min(32, 12) = 12 string bytes left to search.
    const size_t stringBytes = std::min<size_t>(header.dwStringBytes, header.dwLength - sizeof header);
    char* strings = reinterpret_cast<char*>(base + sizeof header);
    BOOL found = FALSE;
    // The result of the walk is not used: in a cut table a key found before the cut still counts.
    // With duplicate keys the first one wins.
    ForEachPair(strings, stringBytes, [&](const char* entryKey, const char* entryValue) {
        if (strcasecmp(entryKey, key.c_str()) != 0)
            return false;
        *value = const_cast<char*>(entryValue);
        *length = static_cast<UINT>(strlen(entryValue) + 1);
        found = TRUE;
        return true;
    });
    return found;
}

} // namespace platform
