// ExitWindowsEx as a program asks for a restart: refused without the
// shutdown privilege, then recorded and handed to the handlers, and the
// program ends; the host is not touched.
#include <platform/shutdown.h>
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Switches the shutdown privilege in the process token on or off and tells whether that really
// happened. AdjustTokenPrivileges also returns TRUE when the token lacks the privilege, and only
// the last error shows it.
bool EnableShutdownPrivilege(bool enable)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    const BOOL adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    // Read before CloseHandle, which may change the last error.
    const DWORD error = GetLastError();
    CloseHandle(token);
    return adjusted && error == ERROR_SUCCESS;
}

TEST(Shutdown, RebootNeedsThePrivilegeThenRunsTheHandlersAndEndsTheProgram)
{
    std::vector<UINT> handled;
    int ended = 0;
    // The handler and the end hook refer to locals of this test, so both are taken out again
    // before it returns.
    const int id = platform::shutdown::AddHandler([&handled](UINT flags) { handled.push_back(flags); });
    // Takes the place of really ending the program, which would stop the test run at the first
    // accepted request.
    platform::shutdown::SetEndProgram([&ended] { ++ended; });
    // The list belongs to the whole process, so the test counts from what is already there.
    const size_t before = platform::shutdown::Requests().size();

    ASSERT_TRUE(EnableShutdownPrivilege(false));
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    // Contradictory flags are reported as such even though the privilege is missing too, so the
    // flags are checked first.
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT | EWX_SHUTDOWN, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(platform::shutdown::Requests().size(), before);

    ASSERT_TRUE(EnableShutdownPrivilege(true)) << "GetLastError is 0 after the adjustment";
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
    EXPECT_EQ(handled, std::vector<UINT>{EWX_REBOOT | EWX_FORCE});
    EXPECT_EQ(ended, 1);
    const auto requests = platform::shutdown::Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().uFlags, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));

    platform::shutdown::RemoveHandler(id);
    EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF, 0)) << "logging off needs no privilege";
    EXPECT_EQ(handled.size(), 1u);
    platform::shutdown::SetEndProgram({});
    EnableShutdownPrivilege(false);
}

} // namespace
