// A program's request to restart the system restarts the card embedded in
// it (the Sensaura setting waiting for a restart comes into force) and ends
// the program; nothing else happens on the host.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <platform/shutdown.h>

#include <gtest/gtest.h>

using namespace driver_test;

namespace {

// Restarts the system from this program, with the shutdown privilege held,
// and counts how often the program was ended.
int RestartTheSystem()
{
    int ended = 0;
    platform::shutdown::SetEndProgram([&ended] { ++ended; });
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    EXPECT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid));
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
    privileges.Privileges[0].Attributes = 0;
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
    platform::shutdown::SetEndProgram({});
    return ended;
}

// Sensaura for stereo waits for a restart; the program's restart brings it in.
void ExpectSensauraAfterTheRestart(HANDLE device)
{
    const DWORD card = EnumCards(device).at(0);
    ASSERT_EQ(Send(device, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_SENSAURA_STEREO, card, 1)), 0u);
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 0) << "waits for a restart";
    EXPECT_EQ(RestartTheSystem(), 1);
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 1) << "in force after the restart";
}

TEST(SystemRestart, RebootRestartsTheEmbeddedCard)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ExpectSensauraAfterTheRestart(device);
    CloseHandle(device);
    driver::ResetEmbeddedDriver();
}

// A card in the daemon lives through the program's restart of the system as
// a kernel driver would: told once by the device layer, it restarts, and a
// program that opens it afterwards finds the setting in force.
TEST(SystemRestart, RebootRestartsTheDaemonsCard)
{
    std::unique_ptr<CDaemonProcess> daemon = StartCardOn(true, {});
    ASSERT_TRUE(daemon && daemon->IsReady());
    HANDLE device = OpenNtDevice();
    HANDLE second = OpenNtDevice();   // two handles, one restart
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    ExpectSensauraAfterTheRestart(device);
    CloseHandle(second);
    CloseHandle(device);
}

} // namespace
