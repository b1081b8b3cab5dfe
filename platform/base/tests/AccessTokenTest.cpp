/*
 * Adjusts privileges on the process's own token and checks both the return value and the last
 * error. The two must be read together, because AdjustTokenPrivileges returns TRUE even when the
 * token lacks the privilege. Each test opens its own handles, and the access rights asked for
 * there decide which later calls are refused.
 */
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// A failed name lookup is recorded but does not stop the caller. Attributes of 0 ask for the
// privilege to be disabled.
TOKEN_PRIVILEGES One(const char* name, DWORD attributes)
{
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    EXPECT_TRUE(LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid)) << name;
    privileges.Privileges[0].Attributes = attributes;
    return privileges;
}

// The steps a program takes before it restarts the system.
TEST(AccessToken, ShutdownPrivilegeCanBeEnabled)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    LUID luid{};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &luid));
    EXPECT_EQ(luid.LowPart, 19u);

    TOKEN_PRIVILEGES enable = One(SE_SHUTDOWN_NAME, SE_PRIVILEGE_ENABLED);
    // Plants a stale error, so the check below proves that a full success resets it.
    SetLastError(12345);
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &enable, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    // Disabling it again reports that it was enabled.
    TOKEN_PRIVILEGES disable = One(SE_SHUTDOWN_NAME, 0);
    TOKEN_PRIVILEGES previous{};
    DWORD length = 0;
    // Asking for the previous state needs TOKEN_QUERY as well as TOKEN_ADJUST_PRIVILEGES on the
    // handle.
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &disable, sizeof previous, &previous, &length));
    EXPECT_EQ(length, sizeof previous);
    ASSERT_EQ(previous.PrivilegeCount, 1u);
    EXPECT_EQ(previous.Privileges[0].Attributes, SE_PRIVILEGE_ENABLED);
    EXPECT_TRUE(CloseHandle(token));
}

TEST(AccessToken, PrivilegesNotHeldAndRefusals)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    TOKEN_PRIVILEGES debug = One(SE_DEBUG_NAME, SE_PRIVILEGE_ENABLED);
    // The call succeeds although nothing was granted; only the last error tells.
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &debug, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));

    LUID luid{};
    EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeNoSuchPrivilege", &luid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));

    HANDLE queryOnly = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &queryOnly));
    TOKEN_PRIVILEGES shutdown = One(SE_SHUTDOWN_NAME, SE_PRIVILEGE_ENABLED);
    // The privilege is one the process holds, so the refusal comes from the handle's rights alone.
    EXPECT_FALSE(AdjustTokenPrivileges(queryOnly, FALSE, &shutdown, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    EXPECT_TRUE(CloseHandle(queryOnly));
    EXPECT_TRUE(CloseHandle(token));
    EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, &shutdown, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

} // namespace
