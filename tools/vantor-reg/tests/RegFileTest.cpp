/*
 * Tests export, parsing and import together against a registry database in a scratch folder. The
 * fixture's helpers write values under HKEY_CURRENT_USER, export a key to a string, and import a
 * string by running the parser and then the importer. The tests compare the exported text, the
 * stored bytes after a round trip, the effect of deletions in a UTF-16 file, and the messages for
 * faulty files.
 */
#include "CRegExporter.h"
#include "CRegFileParser.h"
#include "CRegImporter.h"

#include <platform/registry.h>
#include <shlwapi.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class RegFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string strPath = vantor_test::MakeScratchSubfolder("reg-file") + "/registry.db";
        setenv("VANTOR_REGISTRY", strPath.c_str(), 1);
        // Closing after the variable is set makes the next registry call open the database at the
        // new path and not go on with one that is already open.
        platform::registry::CloseDatabase();
    }
    void TearDown() override { platform::registry::CloseDatabase(); }

    // Stores exactly strData.size() bytes. A terminating zero is written only if the caller put it
    // into the string, which lets the tests store text without one. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    static void Set(const char* pszKey, const char* pszName, DWORD dwType, const std::string& strData)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, pszKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(hKey, pszName, 0, dwType, reinterpret_cast<const BYTE*>(strData.data()),
                                 static_cast<DWORD>(strData.size())),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    static std::string Export(const char* pszKey)
    {
        std::string strOut;
        CRegExporter exporter(strOut);
        exporter.WriteHeader();
        // EXPECT and not ASSERT, because ASSERT needs a function returning void.
        EXPECT_EQ(exporter.ExportKey(HKEY_CURRENT_USER, pszKey), ERROR_SUCCESS);
        return strOut;
    }
    static BOOL Import(const std::string& strFile, std::string* pstrError)
    {
        std::vector<tagREG_OPERATION> vecOperations;
        if (!CRegFileParser::Parse(strFile, &vecOperations, pstrError))
            return FALSE;
        return CRegImporter::Apply(vecOperations, pstrError);
    }
};

// Pins down the exact text for each value form. Text with its terminating zero is written quoted
// and a four-byte REG_DWORD as dword:, while data that does not fit its type's short form falls
// back to hex(N), so that no byte is lost.
TEST_F(RegFile, ExportWritesThePlatformsForms)
{
    // The explicit length keeps the zero at the end: 18 characters and the terminator make 19. A
    // std::string built from the bare literal would stop before it.
    Set("Software\\Korvane\\Vantor", "Name", REG_SZ, std::string("Vantor \"Panel\" C:\\\0", 19));
    Set("Software\\Korvane\\Vantor", "", REG_SZ, std::string("default\0", 8));
    // Lowest byte first: 07 04 00 00 is 0x00000407.
    Set("Software\\Korvane\\Vantor", "Language", REG_DWORD, std::string("\x07\x04\x00\x00", 4));
    // Thirty bytes are enough to force a continuation line: 22 go on the first line and 8 on the
    // second.
    Set("Software\\Korvane\\Vantor", "Colors", REG_BINARY, std::string(30, '\x5a'));
    Set("Software\\Korvane\\Vantor", "Path", REG_EXPAND_SZ, std::string("%P%\0", 4));
    // Without a closing zero the quoted form would add one on import, so hex(1) is expected.
    // Likewise the two-byte REG_DWORD below becomes hex(4).
    Set("Software\\Korvane\\Vantor", "Open", REG_SZ, "no terminator");
    Set("Software\\Korvane\\Vantor", "Short", REG_DWORD, "\x01\x02");
    // Names and text go in as code page bytes and must come out as UTF-8: F6 becomes C3 B6. The
    // literal is split before "e" because that letter would otherwise be read as part of the hex
    // escape.
    Set("Software\\Korvane\\Vantor\\Gr\xF6\xDF" "e", "M\xFC", REG_SZ, std::string("\xE4\0", 2));
    const std::string strExpected =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane\\Vantor]\n"
        "\"Name\"=\"Vantor \\\"Panel\\\" C:\\\\\"\n"
        "@=\"default\"\n"
        "\"Language\"=dword:00000407\n"
        "\"Colors\"=hex:5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,5a,\\\n"
        "  5a,5a,5a,5a,5a,5a,5a,5a\n"
        "\"Path\"=hex(2):25,50,25,00\n"
        "\"Open\"=hex(1):6e,6f,20,74,65,72,6d,69,6e,61,74,6f,72\n"
        "\"Short\"=hex(4):01,02\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane\\Vantor\\Gr\xC3\xB6\xC3\x9F" "e]\n"
        "\"M\xC3\xBC\"=\"\xC3\xA4\"\n"
        "\n";
    EXPECT_EQ(Export("Software\\Korvane\\Vantor"), strExpected);
}

// Exports a tree, deletes it, imports the text and expects the same tree again. The values are
// chosen to be awkward: zeros inside text, missing terminators, no data at all, data long enough
// for several continuation lines, and a type number without a name.
TEST_F(RegFile, ExportedTreeImportsBackToTheSameBytes)
{
    const std::vector<std::pair<DWORD, std::string>> vecValues = {
        {REG_SZ, std::string("a\0b\0", 4)},        // zero inside
        {REG_SZ, "line\nbreak"},                  // no terminator, line break
        {REG_SZ, std::string("\0", 1)},            // empty text
        {REG_SZ, ""},                              // no bytes at all
        {REG_MULTI_SZ, std::string("x\0y\0\0", 5)},
        {REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {REG_BINARY, ""},
        {REG_BINARY, std::string(300, '\xff')},
        {REG_NONE, "n"},
        {0x12345, "odd type"},
    };
    for (size_t i = 0; i < vecValues.size(); ++i)
        Set("Software\\Trip\\Deep", ("v" + std::to_string(i)).c_str(), vecValues[i].first, vecValues[i].second);
    // Backslashes and quotes in both the name and the text, so that escaping is tried on each side
    // of the '='.
    Set("Software\\Trip", "back\\slash \"quoted\"", REG_SZ, std::string("\\\"\0", 3));
    const std::string strFirst = Export("Software\\Trip");
    // The tree has to be gone first, or the checks below could pass on the old values.
    ASSERT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Trip"), static_cast<DWORD>(ERROR_SUCCESS));
    std::string strError;
    ASSERT_TRUE(Import(strFirst, &strError)) << strError;
    EXPECT_EQ(Export("Software\\Trip"), strFirst);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Trip\\Deep", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    // Equal text in both exports would not reveal a loss that the exporter makes each time, so
    // type and bytes are also compared with the originals.
    for (size_t i = 0; i < vecValues.size(); ++i) {
        BYTE abData[512];
        // Set anew in each round because RegQueryValueExA replaces the buffer size with the size
        // of the data. The longest value has 300 bytes, so 512 are enough.
        DWORD cbData = sizeof abData, dwType = 0;
        ASSERT_EQ(RegQueryValueExA(hKey, ("v" + std::to_string(i)).c_str(), nullptr, &dwType, abData, &cbData),
                  ERROR_SUCCESS);
        EXPECT_EQ(dwType, vecValues[i].first) << i;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), cbData), vecValues[i].second) << i;
    }
    RegCloseKey(hKey);
}

// Deletes a key and a value that exist, and also a key and a value that do not; the latter must
// not make the import fail. The short root name HKCU and letters outside ASCII are read from the
// same file.
TEST_F(RegFile, ImportDeletesAndReadsOtherEncodings)
{
    Set("Software\\Old", "x", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    Set("Software\\Keep", "gone", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    Set("Software\\Keep", "stays", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    // UTF-16 with byte order mark and CRLF line ends, as regedit writes.
    const std::u16string strWide = u"Windows Registry Editor Version 5.00\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                                   u"[-HKEY_CURRENT_USER\\Software\\Never]\r\n[HKCU\\Software\\Keep]\r\n\"gone\"=-\r\n"
                                   u"\"missing\"=-\r\n\"n\u00e4me\"=\"\u00fc\"\r\n";
    // FF FE marks UTF-16 with the low byte first, so the loop writes each unit in that order:
    // U+00E4 becomes E4 00.
    std::string strFile = "\xFF\xFE";
    for (char16_t ch : strWide) {
        strFile += static_cast<char>(ch & 0xFF);
        strFile += static_cast<char>(ch >> 8);
    }
    std::string strError;
    ASSERT_TRUE(Import(strFile, &strError)) << strError;
    EXPECT_EQ(Export("Software\\Keep"), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Keep]\n"
                                        "\"stays\"=dword:00000001\n\"n\xC3\xA4me\"=\"\xC3\xBC\"\n\n");
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Old", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
}

// Faults are told with their line, and nothing of the file is written,
// whether the parser or the registry finds them.
TEST_F(RegFile, FaultyFilesChangeNothing)
{
    const std::string strHeader = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\New]\n"
                                  "\"ok\"=dword:1\n";
    struct Case {
        std::string strFile;
        std::string strError;
    };
    const std::vector<Case> vecCases = {
        {"REGEDIT5\n", "line 1: not a registry file"},
        {"", "line 1: not a registry file"},
        {strHeader + "\"x\"=dword:123456789\n", "line 5: dword: needs 1 to 8 hexadecimal digits"},
        {strHeader + "\"x\"=hex:01,0g\n", "line 5: expected two hexadecimal digits"},
        {strHeader + "\"x\"=hex:01,\\\n  02 03\n", "line 5: expected ',' between bytes"},
        {strHeader + "\"x\"=\"open\n", "line 5: a quoted text does not end"},
        {strHeader + "\"x\"=\"a\\n\"\n", "line 5: unknown escape \\n"},
        {strHeader + "\"x\"=\"a\" b\n", "line 5: unexpected text after the closing quote"},
        {strHeader + "\"x\"=str:a\n", "line 5: unknown value form 'str:'"},
        {strHeader + "\"x\" dword:1\n", "line 5: expected '=' after the value name"},
        {strHeader + "[HKEY_NOWHERE\\X]\n", "line 5: unknown root key"},
        {strHeader + "[HKEY_PERFORMANCE_DATA\\X]\n", "line 5: unknown root key"},
        {strHeader + "[HKEY_CURRENT_USER\\X\n", "line 5: a key line must end with ']'"},
        {strHeader + "[-HKEY_CURRENT_USER]\n", "line 5: a root key cannot be deleted"},
        {strHeader + "junk\n", "line 5: expected a [key] or a \"name\"=value line"},
        {strHeader + std::string("\"x\"=\"a\0b\"\n", 11), "line 5: the line holds a zero byte"},
        {strHeader + "\"x\"=\"\xE4\"\n", "line 5: the text is not UTF-8"},
        {"Windows Registry Editor Version 5.00\n\"x\"=dword:1\n", "line 2: a value line must follow a [key] line"},
        {strHeader + "[-HKEY_CURRENT_USER\\Y]\n\"x\"=dword:1\n", "line 6: a value line must follow a [key] line"},
        // Found by the registry, after the first lines were applied.
        {strHeader + "[HKEY_CURRENT_USER\\Software\\A\\\\B]\n", "line 5: invalid key path; nothing was imported"},
    };
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.strFile);
        std::string strError;
        EXPECT_FALSE(Import(c.strFile, &strError));
        // Only the start is compared, so an expected text may leave out the rest of a longer
        // message.
        EXPECT_EQ(strError.substr(0, c.strError.size()), c.strError);
        HKEY hKey = nullptr;
        // In the last case the parser accepts the file and Software\New is created before the
        // doubled backslash in "A\\B" fails, so this check shows that the transaction was rolled
        // back. In the other cases the importer is not reached.
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    }
}

} // namespace
