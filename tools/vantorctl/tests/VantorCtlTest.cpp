// vantorctl's commands against the embedded card, run in-process.
#include "CVantorCtl.h"

#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

class VantorCtlTest : public ::testing::Test
{
protected:
    void TearDown() override { driver::ResetEmbeddedDriver(); }

    static void Configure(const std::vector<std::pair<std::string, std::string>>& options)
    {
        driver::CDriverConfig config = driver::CDriverConfig::Default();
        for (const auto& [strName, strValue] : options) {
            std::string strError;
            ASSERT_TRUE(config.ApplyOption(strName, strValue, &strError)) << strError;
        }
        driver::ConfigureEmbeddedDriver(config, false);
    }

    // Runs one command line; the exit status, with standard output and error kept.
    int Run(const std::vector<std::string>& astrArgs)
    {
        m_out.str("");
        m_err.str("");
        return CVantorCtl(m_out, m_err).Run(astrArgs);
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(VantorCtlTest, SetThenGetEverySettingKind)
{
    Configure({});
    struct tagCASE
    {
        std::vector<std::string> astrSet;
        const char* pszName;
        const char* pszShown;
    };
    const tagCASE cases[] = {
        {{"volume.6", "12", "30"}, "volume.6", "12 30"},
        {{"volume.master", "8"}, "volume.master", "8 8"},
        {{"mute.3", "on"}, "mute.3", "1 1"},
        {{"mute.master", "1"}, "mute.master", "1"},
        {{"pan.2", "10", "90"}, "pan.2", "10 90"},
        {{"output.4", "2"}, "output.4", "2"},
        {{"latency", "16"}, "latency", "16"},
        {{"spdif.copyright", "1"}, "spdif.copyright", "1"},
        {{"spdif.mode", "1"}, "spdif.mode", "1"},
        {{"linein", "Wavetable"}, "linein", "wavetable"},
        {{"micin", "mic"}, "micin", "mic"},
        {{"digin", "optical"}, "digin", "optical"},
        {{"record", "mix"}, "record", "mix"},
        {{"speakers", "5.1"}, "speakers", "5.1"},
        {{"surround.rear-left", "-12.5"}, "surround.rear-left", "-12.5"},
        {{"surround-mute.lfe", "1"}, "surround-mute.lfe", "1"},
        {{"position", "18", "52"}, "position", "18 52"},
    };
    for (const tagCASE& c : cases) {
        std::vector<std::string> astrArgs = {"set"};
        astrArgs.insert(astrArgs.end(), c.astrSet.begin(), c.astrSet.end());
        ASSERT_EQ(Run(astrArgs), CVantorCtl::EXIT_DONE) << c.pszName << ": " << m_err.str();
        ASSERT_EQ(Run({"get", c.pszName}), CVantorCtl::EXIT_DONE) << c.pszName << ": " << m_err.str();
        EXPECT_EQ(m_out.str(), std::string(c.pszShown) + "\n") << c.pszName;
    }
}

TEST_F(VantorCtlTest, ClockAndRate)
{
    Configure({{"ExternalRate", "44100"}});
    ASSERT_EQ(Run({"set", "clock", "external"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"get", "clock"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "external\n");
    ASSERT_EQ(Run({"get", "external-rate"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "44100\n");
    ASSERT_EQ(Run({"set", "clock", "internal"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"set", "rate", "96000"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"get", "rate"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "96000\n");
    ASSERT_EQ(Run({"get", "latency-choices"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "2 4 8 16 32 64\n");
}

TEST_F(VantorCtlTest, WrongCommandLinesSayWhat)
{
    Configure({});
    struct tagCASE
    {
        std::vector<std::string> astrArgs;
        const char* pszMessage;
    };
    const tagCASE cases[] = {
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"get"}, "get takes one setting name"},
        {{"get", "volume.11"}, "unknown setting 'volume.11'"},
        {{"set", "volume.6"}, "set takes a setting name and its values"},
        {{"set", "volume.6", "300"}, "'300' is not a whole number 0..288"},
        {{"set", "volume.6", "1", "2", "3"}, "volume.6 takes 1 or 2 values"},
        {{"set", "clock", "sideways"}, "'sideways' is not one of internal, external"},
        {{"set", "external-rate", "48000"}, "external-rate is read only"},
        {{"set", "surround.centre", "3"}, "is not a level in dB -144.0..0.0"},
        {{"--card", "x", "show"}, "'x' is not a card number"},
        {{"list", "--json"}, "--json goes with show"},
    };
    for (const tagCASE& c : cases) {
        EXPECT_EQ(Run(c.astrArgs), CVantorCtl::EXIT_USAGE) << c.pszMessage;
        EXPECT_NE(m_err.str().find(c.pszMessage), std::string::npos) << m_err.str();
    }
}

TEST_F(VantorCtlTest, RefusalShowsTheStatusText)
{
    Configure({{"Fault", "IOCTL_SNDHW_SET_CLOCK_SOURCE=0xE0000012"}});
    EXPECT_EQ(Run({"set", "clock", "external"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("Cannot change the master clock settings."), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("0xE0000012"), std::string::npos);
    EXPECT_EQ(Run({"set", "rate", "12345"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("The card does not take this value."), std::string::npos) << m_err.str();
}

TEST_F(VantorCtlTest, LibraryWarningsGoToStandardError)
{
    Configure({{"Fault", "CUST_GET_INSTANCE_DATA=0xE0000004"}});
    EXPECT_EQ(Run({"get", "clock"}), CVantorCtl::EXIT_DONE);
    EXPECT_NE(m_err.str().find("vantorctl: Error: Hardware not enabled properly."), std::string::npos) << m_err.str();
}

TEST_F(VantorCtlTest, ProductSettingsOnlyOnTheProductCard)
{
    Configure({{"Cards", "corvex,vantor"}});
    EXPECT_EQ(Run({"get", "linein"}), CVantorCtl::EXIT_USAGE);
    EXPECT_NE(m_err.str().find("only on the Vantor card"), std::string::npos);
    EXPECT_EQ(Run({"--card", "1", "get", "linein"}), CVantorCtl::EXIT_DONE) << m_err.str();
    EXPECT_EQ(Run({"--card", "2", "show"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("there is no card 2"), std::string::npos);
    ASSERT_EQ(Run({"list"}), CVantorCtl::EXIT_DONE);
    EXPECT_NE(m_out.str().find("card 0: Corvex"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("card 1: Vantor"), std::string::npos) << m_out.str();
}

TEST_F(VantorCtlTest, ShowWithoutArgumentsAndAsJson)
{
    Configure({{"Extension", "0x40000"}});
    ASSERT_EQ(Run({"set", "volume.5", "20"}), CVantorCtl::EXIT_DONE);
    ASSERT_EQ(Run({}), CVantorCtl::EXIT_DONE) << m_err.str();
    EXPECT_NE(m_out.str().find("card 0: Vantor"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("extension Rowan"), std::string::npos);
    EXPECT_NE(m_out.str().find("  volume.5 20 20\n"), std::string::npos);
    ASSERT_EQ(Run({"show", "--json"}), CVantorCtl::EXIT_DONE) << m_err.str();
    const std::string strJson = m_out.str();
    EXPECT_EQ(strJson.front(), '{');
    EXPECT_NE(strJson.find("\"volume.5\": [20, 20]"), std::string::npos) << strJson;
    EXPECT_NE(strJson.find("\"clock\": \"internal\""), std::string::npos) << strJson;
    EXPECT_NE(strJson.find("\"extension\": \"Rowan\""), std::string::npos);
}

TEST_F(VantorCtlTest, NoDriverIsARefusal)
{
    Configure({{"DeviceName", "none"}});
    EXPECT_EQ(Run({"list"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("no card driver found"), std::string::npos);
}

TEST_F(VantorCtlTest, WorksAgainstTheDaemon)
{
    driver_test::CDaemonProcess daemon({"--Cards=corvex,vantor"});
    ASSERT_TRUE(daemon.IsReady()) << daemon.Log();
    ASSERT_EQ(Run({"--card", "1", "set", "record", "digital"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"--card", "1", "set", "surround.front-left", "-20"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"--card", "1", "show"}), CVantorCtl::EXIT_DONE) << m_err.str();
    EXPECT_NE(m_out.str().find("  record digital\n"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("  surround.front-left -20.0\n"), std::string::npos) << m_out.str();
}

TEST_F(VantorCtlTest, HelpListsTheSettings)
{
    EXPECT_EQ(Run({"--help"}), CVantorCtl::EXIT_DONE);
    EXPECT_NE(m_out.str().find("Usage: vantorctl"), std::string::npos);
    EXPECT_NE(m_out.str().find("surround.front-left"), std::string::npos);
}

} // namespace
