// A program's request to restart the system restarts the card embedded in
// it (the Sensaura setting waiting for a restart comes into force) and ends
// the program; nothing else happens on the host.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <platform/shutdown.h>

#include <gtest/gtest.h>

using namespace driver_test;

namespace {

TEST(SystemRestart, RebootRestartsTheEmbeddedCard)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const DWORD card = EnumCards(device).at(0);
    ASSERT_EQ(Send(device, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_SENSAURA_STEREO, card, 1)), 0u);
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 0) << "waits for a restart";

    int ended = 0;
    platform::shutdown::SetEndProgram([&ended] { ++ended; });
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid));
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), 0u);
    ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 1) << "in force after the restart";
    privileges.Privileges[0].Attributes = 0;
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
    platform::shutdown::SetEndProgram({});
    CloseHandle(device);
    driver::ResetEmbeddedDriver();
}

} // namespace
