/*
 * Turns the bytes of a .reg file into a list of registry operations, without touching the registry
 * itself. Parse brings the input to 8-bit text, SplitLines joins continued hex lines, and the
 * header line decides whether the text is taken as UTF-8 or as the active code page. CLineParser
 * then takes the remaining lines in file order, because a value line belongs to the key line
 * before it. The first error stops the work, sets a message that starts with "line N: " and
 * empties the list, so a caller gets all operations or none.
 */
#include "CRegFileParser.h"

#include "CRegKeyPath.h"
#include "RegText.h"

#include <cctype>

namespace {

constexpr std::string_view HEADER_UNICODE = "Windows Registry Editor Version 5.00";
constexpr std::string_view HEADER_ANSI = "REGEDIT4";

struct tagLOGICAL_LINE {
    // The number of the first physical line, so messages about a joined line point to where it
    // starts.
    int nLine;
    std::string strText;
};

std::string_view TrimLeft(std::string_view str)
{
    while (!str.empty() && (str.front() == ' ' || str.front() == '\t'))
        str.remove_prefix(1);
    return str;
}

// Also drops '\r', which is how files with CRLF line ends come out the same as those with LF.
std::string_view TrimRight(std::string_view str)
{
    while (!str.empty() && (str.back() == ' ' || str.back() == '\t' || str.back() == '\r'))
        str.remove_suffix(1);
    return str;
}

// UTF-16LE (after its byte order mark) to UTF-8.
std::string Utf16ToUtf8(std::string_view strBytes)
{
    std::u16string strWide(strBytes.size() / 2, u'\0');
    for (size_t i = 0; i < strWide.size(); ++i)
        strWide[i] = static_cast<char16_t>(static_cast<unsigned char>(strBytes[2 * i]) |
                                           (static_cast<unsigned char>(strBytes[2 * i + 1]) << 8));
    if (strWide.empty())
        return {};
    // The first call only measures and the second converts. The early return above matters because
    // WideCharToMultiByte treats a length of 0 as an error.
    const int cchWide = static_cast<int>(strWide.size());
    const int cbUtf8 = WideCharToMultiByte(CP_UTF8, 0, strWide.data(), cchWide, nullptr, 0, nullptr, nullptr);
    std::string strUtf8(static_cast<size_t>(cbUtf8 > 0 ? cbUtf8 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, strWide.data(), cchWide, strUtf8.data(), cbUtf8, nullptr, nullptr);
    return strUtf8;
}

// Whether a value line carries hex data, the only data that may continue
// on the next line (a text may well end with a backslash).
bool IsHexDataLine(std::string_view strLine)
{
    strLine = TrimLeft(strLine);
    size_t nPos = 0;
    if (!strLine.empty() && strLine.front() == '"') {
        // Steps over the name with its escapes, so in "a\"=hex"="x" the quoted part is not
        // mistaken for the data form.
        for (nPos = 1; nPos < strLine.size() && strLine[nPos] != '"'; ++nPos) {
            if (strLine[nPos] == '\\')
                ++nPos;
        }
        ++nPos;
    } else if (!strLine.empty() && strLine.front() == '@') {
        nPos = 1;
    } else {
        return false;
    }
    // Also catches a name with no closing quote, where nPos has run to the end or past it and
    // substr could throw.
    if (nPos >= strLine.size())
        return false;
    std::string_view strRest = TrimLeft(strLine.substr(nPos));
    if (strRest.empty() || strRest.front() != '=')
        return false;
    // Matching the bare prefix covers both hex: and hex(N):.
    return TrimLeft(strRest.substr(1)).substr(0, 3) == "hex";
}

// Physical lines joined where a hex data line ends with a backslash.
std::vector<tagLOGICAL_LINE> SplitLines(std::string_view strText)
{
    std::vector<tagLOGICAL_LINE> vecLines;
    int nLine = 0;
    bool bContinues = false;
    while (!strText.empty()) {
        const size_t nEnd = strText.find('\n');
        std::string_view strLine = TrimRight(strText.substr(0, nEnd));
        strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
        // Counts physical lines, joined ones included, so later numbers still match the file.
        ++nLine;
        if (bContinues)
            strLine = TrimLeft(strLine);
        else
            vecLines.push_back({nLine, {}});
        const bool bEndsWithBackslash = !strLine.empty() && strLine.back() == '\\';
        if (bEndsWithBackslash)
            strLine.remove_suffix(1);
        vecLines.back().strText += strLine;
        // Tests the joined text, not the latest piece: a continuation line alone has no name and
        // would not be recognised as hex data.
        bContinues = bEndsWithBackslash && IsHexDataLine(vecLines.back().strText);
        if (bEndsWithBackslash && !bContinues)
            vecLines.back().strText += '\\';
    }
    return vecLines;
}

// Parses logical lines one at a time and appends to the caller's list. Both the list and the error
// string are held by reference and must outlive the parser.
class CLineParser {
public:
    CLineParser(bool bUnicode, std::vector<tagREG_OPERATION>& vecOperations, std::string& strError)
        : m_bUnicode(bUnicode), m_vecOperations(vecOperations), m_strError(strError)
    {
    }

    // Blank lines and comments are accepted before the zero byte test, so a comment may hold one.
    // False means m_strError is set and parsing should stop.
    bool ParseLine(int nLine, std::string_view strLine)
    {
        m_nLine = nLine;
        strLine = TrimLeft(strLine);
        if (strLine.empty() || strLine.front() == ';')
            return true;
        // A zero byte would cut a name short on its way into the registry.
        if (strLine.find('\0') != std::string_view::npos)
            return Fail("the line holds a zero byte");
        if (strLine.front() == '[')
            return ParseKey(strLine);
        if (strLine.front() == '"' || strLine.front() == '@')
            return ParseValue(strLine);
        return Fail("expected a [key] or a \"name\"=value line");
    }

private:
    bool Fail(const std::string& strWhat)
    {
        m_strError = "line " + std::to_string(m_nLine) + ": " + strWhat;
        return false;
    }

    // Text of the file to the active code page; FALSE when a character has
    // no place there (nothing is written with a substitute).
    bool ToAnsi(std::string_view strText, std::string* pstrAnsi)
    {
        // In a REGEDIT4 file the bytes are taken to be in the active code page already.
        if (!m_bUnicode) {
            *pstrAnsi = strText;
            return true;
        }
        if (Utf8ToAnsi(strText, pstrAnsi))
            return true;
        return Fail("the text is not UTF-8 or has characters that code page " + std::to_string(GetACP()) +
                    " cannot hold");
    }

    bool ParseKey(std::string_view strLine)
    {
        strLine = TrimRight(strLine);
        // The size test keeps size() - 2 below from wrapping around on a lone bracket.
        if (strLine.size() < 2 || strLine.back() != ']')
            return Fail("a key line must end with ']'");
        std::string_view strName = strLine.substr(1, strLine.size() - 2);
        const bool bDelete = !strName.empty() && strName.front() == '-';
        if (bDelete)
            strName.remove_prefix(1);
        CRegKeyPath path;
        if (!CRegKeyPath::Parse(strName, &path))
            return Fail("unknown root key in [" + std::string(strName) + "]");
        tagREG_OPERATION operation;
        operation.operation = bDelete ? ERegOperation::DeleteKey : ERegOperation::CreateKey;
        operation.nLine = m_nLine;
        operation.hRoot = path.Root();
        if (!ToAnsi(path.SubPath(), &operation.strPath))
            return false;
        // Tested on the path below the root: [-HKEY_CURRENT_USER] leaves it empty and is refused,
        // [-HKEY_CURRENT_USER\X] is accepted.
        if (bDelete && operation.strPath.empty())
            return Fail("a root key cannot be deleted");
        // After a deleted key there is no current key, so a value line that follows it is an error
        // in ParseValue.
        m_bInKey = !bDelete;
        // Copied before the move below; the value lines that follow take their root and path from
        // this copy.
        m_current = operation;
        m_vecOperations.push_back(std::move(operation));
        return true;
    }

    // A quoted string from the front of strText; the rest stays in strText.
    bool TakeQuoted(std::string_view& strText, std::string* pstrOut)
    {
        std::string strRaw;
        // Starts at 1 because the callers have already seen the opening quote at 0.
        for (size_t i = 1; i < strText.size(); ++i) {
            const char ch = strText[i];
            if (ch == '"') {
                strText.remove_prefix(i + 1);
                // Escapes are resolved before the conversion, which then sees the whole text at
                // once.
                return ToAnsi(strRaw, pstrOut);
            }
            if (ch == '\\') {
                // A backslash as the last character leaves nothing to escape, so the text counts
                // as unterminated.
                if (++i == strText.size())
                    break;
                if (strText[i] != '\\' && strText[i] != '"')
                    return Fail(std::string("unknown escape \\") + strText[i] + " (only \\\\ and \\\" are known)");
            }
            strRaw += strText[i];
        }
        return Fail("a quoted text does not end");
    }

    static int HexDigit(char ch)
    {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    }

    // Blanks around the commas are allowed and so is one trailing comma. Empty data gives zero
    // bytes, which is how the exporter writes a value without data. Each byte needs both digits:
    // 7f gives 7 * 16 + 15 = 127, but a lone 7 is an error.
    bool ParseHexBytes(std::string_view strData, std::string* pstrBytes)
    {
        pstrBytes->clear();
        strData = TrimRight(TrimLeft(strData));
        while (!strData.empty()) {
            strData = TrimLeft(strData);
            if (strData.size() < 2 || HexDigit(strData[0]) < 0 || HexDigit(strData[1]) < 0)
                return Fail("expected two hexadecimal digits per byte, separated by commas");
            pstrBytes->push_back(static_cast<char>(HexDigit(strData[0]) * 16 + HexDigit(strData[1])));
            strData = TrimLeft(strData.substr(2));
            if (strData.empty())
                break;
            if (strData.front() != ',')
                return Fail("expected ',' between bytes");
            strData.remove_prefix(1);
        }
        return true;
    }

    // Up to nMaxDigits hexadecimal digits, all of strDigits.
    bool ParseHexNumber(std::string_view strDigits, size_t nMaxDigits, DWORD* pdwValue)
    {
        // Callers pass 8 as the limit, which is what a 32-bit DWORD can hold without overflow.
        if (strDigits.empty() || strDigits.size() > nMaxDigits)
            return false;
        DWORD dwValue = 0;
        for (char ch : strDigits) {
            if (HexDigit(ch) < 0)
                return false;
            dwValue = dwValue * 16 + static_cast<DWORD>(HexDigit(ch));
        }
        *pdwValue = dwValue;
        return true;
    }

    bool ParseData(std::string_view strData, tagREG_OPERATION* pOperation)
    {
        strData = TrimRight(strData);
        // A bare minus sign after '=' asks for the value to be deleted; no type or data is set.
        if (strData == "-") {
            pOperation->operation = ERegOperation::DeleteValue;
            return true;
        }
        pOperation->operation = ERegOperation::SetValue;
        // Quoted text is handled before the search for a colon, since the text may itself contain
        // one.
        if (!strData.empty() && strData.front() == '"') {
            std::string strText;
            if (!TakeQuoted(strData, &strText))
                return false;
            if (!TrimLeft(strData).empty())
                return Fail("unexpected text after the closing quote");
            pOperation->dwType = REG_SZ;
            // REG_SZ data carries its terminating zero, so "ab" is stored as three bytes.
            pOperation->strData = strText + '\0';
            return true;
        }
        const size_t nColon = strData.find(':');
        if (nColon == std::string_view::npos)
            return Fail("expected \"text\", dword:, hex: or hex(N): after '='");
        const std::string_view strForm = strData.substr(0, nColon);
        const std::string_view strRest = strData.substr(nColon + 1);
        if (strForm == "dword") {
            DWORD dwValue = 0;
            if (!ParseHexNumber(TrimLeft(strRest), 8, &dwValue))
                return Fail("dword: needs 1 to 8 hexadecimal digits");
            pOperation->dwType = REG_DWORD;
            // Stores the number in host byte order, matching how CRegExporter reads it back.
            pOperation->strData.assign(reinterpret_cast<const char*>(&dwValue), sizeof dwValue);
            return true;
        }
        if (strForm == "hex") {
            pOperation->dwType = REG_BINARY;
            return ParseHexBytes(strRest, &pOperation->strData);
        }
        // More than 5 characters means at least one between the parentheses. For hex(2) the length
        // is 6, and substr(4, 1) gives the 2.
        if (strForm.size() > 5 && strForm.substr(0, 4) == "hex(" && strForm.back() == ')') {
            if (!ParseHexNumber(strForm.substr(4, strForm.size() - 5), 8, &pOperation->dwType))
                return Fail("hex(N): needs a hexadecimal type number");
            return ParseHexBytes(strRest, &pOperation->strData);
        }
        return Fail("unknown value form '" + std::string(strForm) + ":'");
    }

    bool ParseValue(std::string_view strLine)
    {
        if (!m_bInKey)
            return Fail("a value line must follow a [key] line");
        // Starts from the key's operation for its root and path; ParseData then replaces the kind
        // with SetValue or DeleteValue.
        tagREG_OPERATION operation = m_current;
        operation.nLine = m_nLine;
        // The name stays empty for @, which stands for the key's default value.
        if (strLine.front() == '@') {
            strLine.remove_prefix(1);
        } else if (!TakeQuoted(strLine, &operation.strValue)) {
            return false;
        }
        strLine = TrimLeft(strLine);
        if (strLine.empty() || strLine.front() != '=')
            return Fail("expected '=' after the value name");
        if (!ParseData(TrimLeft(strLine.substr(1)), &operation))
            return false;
        m_vecOperations.push_back(std::move(operation));
        return true;
    }

    bool m_bUnicode;
    std::vector<tagREG_OPERATION>& m_vecOperations;
    std::string& m_strError;
    int m_nLine = 0;
    // False until the first key line and again after a deleted key.
    bool m_bInKey = false;
    // The operation of the latest key line, meaningful for values only while m_bInKey is true.
    tagREG_OPERATION m_current;
};

} // namespace

BOOL CRegFileParser::Parse(std::string_view strFile, std::vector<tagREG_OPERATION>* pvecOperations,
                           std::string* pstrError)
{
    // Cleared at the start too, so earlier contents never mix with the result.
    pvecOperations->clear();
    std::string strText;
    if (strFile.size() >= 2 && static_cast<unsigned char>(strFile[0]) == 0xFF &&
        static_cast<unsigned char>(strFile[1]) == 0xFE)
        strText = Utf16ToUtf8(strFile.substr(2));
    else if (strFile.size() >= 3 && strFile.substr(0, 3) == "\xEF\xBB\xBF")
        strText = strFile.substr(3);
    else
        strText = strFile;

    const std::vector<tagLOGICAL_LINE> vecLines = SplitLines(strText);
    size_t nFirst = 0;
    // Blank lines may precede the header, but a comment may not: it would be taken as the header
    // and rejected.
    while (nFirst < vecLines.size() && TrimLeft(vecLines[nFirst].strText).empty())
        ++nFirst;
    const std::string_view strHeader = nFirst < vecLines.size() ? TrimLeft(vecLines[nFirst].strText) : "";
    if (strHeader != HEADER_UNICODE && strHeader != HEADER_ANSI) {
        *pstrError = "line " + std::to_string(nFirst < vecLines.size() ? vecLines[nFirst].nLine : 1) +
                     ": not a registry file (expected \"" + std::string(HEADER_UNICODE) + "\")";
        return FALSE;
    }
    // The header sets the encoding of names and text for the whole file: version 5.00 means UTF-8
    // at this point, REGEDIT4 the active code page.
    CLineParser parser(strHeader == HEADER_UNICODE, *pvecOperations, *pstrError);
    for (size_t i = nFirst + 1; i < vecLines.size(); ++i) {
        if (!parser.ParseLine(vecLines[i].nLine, vecLines[i].strText)) {
            // Drops the operations of the lines that did parse, so a caller cannot apply half a
            // file.
            pvecOperations->clear();
            return FALSE;
        }
    }
    return TRUE;
}
