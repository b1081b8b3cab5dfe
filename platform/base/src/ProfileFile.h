// A profile ("INI") file in memory: the file's text as read, with an index
// of its lines and of its names, so that a lookup is one hash of the
// section and one of the key, and writing one value leaves every other
// byte of the file as it was.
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
#include <unordered_map>
#include <vector>

namespace platform {

class CProfileFile {
public:
    static CProfileFile Parse(std::string_view text);
    const std::string& Serialize() const;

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
    // Offsets into m_strText.
    struct tagPROFILE_LINE {
        LineKind kind = LineKind::Other;
        size_t start = 0;
        size_t length = 0;    // without the line end
        size_t endLength = 0; // 2 for "\r\n", 1 for "\n", 0 on a last line without one
        size_t nameStart = 0; // section or key name, blanks trimmed
        size_t nameLength = 0;
        size_t valueStart = 0; // Entry: just after the '='
    };
    struct tagSECTION_RANGE {
        size_t header; // index of the "[name]" line
        size_t end;    // one past its last line
    };

    // The first section of each name, with the first line of each key name
    // in it: the lines a lookup finds, by names trimmed and folded to
    // lower case.
    struct tagSECTION_INDEX {
        size_t header;
        std::unordered_map<std::string, size_t> keys;
    };

    void ClassifyLine(tagPROFILE_LINE& line) const;
    void BuildIndex();
    std::string_view Name(const tagPROFILE_LINE& line) const;
    size_t LineEndOffset(const tagPROFILE_LINE& line) const { return line.start + line.length + line.endLength; }
    std::optional<tagSECTION_RANGE> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const tagSECTION_RANGE& range, std::string_view key) const;
    std::string_view LineEnd() const;
    // Replaces [from, to) of the text and indexes the result again.
    void Splice(size_t from, size_t to, std::string_view replacement);

    std::string m_strText;
    std::vector<tagPROFILE_LINE> m_aLines;
    std::unordered_map<std::string, tagSECTION_INDEX> m_mapSections;
};

} // namespace platform
