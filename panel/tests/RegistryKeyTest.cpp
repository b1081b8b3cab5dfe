/*
 * Tests a wrapper around one registry key: which roots it accepts, and how it writes, reads,
 * counts and deletes values and subkeys. SetUp points VANTOR_REGISTRY at a database file in a
 * scratch folder and closes the open database, so that a test does not meet the keys of another.
 * The key is selected there but not created, and several tests rely on its absence until their
 * first write. The last test works without the fixture, to see which key is used when none has
 * been set.
 */
#include <RegistryKey.h>

#include <afxwin.h>
#include <platform/registry.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each test on a registry database of its own.
class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string strPath = vantor_test::MakeScratchSubfolder("panel-registry") + "/registry.db";
        setenv("VANTOR_REGISTRY", strPath.c_str(), 1);
        platform::registry::CloseDatabase();
        // Succeeds although the key does not exist yet: SetKey only takes note of root and path.
        ASSERT_TRUE(m_key.SetKey(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor"));
    }
    void TearDown() override { platform::registry::CloseDatabase(); }

    // Asks the registry API directly, so the class is not checked by its own methods.
    static bool KeyExists(HKEY hRoot, const char* pszPath)
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(hRoot, pszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    }

    CRegistryKey m_key;
};

TEST_F(RegistryKeyTest, SetKeyRefusesRootsThatAreNotKeysAndKeepsThePreviousOne)
{
    for (HKEY hRefused : {HKEY_PERFORMANCE_DATA, HKEY_DYN_DATA, static_cast<HKEY>(nullptr)})
        EXPECT_FALSE(m_key.SetKey(hRefused, "Software\\Elsewhere"));
    // The probe shows where the object points after the refusals: it has to land under the path
    // from SetUp, not under "Software\Elsewhere".
    ASSERT_TRUE(m_key.SetDWORD("Probe", 1));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Elsewhere"));
    for (HKEY hAccepted :
         {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
        EXPECT_TRUE(m_key.SetKey(hAccepted, "Software\\Korvane"));
}

TEST_F(RegistryKeyTest, WritingCreatesTheKeyWithItsParentsAndReadsBack)
{
    ASSERT_TRUE(m_key.SetDWORD("Language", 1031, "Settings"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor\\Settings"));
    // Starts with a value other than the stored 1031, so a read that wrote nothing would be
    // noticed.
    DWORD dwLanguage = 1033;
    EXPECT_TRUE(m_key.QueryDWORD("Language", &dwLanguage, "Settings"));
    EXPECT_EQ(dwLanguage, 1031u);

    ASSERT_TRUE(m_key.SetString("Skin", "Midnight Blue", "ControlPanel"));
    char szText[32] = {};
    EXPECT_TRUE(m_key.QueryValue("Skin", szText, sizeof szText, "ControlPanel"));
    EXPECT_STREQ(szText, "Midnight Blue");
    // The text needs 14 bytes with its terminating zero.
    EXPECT_FALSE(m_key.QueryValue("Skin", szText, 4, "ControlPanel")); // too small
    EXPECT_FALSE(m_key.SetString("Skin", nullptr, "ControlPanel"));

    // The other 18 bytes are zero, so the comparison also shows that a zero byte does not end a
    // binary value.
    const BYTE abSet[24] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(m_key.SetBinary("Colors", abSet, sizeof abSet));
    BYTE abGot[24] = {};
    EXPECT_TRUE(m_key.QueryValue("Colors", abGot, sizeof abGot));
    EXPECT_EQ(std::memcmp(abSet, abGot, sizeof abSet), 0);
}

TEST_F(RegistryKeyTest, FailedReadsLeaveTheCallersDefault)
{
    // Stands for the default a caller sets before reading. The first read has to come before any
    // write, while the key itself is still missing.
    DWORD dwValue = 0xDEFA;
    EXPECT_FALSE(m_key.QueryDWORD("Missing", &dwValue));       // key missing
    ASSERT_TRUE(m_key.SetDWORD("Other", 1));
    EXPECT_FALSE(m_key.QueryDWORD("Missing", &dwValue));       // value missing
    ASSERT_TRUE(m_key.SetBinary("Wide", "12345678", 8));
    EXPECT_FALSE(m_key.QueryDWORD("Wide", &dwValue));          // longer than 4 bytes
    EXPECT_EQ(dwValue, 0xDEFAu);
    // A shorter value replaces only its own bytes; the type is not examined.
    ASSERT_TRUE(m_key.SetBinary("Short", "\x11\x22", 2));
    EXPECT_TRUE(m_key.QueryDWORD("Short", &dwValue));
    // The bytes 0x11 0x22 become 0x2211 in little-endian order, and the upper two bytes keep the
    // zeros of 0x0000DEFA.
    EXPECT_EQ(dwValue, 0x2211u);
    char szName[8] = "keep";
    EXPECT_FALSE(m_key.EnumValue(0, szName, sizeof szName, "NoSuchSub"));
}

TEST_F(RegistryKeyTest, DeleteKeyTakesSubkeysAlong)
{
    ASSERT_TRUE(m_key.SetDWORD("Size", 3244, "ControlPanel\\Config 1\\Deep"));
    ASSERT_TRUE(m_key.SetDWORD("Size", 3244, "ControlPanel\\Config 1"));
    // A null name must not be taken for ControlPanel itself, which still has to exist after the
    // real deletion.
    EXPECT_FALSE(m_key.DeleteKey(nullptr, "ControlPanel"));
    EXPECT_TRUE(m_key.DeleteKey("Config 1", "ControlPanel"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor\\ControlPanel\\Config 1"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor\\ControlPanel"));
    // With the key gone, deleting it again or deleting a value in it reports failure.
    EXPECT_FALSE(m_key.DeleteKey("Config 1", "ControlPanel"));
    EXPECT_FALSE(m_key.DeleteValue("Size", "ControlPanel\\Config 1"));
}

TEST_F(RegistryKeyTest, CreateKeyNeedsAnExistingBase)
{
    EXPECT_FALSE(m_key.CreateKey("Child", nullptr, 0, KEY_ALL_ACCESS)); // base missing: not created
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor"));
    // SetDWORD creates the base key as a side effect, after which the CreateKey call that failed
    // above succeeds.
    ASSERT_TRUE(m_key.SetDWORD("Probe", 1));
    EXPECT_FALSE(m_key.CreateKey(nullptr, nullptr, 0, KEY_ALL_ACCESS));
    EXPECT_TRUE(m_key.CreateKey("Child", nullptr, 0, KEY_ALL_ACCESS));
    EXPECT_EQ(m_key.GetInfo(1), 1);
}

TEST_F(RegistryKeyTest, CountsAndEnumeration)
{
    // -1 marks a key that does not exist, as distinct from 0 for nothing to count.
    EXPECT_EQ(m_key.GetValueCount(), -1);
    EXPECT_EQ(m_key.GetInfo(1), -1);
    for (const char* pszName : {"First", "Second", "Third"})
        ASSERT_TRUE(m_key.SetDWORD(pszName, 0));
    ASSERT_TRUE(m_key.SetDWORD("x", 0, "Sub"));
    EXPECT_EQ(m_key.GetValueCount(), 3);
    // Sub is the one subkey counted here; its value "x" is not among the three values above.
    EXPECT_EQ(m_key.GetInfo(1), 1);
    EXPECT_EQ(m_key.GetInfo(7), 0);
    char szName[260];
    // Indexes run from 0 to the count minus 1. The names were written in alphabetical order, so
    // index 1 is "Second" whether values are listed by name or by age.
    EXPECT_TRUE(m_key.EnumValue(1, szName, sizeof szName));
    EXPECT_STREQ(szName, "Second");
    EXPECT_FALSE(m_key.EnumValue(3, szName, sizeof szName)); // index == count
    EXPECT_FALSE(m_key.EnumValue(-1, szName, sizeof szName));
    EXPECT_FALSE(m_key.EnumValue(0, szName, 3)); // "First" does not fit
    EXPECT_TRUE(m_key.DeleteValue("Second"));
    EXPECT_EQ(m_key.GetValueCount(), 2);
}

TEST(RegistryKeyProvisional, PanelCopyUsesTheMachineKeyOfTheApplication)
{
    const std::string strPath = vantor_test::MakeScratchSubfolder("panel-provisional") + "/registry.db";
    setenv("VANTOR_REGISTRY", strPath.c_str(), 1);
    platform::registry::CloseDatabase();
    // The application's name and registry key are set before the wrapper is used, because no
    // SetKey call follows. The write must then land under HKEY_LOCAL_MACHINE, in a path built from
    // those two texts.
    CWinApp app("Vantor");
    app.SetRegistryKey("Korvane");
    CRegistryKey key;
    ASSERT_TRUE(key.SetDWORD("Probe", 1));
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    platform::registry::CloseDatabase();
}

} // namespace
