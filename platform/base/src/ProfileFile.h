// A profile ("INI") file in memory: sections of "key=value" lines, kept line
// by line so that writing one value leaves every other byte of the file as
// it was.
//
// The platform's rules: section and key names compare without case and
// with surrounding blanks ignored; the first of two equal sections or keys
// wins; a value loses its surrounding blanks and then one pair of matching
// quotes. Lines starting with ';' are comments. A line of any other shape
// is kept but means nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CProfileFile {
public:
    static CProfileFile Parse(std::string_view text);
    std::string Serialize() const;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Names as written in the file, in file order, without duplicates.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Replaces the key's value, or adds the key at the end of its section,
    // or adds the section at the end of the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

private:
    enum class LineKind { Section, Entry, Other };
    struct tagPROFILE_LINE {
        LineKind kind = LineKind::Other;
        std::string text;  // the line without its line end
        std::string end;   // "\r\n", "\n" or "" (last line)
        std::string name;  // section or key name, blanks trimmed
        size_t valueAt = 0; // Entry: where the raw value starts in text
    };
    struct tagSECTION_RANGE {
        size_t header; // index of the "[name]" line
        size_t end;    // one past its last line
    };

    static tagPROFILE_LINE ParseLine(std::string text, std::string end);
    std::optional<tagSECTION_RANGE> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const tagSECTION_RANGE& range, std::string_view key) const;
    std::string LineEnd() const;

    std::vector<tagPROFILE_LINE> m_aLines;
};

} // namespace platform
