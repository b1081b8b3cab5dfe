/*
 * Turns a registry key and everything below it into .reg text, appended to a string the caller
 * owns. ExportKey opens the key and builds its full name; ExportOpenKey writes the key line and
 * the values, then calls itself for each subkey. FormatValue picks quoted text, dword or hex for a
 * value and falls back to hex with a type number when the simpler form does not fit the data.
 * Names stay in the ANSI code page until they are written out as UTF-8. ExportKey adds no header,
 * so the caller runs WriteHeader first.
 */
#include "CRegExporter.h"

#include "CRegKeyPath.h"
#include "RegText.h"

#include <cstdio>
#include <vector>

namespace {

// Where regedit wraps long hex data: no line longer than 80 characters,
// the continuing backslash included.
constexpr size_t HEX_LINE_WIDTH = 80;

// Backslash and quote are the two escapes CRegFileParser accepts: a\b becomes "a\\b".
std::string Quoted(const std::string& strUtf8)
{
    std::string strOut = "\"";
    for (char ch : strUtf8) {
        if (ch == '\\' || ch == '"')
            strOut += '\\';
        strOut += ch;
    }
    return strOut + '"';
}

// A REG_SZ goes out as quoted text only when reading that text back gives
// the very same bytes: one terminator, no other zero, no line breaks, and
// every character representable.
bool FitsQuotedText(const std::string& strData, std::string* pstrUtf8)
{
    if (strData.empty() || strData.back() != '\0')
        return false;
    const std::string_view strText(strData.data(), strData.size() - 1);
    if (strText.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
        return false;
    *pstrUtf8 = AnsiToUtf8(strText);
    std::string strBack;
    return Utf8ToAnsi(*pstrUtf8, &strBack) && strBack == strText;
}

std::string HexLines(std::string strLine, const std::string& strData)
{
    std::string strOut;
    char szByte[4];
    for (size_t i = 0; i < strData.size(); ++i) {
        std::snprintf(szByte, sizeof szByte, i + 1 < strData.size() ? "%02x," : "%02x",
                      static_cast<unsigned char>(strData[i]));
        // Leaves room for two digits, a comma and the backslash. A line of 76 characters still
        // takes a byte and reaches 80 with its backslash; a full continuation line holds 25 bytes
        // after its two spaces.
        if (strLine.size() + 3 + 1 > HEX_LINE_WIDTH) {
            strOut += strLine + "\\\n";
            strLine = "  ";
        }
        strLine += szByte;
    }
    return strOut + strLine + "\n";
}

} // namespace

void CRegExporter::WriteHeader()
{
    m_strOut += "Windows Registry Editor Version 5.00\n\n";
}

std::string CRegExporter::FormatValue(const std::string& strNameAnsi, DWORD dwType, const std::string& strData)
{
    const std::string strName = strNameAnsi.empty() ? "@" : Quoted(AnsiToUtf8(strNameAnsi));
    std::string strText;
    if (dwType == REG_SZ && FitsQuotedText(strData, &strText))
        return strName + "=" + Quoted(strText) + "\n";
    // A REG_DWORD of another size cannot be shown as a number and goes out below as hex(4):. The
    // bytes are read in host order, as the parser stores them, so 31 is written dword:0000001f.
    if (dwType == REG_DWORD && strData.size() == sizeof(DWORD)) {
        DWORD dwValue = 0;
        strData.copy(reinterpret_cast<char*>(&dwValue), sizeof dwValue);
        char szValue[16];
        std::snprintf(szValue, sizeof szValue, "%08x", dwValue);
        return strName + "=dword:" + szValue + "\n";
    }
    if (dwType == REG_BINARY)
        return HexLines(strName + "=hex:", strData);
    // The type number is in hexadecimal. A REG_SZ that failed the quoted text test lands here as
    // hex(1): and so keeps its type.
    char szForm[24];
    std::snprintf(szForm, sizeof szForm, "=hex(%x):", dwType);
    return HexLines(strName + szForm, strData);
}

// On failure the text written so far stays in m_strOut.
LONG CRegExporter::ExportKey(HKEY hRoot, const std::string& strSubPath)
{
    HKEY hKey = nullptr;
    if (LONG lError = RegOpenKeyExA(hRoot, strSubPath.c_str(), 0, KEY_READ, &hKey))
        return lError;
    std::string strFullName = CRegKeyPath::RootName(hRoot);
    if (!strSubPath.empty())
        strFullName += "\\" + strSubPath;
    const LONG lResult = ExportOpenKey(hKey, strFullName);
    RegCloseKey(hKey);
    return lResult;
}

LONG CRegExporter::ExportOpenKey(HKEY hKey, const std::string& strFullName)
{
    DWORD cSubKeys = 0, cchMaxSubKey = 0, cValues = 0, cchMaxValueName = 0, cbMaxValue = 0;
    if (LONG lError = RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &cSubKeys, &cchMaxSubKey, nullptr, &cValues,
                                       &cchMaxValueName, &cbMaxValue, nullptr, nullptr))
        return lError;
    m_strOut += "[" + AnsiToUtf8(strFullName) + "]\n";

    // The reported maximum leaves out the terminating zero, hence the extra character.
    std::vector<char> vecName(cchMaxValueName + 1);
    std::string strData(cbMaxValue, '\0');
    for (DWORD i = 0; i < cValues; ++i) {
        // RegEnumValueA replaces both sizes with the actual lengths, so they are set again for
        // each value.
        DWORD cchName = static_cast<DWORD>(vecName.size()), cbData = cbMaxValue, dwType = 0;
        if (LONG lError = RegEnumValueA(hKey, i, vecName.data(), &cchName, nullptr, &dwType,
                                        reinterpret_cast<BYTE*>(strData.data()), &cbData))
            return lError;
        m_strOut += FormatValue(std::string(vecName.data(), cchName), dwType, strData.substr(0, cbData));
    }
    m_strOut += "\n";

    std::vector<char> vecSubKey(cchMaxSubKey + 1);
    for (DWORD i = 0; i < cSubKeys; ++i) {
        DWORD cchSubKey = static_cast<DWORD>(vecSubKey.size());
        if (LONG lError = RegEnumKeyExA(hKey, i, vecSubKey.data(), &cchSubKey, nullptr, nullptr, nullptr, nullptr))
            return lError;
        const std::string strName(vecSubKey.data(), cchSubKey);
        HKEY hSubKey = nullptr;
        if (LONG lError = RegOpenKeyExA(hKey, strName.c_str(), 0, KEY_READ, &hSubKey))
            return lError;
        const LONG lResult = ExportOpenKey(hSubKey, strFullName + "\\" + strName);
        // Closed before the result is checked, so a failure deep in the tree leaves no key open on
        // the way up.
        RegCloseKey(hSubKey);
        if (lResult != ERROR_SUCCESS)
            return lResult;
    }
    return ERROR_SUCCESS;
}
