// The library's copy of the registry key class: its provisional key and the
// operations the colour-set dialog relies on.
#include <RegistryKey.h>

#include <afxwin.h>
#include <platform/registry.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Gives each test a registry.db path in a scratch folder through VANTOR_REGISTRY, and closes the
// database on both sides of the test body.
class SheenkitRegistryKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string strPath = vantor_test::MakeScratchSubfolder("sheenkit-registry") + "/registry.db";
        setenv("VANTOR_REGISTRY", strPath.c_str(), 1);
        // Closed once the variable is set, so a database still open from before is not carried
        // into this test.
        platform::registry::CloseDatabase();
    }
    void TearDown() override { platform::registry::CloseDatabase(); }

    static bool KeyExists(const char* pszPath)
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, pszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    }
};

TEST_F(SheenkitRegistryKey, ProvisionalKeyIsTheUsersAndNamesKorvaneWhenTheAppHasNoKey)
{
    CWinApp app("Demo");
    {
        // The inner scope ends this key before SetRegistryKey runs; the second key is constructed
        // afterwards and so starts from the changed application state.
        CRegistryKey key; // app without a registry key
        ASSERT_TRUE(key.SetBinary("Probe", "x", 1));
        EXPECT_TRUE(KeyExists("Software\\Korvane"));
    }
    app.SetRegistryKey("Acme");
    CRegistryKey key;
    ASSERT_TRUE(key.SetBinary("Probe", "x", 1));
    EXPECT_TRUE(KeyExists("Software\\Acme\\Demo"));
}

TEST_F(SheenkitRegistryKey, ColourSetsAreSavedListedAndDeleted)
{
    CRegistryKey key;
    ASSERT_TRUE(key.SetKey(HKEY_CURRENT_USER, "Software\\Korvane\\Sheen Colors"));
    EXPECT_EQ(key.GetValueCount("User sets"), -1); // no sets yet: nothing listed
    // The last element differs from the rest, so finding 9 in adwGot[5] shows that the read
    // reached the end of the block.
    const DWORD adwSet[6] = {0x594437, 0x6BB6FA, 0xB47800, 0x0000FF, 0x00FF00, 9};
    ASSERT_TRUE(key.SetBinary("Evening", adwSet, sizeof adwSet, "User sets"));
    ASSERT_TRUE(key.SetBinary("Morning", adwSet, sizeof adwSet, "User sets"));
    ASSERT_EQ(key.GetValueCount("User sets"), 2);
    char szName[260];
    ASSERT_TRUE(key.EnumValue(0, szName, sizeof szName, "User sets"));
    EXPECT_STREQ(szName, "Evening");
    // Two values occupy indexes 0 and 1, so index 2 is the first one past the end, where a listing
    // loop has to stop.
    EXPECT_FALSE(key.EnumValue(2, szName, sizeof szName, "User sets"));
    DWORD adwGot[6] = {};
    EXPECT_TRUE(key.QueryValue("Morning", adwGot, sizeof adwGot, "User sets"));
    EXPECT_EQ(adwGot[5], 9u);
    EXPECT_TRUE(key.DeleteValue("Evening", "User sets"));
    EXPECT_EQ(key.GetValueCount("User sets"), 1);
}

} // namespace
