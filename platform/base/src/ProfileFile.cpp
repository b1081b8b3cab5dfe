#include "ProfileFile.h"

#include <strings.h>

namespace platform {

namespace {

constexpr const char* BLANKS = " \t";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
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

CProfileFile::tagPROFILE_LINE CProfileFile::ParseLine(std::string text, std::string end)
{
    tagPROFILE_LINE line;
    const std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(trimmed.substr(1, close - 1));
        }
    } else if (!trimmed.empty() && trimmed[0] != ';') {
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            line.kind = LineKind::Entry;
            line.name = Trim(std::string_view(text).substr(0, equals));
            line.valueAt = equals + 1;
        }
    }
    line.text = std::move(text);
    line.end = std::move(end);
    return line;
}

CProfileFile CProfileFile::Parse(std::string_view text)
{
    CProfileFile file;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::string end;
        if (newline != std::string_view::npos) {
            end = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                end = "\r\n";
            }
            text.remove_prefix(newline + 1);
        } else {
            text = {};
        }
        file.m_aLines.push_back(ParseLine(std::string(line), std::move(end)));
    }
    return file;
}

std::string CProfileFile::Serialize() const
{
    std::string out;
    for (const tagPROFILE_LINE& line : m_aLines)
        out.append(line.text).append(line.end);
    return out;
}

std::optional<CProfileFile::tagSECTION_RANGE> CProfileFile::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < m_aLines.size(); ++i) {
        if (m_aLines[i].kind != LineKind::Section || !SameName(m_aLines[i].name, section))
            continue;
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
        if (m_aLines[i].kind == LineKind::Entry && SameName(m_aLines[i].name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> CProfileFile::Value(std::string_view section, std::string_view key) const
{
    const auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    const auto index = FindKey(*range, key);
    if (!index)
        return std::nullopt;
    const tagPROFILE_LINE& line = m_aLines[*index];
    std::string_view value = Trim(std::string_view(line.text).substr(line.valueAt));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<std::string> CProfileFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const tagPROFILE_LINE& line : m_aLines) {
        if (line.kind == LineKind::Section && !ContainsName(names, line.name))
            names.push_back(line.name);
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
        if (line.kind == LineKind::Entry && !ContainsName(names, line.name))
            names.push_back(line.name);
    }
    return names;
}

// New lines take the file's own line end; a new file gets the platform's.
std::string CProfileFile::LineEnd() const
{
    for (const tagPROFILE_LINE& line : m_aLines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\r\n";
}

void CProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string end = LineEnd();
    std::string entry = std::string(Trim(key)) + "=" + std::string(value);
    auto range = FindSection(section);
    if (!range) {
        if (!m_aLines.empty() && m_aLines.back().end.empty())
            m_aLines.back().end = end;
        m_aLines.push_back(ParseLine("[" + std::string(Trim(section)) + "]", end));
        m_aLines.push_back(ParseLine(std::move(entry), end));
        return;
    }
    if (const auto index = FindKey(*range, key)) {
        tagPROFILE_LINE& line = m_aLines[*index];
        line = ParseLine(line.text.substr(0, line.valueAt) + std::string(value), line.end);
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay where they are.
    size_t at = range->end;
    while (at > range->header + 1 && Trim(m_aLines[at - 1].text).empty())
        --at;
    if (m_aLines[at - 1].end.empty())
        m_aLines[at - 1].end = end;
    m_aLines.insert(m_aLines.begin() + static_cast<long>(at), ParseLine(std::move(entry), end));
}

void CProfileFile::DeleteKey(std::string_view section, std::string_view key)
{
    const auto range = FindSection(section);
    if (!range)
        return;
    if (const auto index = FindKey(*range, key))
        m_aLines.erase(m_aLines.begin() + static_cast<long>(*index));
}

void CProfileFile::DeleteSection(std::string_view section)
{
    if (const auto range = FindSection(section))
        m_aLines.erase(m_aLines.begin() + static_cast<long>(range->header), m_aLines.begin() + static_cast<long>(range->end));
}

} // namespace platform
