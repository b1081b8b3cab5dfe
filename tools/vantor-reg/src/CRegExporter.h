// Writes keys with everything below them in the platform's .reg text form
// (UTF-8, "Windows Registry Editor Version 5.00"), in a form that
// CRegFileParser reads back to the same bytes.
#pragma once

#include <windows.h>

#include <string>

class CRegExporter {
public:
    explicit CRegExporter(std::string& strOut) : m_strOut(strOut) {}

    void WriteHeader();
    // The key, its values and its subkeys, depth first; subkeys in the
    // registry's enumeration order, values in theirs.
    [[nodiscard]] LONG ExportKey(HKEY hRoot, const std::string& strSubPath);

    // One value as a .reg line (with continuation lines for long hex data).
    static std::string FormatValue(const std::string& strNameAnsi, DWORD dwType, const std::string& strData);

private:
    LONG ExportOpenKey(HKEY hKey, const std::string& strFullName);

    std::string& m_strOut;
};
