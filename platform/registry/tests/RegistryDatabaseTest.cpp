/*
 * Checks how the registry treats its database file as a whole: refusing unusable files, keeping
 * data across connections, batching, dropping volatile keys and upgrading an older schema. The
 * tests use the public registry calls and, in between, change the file directly or through a
 * separate SQLite connection. CloseDatabase marks the boundary: it ends the library's connection,
 * and the next registry call opens the file again. Tests that prepare a file do so before the
 * first registry call, since SetUp leaves the database closed.
 */
#include "FreshRegistry.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using RegistryDatabase = FreshRegistry;

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strBytes;
}

// Every kind of call fails with the error, the file stays as it was, and the
// problem is told once on standard error.
void ExpectRefused(const std::string& strPath, LONG lExpected)
{
    const std::string strBefore = ReadFile(strPath);
    testing::internal::CaptureStderr();
    // Each round makes three calls, one that reads and two that write, so nine failures in all
    // must produce a single message.
    for (int i = 0; i < 3; ++i) {
        HKEY hKey = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &hKey), lExpected);
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                                  nullptr),
                  lExpected);
        const DWORD dwValue = 1;
        EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4),
                  lExpected);
    }
    const std::string strMessages = testing::internal::GetCapturedStderr();
    EXPECT_NE(strMessages.find("registry: the database " + strPath), std::string::npos) << strMessages;
    // The first newline is also the last character, which proves that exactly one line was
    // written.
    EXPECT_EQ(strMessages.find('\n'), strMessages.size() - 1) << "reported more than once: " << strMessages;
    // Comparing every byte shows that the refused calls neither repaired nor replaced the file.
    EXPECT_EQ(ReadFile(strPath), strBefore);
}

TEST_F(RegistryDatabase, GarbageFileIsReportedAndKept)
{
    // The file has content but no SQLite header, so it cannot pass for a new, empty database.
    WriteFile(m_strPath, std::string(8192, 'g'));
    ExpectRefused(m_strPath, ERROR_REGISTRY_CORRUPT);
}

TEST_F(RegistryDatabase, AnotherProgramsDatabaseIsNotTakenOver)
{
    sqlite3* pDatabase = nullptr;
    ASSERT_EQ(sqlite3_open(m_strPath.c_str(), &pDatabase), SQLITE_OK);
    // This is a sound SQLite file with a foreign table, so the refusal has to come from what the
    // database contains and not from damage.
    ASSERT_EQ(sqlite3_exec(pDatabase, "CREATE TABLE accounts(id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(pDatabase);
    ExpectRefused(m_strPath, ERROR_REGISTRY_CORRUPT);
}

TEST_F(RegistryDatabase, DamagedPagesAreFoundWhenOpening)
{
    // Two hundred keys with 100 bytes each make the file grow well past the pages that are
    // overwritten below.
    for (int i = 0; i < 200; ++i) {
        HKEY hKey = Create(("Software\\Filler\\Key" + std::to_string(i)).c_str());
        ASSERT_EQ(SetBytes(hKey, "Data", REG_BINARY, std::string(100, 'd')), ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    // Closed before the file is read, so that the bytes are those of a database no longer in use
    // and the next call has to open the damaged copy.
    platform::registry::CloseDatabase();
    std::string strBytes = ReadFile(m_strPath);
    // The damage covers offsets 8192 to 24575, so a file of more than 32768 bytes contains the
    // whole range. The first two 4096-byte blocks stay intact, and with them the file header, so
    // the file still looks like a registry database at first sight.
    ASSERT_GT(strBytes.size(), 8 * 4096u);
    // Scribble over the middle pages, b-tree headers included.
    for (size_t i = 2 * 4096; i < 6 * 4096; ++i)
        strBytes[i] = static_cast<char>(0xFF - (i % 7));
    WriteFile(m_strPath, strBytes);
    ExpectRefused(m_strPath, ERROR_REGISTRY_CORRUPT);
}

TEST_F(RegistryDatabase, UnreachableFileIsAnIoFailure)
{
    // A regular file where the database's folder should be.
    const std::string strBlocker = m_strPath + ".blocker";
    WriteFile(strBlocker, "x");
    const std::string strPath = strBlocker + "/registry.db";
    setenv("VANTOR_REGISTRY", strPath.c_str(), 1);
    // SetUp has already closed the database, but the path has changed since, so closing again
    // makes sure that the new one is used.
    platform::registry::CloseDatabase();
    HKEY hKey = nullptr;
    testing::internal::CaptureStderr();
    // A path that cannot be opened is told apart from bad content, which gives
    // ERROR_REGISTRY_CORRUPT in the tests above.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &hKey), ERROR_REGISTRY_IO_FAILED);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(strPath), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(strPath));
}

TEST_F(RegistryDatabase, ValuesOutliveTheConnection)
{
    HKEY hKey = Create("Software\\Korvane\\Vantor\\ControlPanel");
    ASSERT_EQ(SetDword(hKey, "NumConfigs", 3), ERROR_SUCCESS);
    platform::registry::CloseDatabase();
    // Handles do not survive closing the database.
    EXPECT_EQ(SetDword(hKey, "NumConfigs", 4), ERROR_INVALID_HANDLE);
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor\\ControlPanel", KEY_READ, &hKey), ERROR_SUCCESS);
    DWORD dwValue = 0, cbValue = sizeof dwValue;
    EXPECT_EQ(RegQueryValueExA(hKey, "NumConfigs", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_SUCCESS);
    // Still 3: the write of 4 through the stale handle left no trace.
    EXPECT_EQ(dwValue, 3u);
    RegCloseKey(hKey);
}

TEST_F(RegistryDatabase, BatchIsWrittenWholeOrNotAtAll)
{
    // Builds a batch that writes two values below one key; the type of the second value also
    // chooses how the batch ends.
    auto writeBoth = [](DWORD dwSecondType) {
        return [dwSecondType] {
            HKEY hKey = Create("Software\\Batch");
            LONG lResult = SetDword(hKey, "First", 1);
            if (lResult == ERROR_SUCCESS)
                lResult = SetBytes(hKey, "Second", dwSecondType, "xy");
            RegCloseKey(hKey);
            // A failing call inside the batch undoes only itself...
            EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);
            // With REG_NONE both writes succeed and the batch still reports ERROR_INVALID_DATA, so
            // the rollback is caused by the returned code alone. With REG_BINARY the result of the
            // writes is returned unchanged.
            return lResult == ERROR_SUCCESS && dwSecondType == REG_NONE ? ERROR_INVALID_DATA : lResult;
        };
    };
    // ...but a failing batch undoes everything in it.
    EXPECT_EQ(platform::registry::Transact(writeBoth(REG_NONE)), ERROR_INVALID_DATA);
    // The key was created inside the batch, so it must be gone along with its values.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Batch"));
    EXPECT_EQ(platform::registry::Transact(writeBoth(REG_BINARY)), ERROR_SUCCESS);
    HKEY hKey = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Batch", KEY_READ, &hKey), ERROR_SUCCESS);
    DWORD cValues = 0;
    EXPECT_EQ(RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cValues, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Both values are there although the RegDeleteKeyA call between the writes and the end of the
    // batch failed: Software has the subkey Batch and cannot be deleted that way.
    EXPECT_EQ(cValues, 2u);
    RegCloseKey(hKey);
}

TEST_F(RegistryDatabase, VolatileKeysEndWithTheBoot)
{
    // A non-volatile key next to the volatile one shows later that only the volatile one is
    // dropped.
    RegCloseKey(Create("Software\\Lasting"));
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Session", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    platform::registry::CloseDatabase();
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Session")); // same boot: still there
    // The library's connection is closed before a second one edits the file, so that the next call
    // opens it anew and compares the boot again.
    platform::registry::CloseDatabase();

    // The machine restarts: the database remembers another boot.
    sqlite3* pDatabase = nullptr;
    ASSERT_EQ(sqlite3_open(m_strPath.c_str(), &pDatabase), SQLITE_OK);
    // Changing the stored boot stands in for a restart: on the next opening it no longer matches
    // the running system.
    ASSERT_EQ(sqlite3_exec(pDatabase, "UPDATE reg_meta SET value = 'earlier boot' WHERE name = 'boot'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(pDatabase);
    // This call reopens the database, and the volatile keys of the other boot are gone by the time
    // it looks for the key.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Session"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Lasting"));
}

TEST_F(RegistryDatabase, FirstSchemaIsUpgradedInPlace)
{
    // A registry as the first version of the schema wrote it.
    sqlite3* pDatabase = nullptr;
    ASSERT_EQ(sqlite3_open(m_strPath.c_str(), &pDatabase), SQLITE_OK);
    // The rows form HKEY_CURRENT_USER (2), Software (5) and Korvane (6), linked through parent,
    // with the upper-case form of each name in fold. The value has type 4, REG_DWORD, and its
    // bytes 03 00 00 00 are 3 in little-endian order. The user_version of 1 marks the schema as
    // the first one.
    ASSERT_EQ(sqlite3_exec(pDatabase, R"sql(
        CREATE TABLE reg_key(id INTEGER PRIMARY KEY AUTOINCREMENT,
            parent INTEGER REFERENCES reg_key(id) ON DELETE CASCADE, name TEXT NOT NULL, fold TEXT NOT NULL,
            class TEXT NOT NULL DEFAULT '', volatile INTEGER NOT NULL DEFAULT 0, written INTEGER NOT NULL,
            UNIQUE(parent, fold));
        CREATE TABLE reg_value(key INTEGER NOT NULL REFERENCES reg_key(id) ON DELETE CASCADE, fold TEXT NOT NULL,
            name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, seq INTEGER NOT NULL,
            PRIMARY KEY(key, fold)) WITHOUT ROWID;
        CREATE INDEX reg_value_order ON reg_value(key, seq);
        CREATE TABLE reg_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
        INSERT INTO reg_key(id, parent, name, fold, written) VALUES (1, NULL, 'HKEY_LOCAL_MACHINE',
            'HKEY_LOCAL_MACHINE', 0), (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER', 0),
            (3, NULL, 'HKEY_USERS', 'HKEY_USERS', 0), (4, NULL, 'HKEY_CURRENT_CONFIG', 'HKEY_CURRENT_CONFIG', 0),
            (5, 2, 'Software', 'SOFTWARE', 0), (6, 5, 'Korvane', 'KORVANE', 0);
        INSERT INTO reg_value VALUES (6, 'NUMCONFIGS', 'NumConfigs', 4, x'03000000', 1);
        PRAGMA application_id = 1448232263; PRAGMA user_version = 1;)sql",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(pDatabase);

    HKEY hKey = nullptr;
    // The first registry call opens the prepared file. The path differs in case from the stored
    // names, so the lookup must still work through the folded names after the upgrade.
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "software\\KORVANE", KEY_READ, &hKey), ERROR_SUCCESS);
    DWORD dwValue = 0, cbValue = sizeof dwValue;
    EXPECT_EQ(RegQueryValueExA(hKey, "NumConfigs", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_SUCCESS);
    EXPECT_EQ(dwValue, 3u);
    RegCloseKey(hKey);
    // Reading old rows is not enough: a new key below an old one shows that the upgraded tables
    // also accept writes.
    RegCloseKey(Create("Software\\Korvane\\Vantor"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor"));
}

} // namespace
