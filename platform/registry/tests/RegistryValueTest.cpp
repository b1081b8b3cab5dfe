/*
 * Exercises the value side of the registry: writing, querying, enumerating, deleting and measuring
 * the values of a key. Most tests create one key, fill it through SetDword or SetBytes and read it
 * back through the API, comparing result code, type, size and bytes. Size arguments carry the
 * capacity in and the answered size out, so their state passes from one call to the next and has
 * to be reset before reuse. The last test also switches the active code page and must switch it
 * back.
 */
#include "FreshRegistry.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using RegistryValue = FreshRegistry;

TEST_F(RegistryValue, WrittenValuesReadBackWithTypeAndSize)
{
    HKEY hKey = Create("Software\\Values");
    ASSERT_EQ(SetDword(hKey, "Language", 1031), ERROR_SUCCESS);
    // The explicit length keeps the embedded zero; built from the bare literal, the string would
    // end after its first byte.
    ASSERT_EQ(SetBytes(hKey, "Blob", REG_BINARY, std::string("\x01\x00\x02", 3)), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(hKey, "Empty", REG_BINARY, ""), ERROR_SUCCESS);

    DWORD dwType = 0, dwValue = 0, cbValue = sizeof dwValue;
    // Stored as "Language" and asked for in capitals: value names are matched without regard to
    // case.
    ASSERT_EQ(RegQueryValueExA(hKey, "LANGUAGE", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_SUCCESS);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(dwValue, 1031u);
    EXPECT_EQ(cbValue, 4u);

    // Size only, then the data; an empty value exists and has size 0.
    DWORD cbBlob = 0;
    // With no data buffer the call only reports the size. It succeeds although cbBlob goes in as
    // 0, where a real buffer of that size would be too short.
    ASSERT_EQ(RegQueryValueExA(hKey, "blob", nullptr, &dwType, nullptr, &cbBlob), ERROR_SUCCESS);
    EXPECT_EQ(cbBlob, 3u);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
    cbBlob = 0;
    ASSERT_EQ(RegQueryValueExA(hKey, "Empty", nullptr, &dwType, nullptr, &cbBlob), ERROR_SUCCESS);
    EXPECT_EQ(cbBlob, 0u);
    // Existence alone.
    EXPECT_EQ(RegQueryValueExA(hKey, "Empty", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(hKey, "Missing", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // The default value is a value like any other, named "" or NULL.
    EXPECT_EQ(RegQueryValueExA(hKey, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // Written under "" and read back through a null name, so both must lead to the same value. The
    // query before it shows that the default value does not exist until it is written.
    ASSERT_EQ(SetDword(hKey, "", 5), ERROR_SUCCESS);
    // cbValue still holds the 4 answered by the first query, which is just the room a DWORD needs.
    EXPECT_EQ(RegQueryValueExA(hKey, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_SUCCESS);
    EXPECT_EQ(dwValue, 5u);

    // Bad arguments.
    DWORD dwReserved = 0;
    // The reserved argument must be null, even when the value exists.
    EXPECT_EQ(RegQueryValueExA(hKey, "Language", &dwReserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    // A data buffer without a size argument has no known capacity, so it is refused rather than
    // filled.
    EXPECT_EQ(RegQueryValueExA(hKey, "Language", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), nullptr),
              ERROR_INVALID_PARAMETER);
    // Four bytes are announced but the data pointer is null, which must give an error code instead
    // of a crash.
    EXPECT_EQ(RegSetValueExA(hKey, "x", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    RegCloseKey(hKey);
}

// A value of unexpected size or type is answered as the platform answers:
// the type as stored, ERROR_MORE_DATA with the needed size when the buffer
// is short, string terminators added only when stored without and room is
// left.
TEST_F(RegistryValue, BufferRulesForEveryShapeOfValue)
{
    // One row of the table: what is stored, how large the caller says its buffer is, and the
    // answer. cbAnswered counts stored bytes only, not added terminators: "abc" in a buffer of 5
    // becomes "abc" plus a zero, but answers 3.
    struct Case {
        const char* pszName;
        DWORD dwType;
        std::string strStored;
        DWORD cbBuffer;
        LONG lExpected;
        DWORD cbAnswered;
        std::string strBufferAfter; // the first bytes of the buffer (0xAA = untouched)
    };
    const std::string strUntouched = "\xAA\xAA\xAA\xAA\xAA\xAA\xAA\xAA";
    // A REG_MULTI_SZ ends in two zeros, so up to two may be added. "a" with one stored zero gains
    // one more in a buffer of 8 and answers 2; "a" with none in a buffer of 2 has room for only
    // one and answers 1. Lengths are given explicitly wherever a literal contains a zero.
    const std::vector<Case> vecCases = {
        {"dword in 4", REG_DWORD, std::string("\x01\x02\x03\x04", 4), 4, ERROR_SUCCESS, 4, "\x01\x02\x03\x04\xAA"},
        {"dword in 2", REG_DWORD, std::string("\x01\x02\x03\x04", 4), 2, ERROR_MORE_DATA, 4, strUntouched},
        {"2-byte dword in 4", REG_DWORD, std::string("\x01\x02", 2), 4, ERROR_SUCCESS, 2, "\x01\x02\xAA"},
        {"binary 24 in 4", REG_BINARY, std::string(24, 'c'), 4, ERROR_MORE_DATA, 24, strUntouched},
        {"sz terminated exact", REG_SZ, std::string("abc\0", 4), 4, ERROR_SUCCESS, 4, std::string("abc\0\xAA", 5)},
        {"sz unterminated, room", REG_SZ, "abc", 5, ERROR_SUCCESS, 3, std::string("abc\0\xAA", 5)},
        {"sz unterminated, exact", REG_SZ, "abc", 3, ERROR_SUCCESS, 3, "abc\xAA"},
        {"sz too short", REG_SZ, std::string("abcdef\0", 7), 4, ERROR_MORE_DATA, 7, strUntouched},
        {"expand sz unterminated", REG_EXPAND_SZ, "%P%", 8, ERROR_SUCCESS, 3, std::string("%P%\0\xAA", 5)},
        {"multi sz one zero, room", REG_MULTI_SZ, std::string("a\0", 2), 8, ERROR_SUCCESS, 2,
         std::string("a\0\0\xAA", 4)},
        {"multi sz none, room for one", REG_MULTI_SZ, "a", 2, ERROR_SUCCESS, 1, std::string("a\0\xAA", 3)},
        {"binary never terminated", REG_BINARY, "abc", 8, ERROR_SUCCESS, 3, "abc\xAA"},
        {"empty sz", REG_SZ, "", 4, ERROR_SUCCESS, 0, std::string("\0\xAA", 2)},
    };
    // The rows all write to this one key, so values pile up and each row has to find its own by
    // name when enumerating.
    HKEY hKey = Create("Software\\Shapes");
    for (const Case& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_EQ(SetBytes(hKey, c.pszName, c.dwType, c.strStored), ERROR_SUCCESS);
        // The real buffer has 16 bytes while no row announces more than 8. A write past the
        // announced size therefore lands in the 0xAA filling and not outside the vector.
        std::vector<BYTE> vecBuffer(16, 0xAA);
        DWORD dwType = 0, cbData = c.cbBuffer;
        EXPECT_EQ(RegQueryValueExA(hKey, c.pszName, nullptr, &dwType, vecBuffer.data(), &cbData), c.lExpected);
        EXPECT_EQ(dwType, c.dwType);
        EXPECT_EQ(cbData, c.cbAnswered);
        if (c.lExpected == ERROR_SUCCESS) {
            // Compares only as many bytes as the row lists. The trailing 0xAA in a row proves that
            // nothing was written after the data and its added terminators.
            EXPECT_EQ(std::string(vecBuffer.begin(), vecBuffer.begin() + c.strBufferAfter.size()), c.strBufferAfter);
        }

        // Enumeration answers the data by the same rules.
        char szName[64];
        DWORD cchName = sizeof szName, dwIndex = 0;
        // Looks up the index of this row's value by name, without asking for data. Running out of
        // values fails the assertion, so the loop cannot go on forever.
        for (;; ++dwIndex) {
            cchName = sizeof szName;
            ASSERT_EQ(RegEnumValueA(hKey, dwIndex, szName, &cchName, nullptr, nullptr, nullptr, nullptr),
                      ERROR_SUCCESS);
            if (strcmp(szName, c.pszName) == 0)
                break;
        }
        std::vector<BYTE> vecEnumBuffer(16, 0xAA);
        // Starts again from the announced capacity, because the query has overwritten cbData with
        // the answered size.
        DWORD cbEnum = c.cbBuffer;
        cchName = sizeof szName;
        const LONG lEnum = RegEnumValueA(hKey, dwIndex, szName, &cchName, nullptr, &dwType, vecEnumBuffer.data(), &cbEnum);
        EXPECT_EQ(lEnum, c.lExpected);
        EXPECT_EQ(cbEnum, c.cbAnswered);
        EXPECT_EQ(vecEnumBuffer, c.lExpected == ERROR_SUCCESS ? vecBuffer : vecEnumBuffer);
    }
    RegCloseKey(hKey);
}

TEST_F(RegistryValue, ValuesEnumerateInWritingOrderAndKeepTheirFirstName)
{
    HKEY hKey = Create("Software\\Order");
    // Sorted by name these would come out as alpha, Mid, Zeta, so the expected list below can only
    // come from the order of writing.
    for (const char* pszName : {"Zeta", "alpha", "Mid"})
        ASSERT_EQ(SetDword(hKey, pszName, 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(hKey, "ZETA", 2), ERROR_SUCCESS); // rewrites "Zeta" in place
    std::vector<std::string> vecNames;
    char szName[16];
    for (DWORD i = 0;; ++i) {
        DWORD cchName = sizeof szName;
        if (RegEnumValueA(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        EXPECT_EQ(cchName, strlen(szName));
        vecNames.emplace_back(szName);
    }
    EXPECT_EQ(vecNames, (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    DWORD cchName = 4; // "Zeta" needs 5
    EXPECT_EQ(RegEnumValueA(hKey, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    // Deleting ignores case too, so the second attempt finds nothing under either spelling.
    EXPECT_EQ(RegDeleteValueA(hKey, "ALPHA"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(hKey, "alpha"), ERROR_FILE_NOT_FOUND);
    cchName = sizeof szName;
    // The remaining values close up: with alpha gone, Mid moves from index 2 to index 1 and index
    // 2 is past the end. Code that deletes while it enumerates must allow for this shift.
    EXPECT_EQ(RegEnumValueA(hKey, 1, szName, &cchName, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(szName, "Mid");
    cchName = sizeof szName;
    EXPECT_EQ(RegEnumValueA(hKey, 2, szName, &cchName, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(hKey);
}

TEST_F(RegistryValue, QueryInfoCountsAndMeasures)
{
    HKEY hKey = nullptr;
    // A writable array, because the class parameter is a non-const string pointer.
    char szClass[] = "Panel";
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Info", 0, szClass, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(Create("Software\\Info\\Short"));
    RegCloseKey(Create("Software\\Info\\LongerName"));
    ASSERT_EQ(SetDword(hKey, "a", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(hKey, "ValueName", REG_BINARY, std::string(24, 'x')), ERROR_SUCCESS);

    char szGot[16] = {};
    DWORD cchClass = sizeof szGot, cSubKeys = 0, cchMaxSubKey = 0, cchMaxClass = 0, cValues = 0, cchMaxValueName = 0,
          cbMaxValue = 0;
    FILETIME written = {};
    // Name and class lengths are in characters without the terminator: 5 for "Panel", 10 for
    // "LongerName", 9 for "ValueName". The largest value is in bytes, 24 for the binary one
    // against 4 for the DWORD.
    ASSERT_EQ(RegQueryInfoKeyA(hKey, szGot, &cchClass, nullptr, &cSubKeys, &cchMaxSubKey, &cchMaxClass, &cValues,
                               &cchMaxValueName, &cbMaxValue, nullptr, &written),
              ERROR_SUCCESS);
    EXPECT_STREQ(szGot, "Panel");
    EXPECT_EQ(cchClass, 5u);
    EXPECT_EQ(cSubKeys, 2u);
    EXPECT_EQ(cchMaxSubKey, 10u);
    EXPECT_EQ(cValues, 2u);
    EXPECT_EQ(cchMaxValueName, 9u);
    EXPECT_EQ(cbMaxValue, 24u);
    // Written after 2020 (FILETIME of 2020-01-01 is 0x01D5C03669C00000).
    EXPECT_GT((static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime, 0x01D5C03669C00000ull);

    // "Panel" needs 6 bytes with its terminator, so a capacity of 3 must be reported as too small.
    cchClass = 3;
    EXPECT_EQ(RegQueryInfoKeyA(hKey, szGot, &cchClass, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_MORE_DATA);
    RegCloseKey(hKey);
}

TEST_F(RegistryValue, NamesSurviveACodePageSwitch)
{
    // "Größe" written under 1252 is the same name, and the same text, under
    // 1250 (where both letters exist at the same code points).
    HKEY hKey = Create("Software\\Gr\xF6\xDF" "e");
    ASSERT_EQ(SetDword(hKey, "\xC4nderung", 3), ERROR_SUCCESS);
    RegCloseKey(hKey);
    ASSERT_TRUE(platform::SetActiveCodePage(1250));
    // Case-insensitive beyond ASCII: o-umlaut upper case is 0xD6.
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\GR\xD6\xDF" "E"));
    HKEY hAgain = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Gr\xF6\xDF" "e", KEY_READ, &hAgain), ERROR_SUCCESS);
    char szName[32];
    DWORD cchName = sizeof szName;
    EXPECT_EQ(RegEnumValueA(hAgain, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The name comes back as the same bytes because this letter, too, has the same code in 1250
    // and 1252.
    EXPECT_STREQ(szName, "\xC4nderung");
    RegCloseKey(hAgain);
    // Puts back the code page the names were written under, so that later tests do not run under
    // 1250.
    ASSERT_TRUE(platform::SetActiveCodePage(1252));
}

} // namespace
