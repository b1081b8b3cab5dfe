/*
 * Exercises the key side of an ANSI registry API: creating, opening, closing, enumerating and
 * deleting keys through the real Reg and SHDeleteKeyA calls. Each test builds its own small tree
 * under a predefined root, usually with the Create helper, then checks both the returned codes and
 * what a fresh lookup with Exists or Open finds. The expected subkey lists and "newly created"
 * answers hold only if a test starts without keys left by another one. Handles tie the steps
 * together: rights are fixed at opening, and a handle can outlive its key.
 */
#include "FreshRegistry.h"

#include <shlwapi.h>

#include <string>
#include <vector>

namespace {

using RegistryKey = FreshRegistry;

// Walks indexes from 0 until a call fails, so the list has the registry's own order. An end other
// than ERROR_NO_MORE_ITEMS is recorded as a test failure, but the names found so far are still
// returned. The caller keeps ownership of hKey, which needs the right to enumerate subkeys.
std::vector<std::string> SubkeyNames(HKEY hKey)
{
    std::vector<std::string> vecNames;
    char szName[256];
    for (DWORD i = 0;; ++i) {
        // The call replaces the capacity with the length of the name, so it must be reset on each
        // turn. Otherwise, after "beta" the capacity would be 4, and "GAMMA" would end the walk
        // with ERROR_MORE_DATA.
        DWORD cchName = sizeof szName;
        const LONG lResult = RegEnumKeyExA(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr);
        if (lResult != ERROR_SUCCESS) {
            EXPECT_EQ(lResult, ERROR_NO_MORE_ITEMS);
            return vecNames;
        }
        EXPECT_EQ(cchName, strlen(szName));
        vecNames.emplace_back(szName);
    }
}

TEST_F(RegistryKey, CreateMakesMissingParentsAndTellsNewFromExisting)
{
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvane\\Vantor\\Settings", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &hKey, &dwDisposition),
              ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Korvane"));

    // Same path in another case and with a trailing backslash: both differences must be ignored,
    // so the existing key is opened rather than a second one made.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\korvane\\VANTOR\\settings\\", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &hKey, &dwDisposition),
              ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(hKey);

    // Names keep the case they were created with.
    HKEY hSoftware = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "software", KEY_READ, &hSoftware), ERROR_SUCCESS);
    // The second create spelled it "korvane"; it must neither rename the key nor add a sibling.
    EXPECT_EQ(SubkeyNames(hSoftware), std::vector<std::string>{"Korvane"});
    RegCloseKey(hSoftware);
}

TEST_F(RegistryKey, MalformedAndMissingPaths)
{
    // Starts as a non-null junk value, so the null check below proves that a failed open clears
    // the output handle.
    HKEY hKey = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(Open(HKEY_CURRENT_USER, "No\\Such\\Key", KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(hKey, nullptr);
    // A leading backslash and an empty middle component are both refused, unlike the single
    // trailing backslash accepted in the test above.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Leading", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Empty\\\\Middle", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              nullptr),
              ERROR_BAD_PATHNAME);
    // A key name may have at most 255 characters, so 256 is the first length that must fail.
    const std::string strLong(256, 'x');
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, strLong.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                              nullptr),
              ERROR_INVALID_PARAMETER);
    // "Empty" comes before the bad component. Its absence shows that the whole path is checked
    // before any parent is created.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Empty"));
}

TEST_F(RegistryKey, RefusedAndStaleHandles)
{
    // Two predefined roots that this registry does not serve, a null handle and a number that no
    // open returned. All four must get the same answer from every call in the loop.
    for (HKEY hRefused : {HKEY_PERFORMANCE_DATA, HKEY_DYN_DATA, static_cast<HKEY>(nullptr),
                          reinterpret_cast<HKEY>(0x7777)}) {
        HKEY hKey = nullptr;
        DWORD dwValue = 0, cbValue = sizeof dwValue;
        EXPECT_EQ(Open(hRefused, "Software", KEY_READ, &hKey), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyExA(hRefused, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueExA(hRefused, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(SetDword(hRefused, "v", 1), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(hRefused), ERROR_INVALID_HANDLE);
    }
    HKEY hKey = Create("Software\\Stale");
    ASSERT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // No key is opened between the close and these two calls, so the old handle value cannot have
    // been given out again and must be refused.
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(hKey, "v", 1), ERROR_INVALID_HANDLE);
    // Closing a predefined root is allowed and changes nothing.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Stale"));
}

TEST_F(RegistryKey, AccessMaskIsHonoured)
{
    RegCloseKey(Create("Software\\Locked"));
    HKEY hRead = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Locked", KEY_READ, &hRead), ERROR_SUCCESS);
    // The value "v" does not exist yet, so the delete below would answer ERROR_FILE_NOT_FOUND if
    // the value were looked up before the rights were checked.
    EXPECT_EQ(SetDword(hRead, "v", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(hRead, "v"), ERROR_ACCESS_DENIED);
    HKEY hChild = nullptr;
    EXPECT_EQ(RegCreateKeyExA(hRead, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hChild, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Locked\\Child"));
    RegCloseKey(hRead);

    HKEY hWrite = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Locked", KEY_WRITE, &hWrite), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(hWrite, "v", 7), ERROR_SUCCESS);
    DWORD dwValue = 0, cbValue = sizeof dwValue;
    // KEY_WRITE includes neither the right to query values nor the right to enumerate subkeys. The
    // value was just written through this handle, so only the missing right can explain the
    // refusal.
    EXPECT_EQ(RegQueryValueExA(hWrite, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_ACCESS_DENIED);
    char szName[32];
    DWORD cchName = sizeof szName;
    // The key has no subkeys; without the rights check this would answer ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(RegEnumKeyExA(hWrite, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(hWrite);

    HKEY hGeneric = nullptr;
    // A generic right has to be mapped to the key's specific read rights, or the query below would
    // be denied. It reads back the 7 written through hWrite.
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Locked", GENERIC_READ, &hGeneric), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(hGeneric, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue),
              ERROR_SUCCESS);
    EXPECT_EQ(dwValue, 7u);
    RegCloseKey(hGeneric);
}

TEST_F(RegistryKey, DeleteKeyRefusesSubkeysButShDeleteKeyTakesTheTree)
{
    RegCloseKey(Create("Software\\Tree\\A\\B"));
    // Kept open while the key is deleted further down, to test what a handle does once its key is
    // gone.
    HKEY hA = Create("Software\\Tree\\A");
    ASSERT_EQ(SetDword(hA, "x", 1), ERROR_SUCCESS);
    // A still holds B, so the plain delete must fail and leave the subtree untouched. B has no
    // subkeys and can go; deleting it twice gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\A"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Tree\\A\\B"));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\A\\B"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\A\\B"), ERROR_FILE_NOT_FOUND);

    // Two levels below A, so the tree delete has to recurse rather than remove direct children
    // only.
    RegCloseKey(Create("Software\\Tree\\A\\C\\D"));
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "software\\tree\\a"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\Tree\\A"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Tree"));
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\A"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, nullptr), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A handle to a deleted key stays a valid handle to nothing.
    EXPECT_EQ(SetDword(hA, "x", 2), ERROR_KEY_DELETED);
    RegCloseKey(hA);
    // A root key is not deleted.
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, ""), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\Tree"));
}

// One tree is reached by two paths: a key written through HKEY_CLASSES_ROOT is read through
// HKEY_LOCAL_MACHINE, and a delete through the machine root shows in the classes root.
TEST_F(RegistryKey, ClassesRootIsTheMachinesSoftwareClasses)
{
    HKEY hClsid = Create("CLSID\\{0001}\\InprocServer32", HKEY_CLASSES_ROOT);
    // The length 11 is the ten characters of the name plus the terminator, so the string is stored
    // terminated. The null name selects the default value, which is read back below under "".
    ASSERT_EQ(SetBytes(hClsid, nullptr, REG_SZ, std::string("QX_RIAA.ax", 11)), ERROR_SUCCESS);
    RegCloseKey(hClsid);
    HKEY hMachine = nullptr;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\{0001}\\InprocServer32", KEY_READ, &hMachine),
              ERROR_SUCCESS);
    char szPath[32] = {};
    DWORD cbPath = sizeof szPath;
    EXPECT_EQ(RegQueryValueExA(hMachine, "", nullptr, nullptr, reinterpret_cast<BYTE*>(szPath), &cbPath),
              ERROR_SUCCESS);
    EXPECT_STREQ(szPath, "QX_RIAA.ax");
    RegCloseKey(hMachine);
    EXPECT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Classes"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, "CLSID"));
}

TEST_F(RegistryKey, SubkeysEnumerateInNameOrderIgnoringCase)
{
    // Created in neither the expected order nor its reverse. Creation order would list beta first,
    // and a plain byte comparison would give Alpha, GAMMA, beta.
    for (const char* pszName : {"Software\\Set\\beta", "Software\\Set\\Alpha", "Software\\Set\\GAMMA"})
        RegCloseKey(Create(pszName));
    HKEY hSet = Create("Software\\Set");
    EXPECT_EQ(SubkeyNames(hSet), (std::vector<std::string>{"Alpha", "beta", "GAMMA"}));
    char szName[8];
    DWORD cchName = 5; // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyExA(hSet, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(hSet);
}

TEST_F(RegistryKey, VolatileKeysCannotHoldLastingOnes)
{
    HKEY hVolatile = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hVolatile, nullptr),
              ERROR_SUCCESS);
    HKEY hChild = nullptr;
    // Options of 0 ask for a lasting key, which would outlive its volatile parent. The same
    // request with REG_OPTION_VOLATILE succeeds.
    EXPECT_EQ(RegCreateKeyExA(hVolatile, "Lasting", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hChild, nullptr),
              ERROR_CHILD_MUST_BE_VOLATILE);
    EXPECT_EQ(RegCreateKeyExA(hVolatile, "Passing", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &hChild, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(hChild);
    RegCloseKey(hVolatile);
}

} // namespace
