// The card keeps its state in the registry's machine part, so its next
// start (embedded or daemon) finds it; its settings come from there too.
#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <cstring>

using namespace driver_test;

namespace {

// Lies below the key that the fixture deletes, so settings never outlast a test.
const char* const SETTINGS_KEY = "Software\\Korvane\\Vantor Driver\\Settings";

void WriteSetting(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // Opens the key if it exists already, so one test can write several settings in turn.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

void WriteText(const char* name, const char* text)
{
    // A REG_SZ size counts the closing zero: "96000" is stored as 6 bytes.
    WriteSetting(name, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

class PersistenceTest : public ::testing::Test {
protected:
    // The result is ignored because the key is normally missing at this point.
    void SetUp() override { SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver"); }
    void TearDown() override
    {
        // The card goes before the key, so that anything written while it shuts down is deleted as
        // well.
        driver::ResetEmbeddedDriver();
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver");
    }
};

TEST_F(PersistenceTest, EmbeddedCardFindsItsStateAtTheNextStart)
{
    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), true);
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // With an empty list, at() throws and fails the test instead of reading past the end.
    DWORD card = EnumCards(device).at(0);
    // 0x50002 is channel 5, right side, read back below as aChannel[5].lVolumeRight.
    ASSERT_EQ(Send(device, IOCTL_SNDHW_SET_VOLUME, MixerRequest(card, 0x50002, 77)), 0u);
    ASSERT_EQ(Send(device, IOCTL_SNDHW_CUSTOM, CustomRequest(CUST_VANTOR_SENSAURA_STEREO, card, 1)), 0u);
    CloseHandle(device); // the last handle: the card saves its state

    driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), true); // a new start
    device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // The handle is asked for again instead of assuming that the new card has the old one.
    card = EnumCards(device).at(0);
    EXPECT_EQ(ReadHwInfo(device, card).aChannel[5].lVolumeRight, 77);
    EXPECT_EQ(ReadInstance(device, card).Vantor.bSensauraStereo, 1) << "in force after the restart";
    CloseHandle(device);
}

TEST_F(PersistenceTest, DaemonSavesOnSigtermAndFindsItAgain)
{
    CDaemonProcess daemon({"--persist"});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    HANDLE device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_EQ(Send(device, IOCTL_SNDHW_SET_MUTE, MixerRequest(EnumCards(device).at(0), 0x30001, 1)), 0u);
    CloseHandle(device);
    // Zero means that the daemon ended by itself on SIGTERM; a forced kill would give -1.
    EXPECT_EQ(daemon.Stop(), 0);
    // Must be checked before the next Start, which moves the log offset past this run.
    EXPECT_NE(daemon.Log().find("card state saved"), std::string::npos) << daemon.Log();

    // The same object keeps its options, so --persist holds for the second run too.
    daemon.Start();
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    device = OpenNtDevice();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadHwInfo(device, EnumCards(device).at(0)).aChannel[3].lMuteLeft, 1);
    CloseHandle(device);
}

TEST_F(PersistenceTest, SettingsComeFromTheMachinePart)
{
    WriteText("Cards", "vantor,pavo");
    const DWORD held = 1;
    // This setting is stored as a number, while ExternalRate below is digits in a text value; both
    // kinds must load.
    WriteSetting("WaveDriversHeld", REG_DWORD, &held, sizeof held);
    WriteText("ExternalRate", "96000");
    std::string error;
    const auto config = driver::CDriverConfig::LoadFromRegistry(&error);
    ASSERT_TRUE(config) << error;
    ASSERT_EQ(config->m_aCards.size(), 2u);
    EXPECT_EQ(config->m_aCards[1].eModel, driver::ECardModel::Pavo);
    // The single rate must also reach the second card.
    EXPECT_EQ(config->m_aCards[1].lExternalRate, 96000);
    EXPECT_TRUE(config->m_bWaveDriversHeld);

    // The values above have just loaded well, so the failure can come only from this one, and the
    // error must name it.
    WriteText("DeviceName", "ice");
    EXPECT_FALSE(driver::CDriverConfig::LoadFromRegistry(&error));
    EXPECT_NE(error.find("DeviceName"), std::string::npos) << error;
}

} // namespace
