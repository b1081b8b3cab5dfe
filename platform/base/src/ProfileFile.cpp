/*
 * Parses INI text into line records, answers value lookups from a hash index, and edits by
 * splicing the text and parsing the result again. Parse classifies each line and then builds the
 * index; Value reads that index, while the listing and editing methods scan the lines. The records
 * hold offsets into the stored text, so text, lines and index must change together, and edits do
 * this through Splice. A line number or range obtained before an edit means nothing after it.
 */
#include "ProfileFile.h"

#include <cctype>
#include <strings.h>

namespace platform {

namespace {

constexpr const char* BLANKS = " \t";

// The result is a view into the caller's buffer, which lets ClassifyLine turn a name back into an
// offset. Text of blanks only gives a view with a null data pointer, so callers test for empty
// before using the pointer.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

// A name as the index keeps it: trimmed and folded as strncasecmp folds.
std::string Folded(std::string_view name)
{
    // This folding has to agree with SameName, or Value and FindKey would settle on different
    // lines for the same name.
    std::string folded(Trim(name));
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trim(a);
    b = Trim(b);
    return a.size() == b.size() && (a.empty() || strncasecmp(a.data(), b.data(), a.size()) == 0);
}

bool ContainsName(const std::vector<std::string>& names, std::string_view name)
{
    for (const std::string& known : names) {
        if (SameName(known, name))
            return true;
    }
    return false;
}

} // namespace

// Needs start and length set and m_strText already filled. Blank lines, comments, a '[' without a
// ']' and lines without '=' keep the kind Other.
void CProfileFile::ClassifyLine(tagPROFILE_LINE& line) const
{
    const std::string_view text = std::string_view(m_strText).substr(line.start, line.length);
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == ';')
        return;
    if (trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        if (close == std::string_view::npos)
            return;
        // In "[ Main ]" the bracket closes at 7, so the six characters from 1 are trimmed to
        // "Main". Text after the ']' is ignored.
        const std::string_view name = Trim(trimmed.substr(1, close - 1));
        line.kind = LineKind::Section;
        line.nameStart = name.empty() ? line.start : static_cast<size_t>(name.data() - m_strText.data());
        line.nameLength = name.size();
        return;
    }
    // The first '=' divides the line, so "a=b=c" has the name "a" and the value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view name = Trim(text.substr(0, equals));
    line.kind = LineKind::Entry;
    line.nameStart = name.empty() ? line.start : static_cast<size_t>(name.data() - m_strText.data());
    line.nameLength = name.size();
    line.valueStart = line.start + equals + 1;
}

std::string_view CProfileFile::Name(const tagPROFILE_LINE& line) const
{
    return std::string_view(m_strText).substr(line.nameStart, line.nameLength);
}

CProfileFile CProfileFile::Parse(std::string_view text)
{
    CProfileFile file;
    // The copy comes first because ClassifyLine reads m_strText. Offsets stay right when the
    // object is moved, where views into a short string could not.
    file.m_strText = text;
    size_t at = 0;
    while (at < text.size()) {
        tagPROFILE_LINE line;
        line.start = at;
        const size_t newline = text.find('\n', at);
        if (newline == std::string_view::npos) {
            line.length = text.size() - at;
        } else {
            // The test against the line's start keeps an empty line from looking at the character
            // before it. For "a=1\r\n" at 0 the newline is at 4, giving length 3, end length 2 and
            // the next line at 5.
            const bool crlf = newline > at && text[newline - 1] == '\r';
            line.length = newline - at - (crlf ? 1 : 0);
            line.endLength = crlf ? 2 : 1;
        }
        file.ClassifyLine(line);
        file.m_aLines.push_back(line);
        at = file.LineEndOffset(line);
    }
    file.BuildIndex();
    return file;
}

void CProfileFile::BuildIndex()
{
    m_mapSections.clear();
    tagSECTION_INDEX* pSection = nullptr; // nullptr: before any section, or in a repeated one
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        const tagPROFILE_LINE& line = m_aLines[i];
        if (line.kind == LineKind::Section) {
            // The pointer kept from here survives later insertions, since unordered_map does not
            // move its elements when it grows.
            const auto [it, inserted] = m_mapSections.try_emplace(Folded(Name(line)), tagSECTION_INDEX{i, {}});
            pSection = inserted ? &it->second : nullptr;
        } else if (line.kind == LineKind::Entry && pSection) {
            // try_emplace leaves an existing key alone, which is how the first of two equal keys
            // wins.
            pSection->keys.try_emplace(Folded(Name(line)), i);
        }
    }
}

const std::string& CProfileFile::Serialize() const { return m_strText; }

std::optional<CProfileFile::tagSECTION_RANGE> CProfileFile::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        if (m_aLines[i].kind != LineKind::Section || !SameName(Name(m_aLines[i]), section))
            continue;
        // The range runs to the next header of any name, or to the end of the file.
        size_t end = i + 1;
        while (end < m_aLines.size() && m_aLines[end].kind != LineKind::Section)
            ++end;
        return tagSECTION_RANGE{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> CProfileFile::FindKey(const tagSECTION_RANGE& range, std::string_view key) const
{
    for (size_t i = range.header + 1; i < range.end; ++i) {
        if (m_aLines[i].kind == LineKind::Entry && SameName(Name(m_aLines[i]), key))
            return i;
    }
    return std::nullopt;
}

// An absent section or key gives nullopt, but "key=" gives an empty string.
std::optional<std::string> CProfileFile::Value(std::string_view section, std::string_view key) const
{
    const auto itSection = m_mapSections.find(Folded(section));
    if (itSection == m_mapSections.end())
        return std::nullopt;
    const auto itKey = itSection->second.keys.find(Folded(key));
    if (itKey == itSection->second.keys.end())
        return std::nullopt;
    const tagPROFILE_LINE& line = m_aLines[itKey->second];
    std::string_view value =
        Trim(std::string_view(m_strText).substr(line.valueStart, line.start + line.length - line.valueStart));
    // Trimming came before this and is not repeated, so blanks inside the quotes survive. A lone
    // quote is shorter than two characters and stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<std::string> CProfileFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const tagPROFILE_LINE& line : m_aLines) {
        if (line.kind == LineKind::Section && !ContainsName(names, Name(line)))
            names.emplace_back(Name(line));
    }
    return names;
}

std::vector<std::string> CProfileFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const auto range = FindSection(section);
    if (!range)
        return names;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const tagPROFILE_LINE& line = m_aLines[i];
        if (line.kind == LineKind::Entry && !ContainsName(names, Name(line)))
            names.emplace_back(Name(line));
    }
    return names;
}

// New lines take the file's own line end; a new file gets the platform's.
std::string_view CProfileFile::LineEnd() const
{
    // The first line that has an end decides for the whole file. The view points into m_strText,
    // so SetValue copies it before splicing.
    for (const tagPROFILE_LINE& line : m_aLines) {
        if (line.endLength)
            return std::string_view(m_strText).substr(line.start + line.length, line.endLength);
    }
    return "\r\n";
}

void CProfileFile::Splice(size_t from, size_t to, std::string_view replacement)
{
    // The new text is complete before the object is replaced, so the replacement may itself be a
    // view into the old text.
    std::string text = m_strText.substr(0, from);
    text.append(replacement).append(m_strText, to, std::string::npos);
    *this = Parse(text);
}

void CProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string end(LineEnd());
    const std::string entry = std::string(Trim(key)) + "=" + std::string(value) + end;
    // A last line without a line end gets one before anything follows it.
    const auto endAfter = [&](const tagPROFILE_LINE& line) { return line.endLength ? std::string() : end; };
    const auto range = FindSection(section);
    if (!range) {
        // Adding y=2 in section B to "[A]\r\nx=1" gives "[A]\r\nx=1\r\n[B]\r\ny=2\r\n".
        const std::string before = m_aLines.empty() ? std::string() : endAfter(m_aLines.back());
        Splice(m_strText.size(), m_strText.size(), before + "[" + std::string(Trim(section)) + "]" + end + entry);
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        const tagPROFILE_LINE& line = m_aLines[*index];
        // Everything after the '=' is replaced, while the name and the blanks before the '=' stay:
        // "Key = 1" set to 2 becomes "Key =2".
        Splice(line.valueStart, line.start + line.length, value);
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    size_t at = range->end;
    // Stopping at header + 1 leaves the header itself as the last line to insert after, which
    // serves an empty section. With "[A]", "x=1", a blank line and "[B]", at goes from 3 to 2 and
    // the entry follows "x=1".
    while (at > range->header + 1 && Trim(std::string_view(m_strText).substr(m_aLines[at - 1].start, m_aLines[at - 1].length)).empty())
        --at;
    const tagPROFILE_LINE& last = m_aLines[at - 1];
    Splice(LineEndOffset(last), LineEndOffset(last), endAfter(last) + entry);
}

void CProfileFile::DeleteKey(std::string_view section, std::string_view key)
{
    const auto range = FindSection(section);
    if (!range)
        return;
    // Only the first match goes; a later duplicate in the section then becomes the one that
    // lookups find.
    if (const auto index = FindKey(*range, key))
        Splice(m_aLines[*index].start, LineEndOffset(m_aLines[*index]), {});
}

void CProfileFile::DeleteSection(std::string_view section)
{
    // Comments and blank lines up to the next header go with the section. The range holds at least
    // its header, so end - 1 is a valid line.
    if (const auto range = FindSection(section))
        Splice(m_aLines[range->header].start, LineEndOffset(m_aLines[range->end - 1]), {});
}

} // namespace platform
