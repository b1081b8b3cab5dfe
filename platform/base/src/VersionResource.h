// A version resource: what our binaries carry in their ".vantor.version"
// section, and the block GetFileVersionInfoA hands out.
//
// Section (written by vantor_version_resource in cmake/VantorHelpers.cmake),
// little-endian:
//   "VVR1", WORD file version[4], WORD product version[4], WORD language,
//   WORD code page, DWORD file type (VFT_*), DWORD string bytes,
//   then the string table as "Key\0Value\0" pairs.
// Block: tagVERSION_BLOCK followed by the same string pairs, so that
// VerQueryValueA can hand out pointers into it.
#pragma once

#include <winver.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* VERSION_SECTION_NAME = ".vantor.version";

struct tagVERSION_BLOCK {
    DWORD dwMagic;
    DWORD dwLength; // bytes valid in this copy of the block
    VS_FIXEDFILEINFO fixedInfo;
    WORD wLanguage; // with wCodePage: the translation array
    WORD wCodePage;
    DWORD dwStringBytes;
};
static_assert(sizeof(tagVERSION_BLOCK) == 68);

class CVersionResource {
public:
    struct tagSTRING_ENTRY {
        std::string key;
        std::string value;
    };

    // Nothing when the section is damaged (short, wrong magic, unpaired or
    // unterminated strings).
    static std::optional<CVersionResource> FromSection(const std::vector<uint8_t>& section);

    std::vector<uint8_t> ToBlock() const;

    // The lookups of VerQueryValueA on a block; FALSE for anything else, and
    // for a block whose header or strings are not whole.
    static BOOL Query(const void* block, const char* subBlock, void** value, UINT* length);

    const std::vector<tagSTRING_ENTRY>& Strings() const { return m_aStrings; }

private:
    WORD m_awFileVersion[4] = {};
    WORD m_awProductVersion[4] = {};
    WORD m_wLanguage = 0;
    WORD m_wCodePage = 0;
    DWORD m_dwFileType = VFT_UNKNOWN;
    std::vector<tagSTRING_ENTRY> m_aStrings;
};

} // namespace platform
