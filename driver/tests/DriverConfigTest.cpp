// Settings as text: what parses, and the clear errors for what does not.
#include <driver/CDriverConfig.h>

#include <sndhw/SndHw.h>

#include <gtest/gtest.h>

namespace {

TEST(DriverConfigTest, OptionsParse)
{
    driver::CDriverConfig config = driver::CDriverConfig::Default();
    std::string error;
    // A lower-case option name, a capital in a value and a blank after the comma must all be
    // accepted.
    ASSERT_TRUE(config.ApplyOption("cards", "Vantor, tervex", &error)) << error;
    // Extension and ExternalRate are given once with no card number; the checks below find them on
    // entries 1 and 0.
    ASSERT_TRUE(config.ApplyOption("Extension", "0x80000", &error)) << error;
    ASSERT_TRUE(config.ApplyOption("ExternalRate", "nosync", &error)) << error;
    ASSERT_TRUE(config.ApplyOption("DeviceName", "95", &error)) << error;
    // The number is the input channel and an optional L or R picks one side, stored as index 0 or
    // 1. Thus 0R fills [0][1] and must leave [0][0] silent.
    ASSERT_TRUE(config.ApplyOption("Signal", "6=sine:440:-3,0R=noise:-20,9L=wav:/x/y.wav", &error)) << error;
    // A fault names an IOCTL or a CUST function and gives either a status to return or a stall in
    // milliseconds.
    ASSERT_TRUE(config.ApplyOption("Fault", "IOCTL_SNDHW_SET_PAN=0xE0000002,CUST_VANTOR_PHONO_MODE=stall:25", &error)) << error;
    ASSERT_EQ(config.m_aCards.size(), 2u);
    EXPECT_EQ(config.m_aCards[1].eModel, driver::ECardModel::Tervex);
    EXPECT_EQ(config.m_aCards[1].dwExtension, 0x80000u);
    EXPECT_EQ(config.m_aCards[0].lExternalRate, SNDHW_EXTERNAL_NO_SYNC);
    EXPECT_EQ(config.m_eFamily, driver::EDeviceFamily::Win95);
    EXPECT_EQ(config.m_aSignals[6][1].eKind, driver::ESignalKind::Sine);
    EXPECT_EQ(config.m_aSignals[6][1].dFrequencyHz, 440.0);
    EXPECT_EQ(config.m_aSignals[0][0].eKind, driver::ESignalKind::Silence);
    EXPECT_EQ(config.m_aSignals[0][1].eKind, driver::ESignalKind::Noise);
    EXPECT_EQ(config.m_aSignals[9][0].strWavPath, "/x/y.wav");
    ASSERT_EQ(config.m_aFaults.size(), 2u);
    EXPECT_EQ(config.m_aFaults[0].dwCode, static_cast<DWORD>(IOCTL_SNDHW_SET_PAN));
    EXPECT_EQ(config.m_aFaults[0].dwStatus, SNDHW_ERR_MUTE);
    EXPECT_EQ(config.m_aFaults[1].dwFunction, static_cast<DWORD>(CUST_VANTOR_PHONO_MODE));
    EXPECT_EQ(config.m_aFaults[1].dwStallMs, 25u);
}

TEST(DriverConfigTest, BadValuesAreNamedAndChangeNothing)
{
    // Several rows lie just past a limit: channel 10 when the inputs are 0 to 9, or status 0,
    // which would mean success.
    const struct {
        const char* pszName;
        const char* pszValue;
    } cases[] = {
        {"Cards", "vantor,quasar"}, {"Cards", ""}, {"Cards", "vantor,vantor,vantor,vantor,vantor,vantor,vantor,vantor,vantor"},
        {"Extension", "lots"}, {"ExternalRate", "7999"}, {"ExternalRate", "44k"}, {"DeviceName", "ice"},
        {"WaveDriversHeld", "2"}, {"Signal", "10=sine:1000:0"}, {"Signal", "6=sine:1000:+3"}, {"Signal", "6=square:1"},
        {"Signal", "6"}, {"Fault", "IOCTL_SNDHW_NOPE=1"}, {"Fault", "IOCTL_SNDHW_SET_PAN=0"},
        {"Fault", "IOCTL_SNDHW_SET_PAN=stall:x"}, {"Colour", "blue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + "=" + c.pszValue);
        // A fresh config for each row keeps one row's outcome from hiding or causing another's.
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        std::string error;
        EXPECT_FALSE(config.ApplyOption(c.pszName, c.pszValue, &error));
        EXPECT_NE(error.find(c.pszName), std::string::npos) << error;
        // One card is the default, so a list that fails at a later name must not leave its earlier
        // names behind.
        EXPECT_EQ(config.m_aCards.size(), 1u);
        EXPECT_TRUE(config.m_aFaults.empty());
        // The +3 row has a valid channel and kind, so silence here shows that nothing is stored
        // before the level is checked.
        EXPECT_EQ(config.m_aSignals[6][0].eKind, driver::ESignalKind::Silence);
    }
}

} // namespace
