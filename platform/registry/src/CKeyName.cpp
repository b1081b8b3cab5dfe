/*
 * Converts key and value names between the active code page and UTF-8, derives the upper-case form
 * used for comparing, and splits key paths into such names. The constructor takes each byte to a
 * code point and then to UTF-8; ToAnsi goes back by way of UTF-16. The constructor and FoldUtf8
 * must fold alike, or a stored name would no longer match the caller's. ParseKeyPath builds one
 * CKeyName per segment and picks its error code by whether the path is to be opened or created.
 */
#include "CKeyName.h"

#include <winerror.h>
#include <winnls.h>

#include <algorithm>
#include <locale.h>
#include <wctype.h>

namespace platform::registry {

namespace {

// Writes one to four bytes by the size of ch: U+00E9 becomes 0xC3 0xA9, from 0xC0 | 3 and 0x80 |
// 0x29.
void AppendUtf8(std::string& strOut, char32_t ch)
{
    if (ch < 0x80) {
        strOut += static_cast<char>(ch);
    } else if (ch < 0x800) {
        strOut += static_cast<char>(0xC0 | (ch >> 6));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        strOut += static_cast<char>(0xE0 | (ch >> 12));
        strOut += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        strOut += static_cast<char>(0xF0 | (ch >> 18));
        strOut += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        strOut += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Decodes the next character; the database only holds UTF-8 we wrote, but a
// stray byte still advances by one and reads as U+FFFD.
char32_t NextUtf8(std::string_view str, size_t& nPos)
{
    // The caller must ensure nPos < str.size(). At least one byte is consumed, so decoding loops
    // come to an end.
    const auto lead = static_cast<unsigned char>(str[nPos++]);
    int nFollow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && nFollow == 0)
        return 0xFFFD;
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    char32_t ch = nFollow == 0 ? lead : lead & (0x3F >> nFollow);
    for (; nFollow > 0; --nFollow) {
        // The byte that breaks a sequence is not consumed; the next call reads it as a new start.
        if (nPos >= str.size() || (static_cast<unsigned char>(str[nPos]) & 0xC0) != 0x80)
            return 0xFFFD;
        ch = (ch << 6) | (static_cast<unsigned char>(str[nPos++]) & 0x3F);
    }
    return ch;
}

char32_t FoldCharacter(char32_t ch)
{
    if (ch < 0x80)
        return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch;
    // Unicode upper case from the C library's built-in UTF-8 locale.
    static const locale_t s_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Without the locale, names outside ASCII compare case-sensitively.
    if (!s_locale)
        return ch;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(ch), s_locale));
}

} // namespace

// Each byte is converted to one character, so the byte count is also the length in characters.
CKeyName::CKeyName(std::string_view strAnsi) : m_nCharacters(strAnsi.size())
{
    // Most names are ASCII: then the name is the text itself.
    const bool bAscii = std::all_of(strAnsi.begin(), strAnsi.end(), [](char c) { return (c & 0x80) == 0; });
    if (bAscii) {
        m_strName = strAnsi;
        m_strFold = strAnsi;
        for (char& c : m_strFold) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - ('a' - 'A'));
        }
        return;
    }
    m_strName.reserve(strAnsi.size());
    m_strFold.reserve(strAnsi.size());
    for (char c : strAnsi) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        const char32_t ch = platform::AnsiToUnicode(static_cast<unsigned char>(c));
        AppendUtf8(m_strName, ch);
        AppendUtf8(m_strFold, FoldCharacter(ch));
    }
}

std::string CKeyName::ToAnsi(std::string_view strUtf8)
{
    std::u16string strWide;
    strWide.reserve(strUtf8.size());
    for (size_t nPos = 0; nPos < strUtf8.size();) {
        const char32_t ch = NextUtf8(strUtf8, nPos);
        // Characters beyond one UTF-16 unit become '?' rather than a surrogate pair.
        strWide += ch < 0x10000 ? static_cast<char16_t>(ch) : u'?';
    }
    // WideCharToMultiByte rejects a length of 0, so an empty name is answered here.
    if (strWide.empty())
        return {};
    std::string strAnsi(strWide.size() * 2, '\0');
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, strWide.data(), static_cast<int>(strWide.size()),
                                           strAnsi.data(), static_cast<int>(strAnsi.size()), nullptr, nullptr);
    // A failed conversion returns 0 and gives an empty name.
    strAnsi.resize(nBytes > 0 ? static_cast<size_t>(nBytes) : 0);
    return strAnsi;
}

std::string CKeyName::FoldUtf8(std::string_view strUtf8)
{
    std::string strFold;
    strFold.reserve(strUtf8.size());
    for (size_t nPos = 0; nPos < strUtf8.size();)
        AppendUtf8(strFold, FoldCharacter(NextUtf8(strUtf8, nPos)));
    return strFold;
}

LONG ParseKeyPath(LPCSTR pszPath, EPathUse use, std::vector<CKeyName>* pvecNames)
{
    // Names found before an error stay in the vector, so callers must look at the result first.
    pvecNames->clear();
    if (!pszPath || !*pszPath)
        return ERROR_SUCCESS;
    std::string_view strPath(pszPath);
    if (strPath.front() == '\\')
        return use == EPathUse::Create ? ERROR_BAD_PATHNAME : ERROR_FILE_NOT_FOUND;
    // Only one is dropped: "a\" gives "a", but a second trailing backslash leaves an empty
    // segment, which is refused below.
    if (strPath.back() == '\\')
        strPath.remove_suffix(1);
    while (true) {
        const size_t nSeparator = strPath.find('\\');
        const std::string_view strName = strPath.substr(0, nSeparator);
        if (strName.empty())
            return use == EPathUse::Create ? ERROR_BAD_PATHNAME : ERROR_FILE_NOT_FOUND;
        // 255 characters pass, 256 do not.
        if (strName.size() > MAX_KEY_NAME_CHARS)
            return use == EPathUse::Create ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND;
        pvecNames->emplace_back(strName);
        if (nSeparator == std::string_view::npos)
            return ERROR_SUCCESS;
        strPath.remove_prefix(nSeparator + 1);
    }
}

} // namespace platform::registry
