// Fixture: each test gets a registry database of its own.
#pragma once

#include <platform/registry.h>
#include <vantor_test/ScratchEnvironment.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class FreshRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strPath = vantor_test::MakeScratchSubfolder("registry") + "/registry.db";
        setenv("VANTOR_REGISTRY", m_strPath.c_str(), 1);
        // Closing after the variable is set drops a connection that is still open, so the test's
        // first registry call opens the database at the new path.
        platform::registry::CloseDatabase();
    }
    void TearDown() override { platform::registry::CloseDatabase(); }

    // Creates (or opens) a key below HKEY_CURRENT_USER with full access.
    static HKEY Create(const char* pszPath, HKEY hRoot = HKEY_CURRENT_USER)
    {
        HKEY hKey = nullptr;
        // EXPECT is used because ASSERT cannot return from a function that yields a value. After a
        // failure the test goes on with a null handle.
        EXPECT_EQ(RegCreateKeyExA(hRoot, pszPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS)
            << pszPath;
        return hKey;
    }
    static LONG Open(HKEY hRoot, const char* pszPath, REGSAM sam, HKEY* phKey)
    {
        return RegOpenKeyExA(hRoot, pszPath, 0, sam, phKey);
    }
    static bool Exists(HKEY hRoot, const char* pszPath)
    {
        HKEY hKey = nullptr;
        // Any error counts as absence, not just ERROR_FILE_NOT_FOUND, so a broken database also
        // gives false.
        if (Open(hRoot, pszPath, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    }
    static LONG SetDword(HKEY hKey, const char* pszName, DWORD dwValue)
    {
        return RegSetValueExA(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    }
    static LONG SetBytes(HKEY hKey, const char* pszName, DWORD dwType, const std::string& strData)
    {
        // The size is that of the string without a terminator, so strings are stored unterminated
        // unless strData itself ends in a zero byte. Embedded zeros are kept.
        return RegSetValueExA(hKey, pszName, 0, dwType, reinterpret_cast<const BYTE*>(strData.data()),
                              static_cast<DWORD>(strData.size()));
    }

    // Kept for tests that read, damage or prepare the database file directly.
    std::string m_strPath;
};
