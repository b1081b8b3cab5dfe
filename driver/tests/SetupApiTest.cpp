// SetupAPI over the card's wave device: the media class list, the card's
// hardware identifier, and its driver key as an ordinary registry key
// holding DirectSound's defaults from the installation.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <setupapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace driver_test;

namespace {

// Walks the SetupAPI path from a device information set to its single element, then to that
// element's properties and its registry key. Every test gets a freshly configured embedded driver
// and an open device handle, and TearDown gives both up. The first test changes a value under the
// driver key, configures the driver again and repeats the whole walk to find the value unchanged.
// The second test covers the class filter, with a class that has no elements and with no class at
// all.
class SetupApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
        m_hDevice = OpenNtDevice();
        ASSERT_NE(m_hDevice, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        // The handle is closed while the driver behind it is still configured; the reset comes
        // last.
        CloseHandle(m_hDevice);
        driver::ResetEmbeddedDriver();
    }

    HANDLE m_hDevice = INVALID_HANDLE_VALUE;
};

TEST_F(SetupApiTest, CardIsFoundByHardwareIdAndItsDriverKeyHoldsTheDefaults)
{
    HDEVINFO devices = SetupDiGetClassDevsA(&GUID_DEVCLASS_MEDIA, nullptr, nullptr, DIGCF_PRESENT);
    ASSERT_NE(devices, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInfo(devices, 0, &data));
    // Failure at index 1 proves there is exactly one device. The element is then fetched again, so
    // later calls do not depend on what the failed call left in data.
    EXPECT_FALSE(SetupDiEnumDeviceInfo(devices, 1, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    ASSERT_TRUE(SetupDiEnumDeviceInfo(devices, 0, &data));

    BYTE ids[256];
    DWORD type = 0, needed = 0;
    // Eight bytes cannot hold the identifier: the prefix checked below is at least 33 characters
    // long.
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(devices, &data, SPDRP_HARDWAREID, &type, ids, 8, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyA(devices, &data, SPDRP_HARDWAREID, &type, ids, sizeof ids, &needed));
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(ids[needed - 1], 0) << "the list ends with an empty string";
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "PCI\\VEN_1412&DEV_1712&SUBSYS_%04X", VANTOR_SUBSYSTEM_ID);
    // Building a std::string from ids stops at the first zero byte, so only the first identifier
    // of the list is searched.
    EXPECT_NE(std::string(reinterpret_cast<char*>(ids)).find(prefix), std::string::npos) << ids;

    HKEY driverKey = SetupDiCreateDevRegKeyA(devices, &data, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr);
    ASSERT_NE(driverKey, static_cast<HKEY>(INVALID_HANDLE_VALUE));
    HKEY defaults = nullptr;
    // RegCreateKeyExA also succeeds by creating a missing key. The query for Acceleration is what
    // proves the defaults were there, because a new key would hold no values.
    ASSERT_EQ(RegCreateKeyExA(driverKey, "DirectSound\\Mixer Defaults", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &defaults, nullptr),
              ERROR_SUCCESS);
    DWORD acceleration = 99, size = sizeof acceleration;
    ASSERT_EQ(RegQueryValueExA(defaults, "Acceleration", nullptr, &type, reinterpret_cast<BYTE*>(&acceleration), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    const DWORD off = 15;
    ASSERT_EQ(RegSetValueExA(defaults, "Acceleration", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off),
              ERROR_SUCCESS);
    RegCloseKey(defaults);
    RegCloseKey(driverKey);
    EXPECT_EQ(SetupDiCreateDevRegKeyA(devices, &data, DICS_FLAG_CONFIGSPECIFIC, 0, DIREG_DRV, nullptr, nullptr),
              static_cast<HKEY>(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    // A cbSize other than the structure's real size must be refused. It is set back before data is
    // used again below.
    data.cbSize = 4;
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(devices, &data, SPDRP_HARDWAREID, &type, ids, sizeof ids, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(devices));
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(devices));

    // A restart of the driver keeps what programs wrote there.
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
    CloseHandle(m_hDevice);
    // The new handle goes into the member so that TearDown closes this one and not the handle
    // closed just above.
    m_hDevice = OpenNtDevice();
    devices = SetupDiGetClassDevsA(&GUID_DEVCLASS_MEDIA, nullptr, nullptr, DIGCF_PRESENT);
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInfo(devices, 0, &data));
    driverKey = SetupDiCreateDevRegKeyA(devices, &data, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr);
    // RegOpenKeyExA never creates a key, so success here already shows that the subkey outlived
    // the restart.
    ASSERT_EQ(RegOpenKeyExA(driverKey, "DirectSound\\Mixer Defaults", 0, KEY_READ, &defaults), ERROR_SUCCESS);
    // The size is both input and output, so it is set to the full buffer size again before the
    // second query.
    size = sizeof acceleration;
    ASSERT_EQ(RegQueryValueExA(defaults, "Acceleration", nullptr, &type, reinterpret_cast<BYTE*>(&acceleration), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(acceleration, 15u);
    RegCloseKey(defaults);
    RegCloseKey(driverKey);
    SetupDiDestroyDeviceInfoList(devices);
}

TEST_F(SetupApiTest, OtherClassesHaveNoDevicesAndNullClassIsRefused)
{
    const GUID other = {0x4D36E968, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
    HDEVINFO devices = SetupDiGetClassDevsA(&other, nullptr, nullptr, DIGCF_PRESENT);
    // A class without devices still gives a valid, empty set; only the enumeration at index 0
    // fails.
    ASSERT_NE(devices, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInfo(devices, 0, &data));
    SetupDiDestroyDeviceInfoList(devices);
    EXPECT_EQ(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
}

} // namespace
