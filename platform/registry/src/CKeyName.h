// Key and value names as the database keeps them.
//
// The caller's names are ANSI in the active code page; the database holds
// them as UTF-8, so a name written under one code page reads back the same
// under another, together with a folded (upper-case) form by which names are
// compared: case-insensitive and case-preserving, as on the platform.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

class CKeyName {
public:
    explicit CKeyName(std::string_view strAnsi);

    const std::string& Name() const { return m_strName; }
    const std::string& Fold() const { return m_strFold; }
    // Length in characters (the platform's measure for name buffers).
    size_t Length() const { return m_nCharacters; }

    // A stored UTF-8 name in the active code page (unmappable characters
    // become '?').
    static std::string ToAnsi(std::string_view strUtf8);
    // Folded form of a stored UTF-8 name.
    static std::string FoldUtf8(std::string_view strUtf8);

private:
    std::string m_strName;
    std::string m_strFold;
    size_t m_nCharacters = 0;
};

// The longest key name segment the platform accepts, in characters.
constexpr size_t MAX_KEY_NAME_CHARS = 255;

enum class EPathUse { Open, Create };

// Splits "a\b\c" into its names. NULL and "" give no names (the key
// itself); one trailing backslash is tolerated. A leading backslash, an
// empty name in the middle or an overlong name is refused: for opening that
// is ERROR_FILE_NOT_FOUND (no such key can exist), for creating
// ERROR_BAD_PATHNAME or ERROR_INVALID_PARAMETER as on the platform.
[[nodiscard]] LONG ParseKeyPath(LPCSTR pszPath, EPathUse use, std::vector<CKeyName>* pvecNames);

} // namespace platform::registry
