// vantorctl's commands against the embedded card, run in-process, and the
// program itself where its process matters (standard error, the registry).
#include "CVantorCtl.h"

#include "DriverTestSupport.h"

#include <driver/EmbeddedDriver.h>
#include <platform/console.h>
#include <platform/registry.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// RunProgram hands this environment to the child, which is how the mode it sets with setenv gets
// there.
extern char** environ;

namespace {

// Every Run makes a new CVantorCtl, so a value that a get prints after a set cannot have been kept
// in the command object; it has to come back from the card.
class VantorCtlTest : public ::testing::Test
{
protected:
    // vantorctl is a console program; so is its test, or the library's
    // message boxes would wait for a click.
    void SetUp() override { platform::console::DeclareConsoleProgram(); }
    // The configuration is held by the driver library, not by the fixture, so without this reset
    // the cards and faults of one test would still be there in the next.
    void TearDown() override { driver::ResetEmbeddedDriver(); }

    // Each call starts again from the defaults, so a second Configure in the same test drops the
    // options of the first. A failed ASSERT leaves only this function: the test is marked as
    // failed but its body goes on.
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
        // Both streams hold the last command only, so a test has to look at them before its next
        // Run.
        m_out.str("");
        m_err.str("");
        return CVantorCtl(m_out, m_err).Run(astrArgs);
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
};

// What a run of the vantorctl program left.
struct tagPROGRAM_RUN
{
    // Stays -1 when the program could not be started or did not end normally. An exit status is 0
    // to 255, so the two cannot be confused.
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

// A file that cannot be opened reads as empty text, not as an error. Binary mode keeps the bytes
// as they are on disk, which RegistryFingerprint needs for its hash.
std::string ReadWhole(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs build/bin/vantorctl with the card embedded in it (settings from the
// test's registry).
tagPROGRAM_RUN RunProgram(const std::vector<std::string>& astrArgs, const char* pszMode = "embedded")
{
    // The process number keeps test processes that run side by side off each other's files. Later
    // runs in the same process use the same names again, and O_TRUNC below empties them first.
    const std::string strOut = ::testing::TempDir() + "vantorctl-" + std::to_string(getpid()) + ".out";
    const std::string strErr = strOut + ".err";
    std::vector<std::string> astrArgv = {std::string(VANTOR_BINARY_DIR) + "/bin/vantorctl"};
    astrArgv.insert(astrArgv.end(), astrArgs.begin(), astrArgs.end());
    // These pointers lead into the strings of astrArgv, so they are taken only after the last
    // argument is in; growing that vector later would leave them dangling.
    std::vector<char*> apszArgv;
    for (std::string& strArg : astrArgv)
        apszArgv.push_back(strArg.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    apszArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The two opens are carried out in the child before the program starts, so the test's own
    // output and error streams stay where they were.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Has to come before the spawn, since the child gets its copy of the environment at that
    // moment.
    setenv("VANTOR_DEVICE_MODE", pszMode, 1);
    pid_t pid = -1;
    tagPROGRAM_RUN run;
    // posix_spawn returns 0 or an error number. On an error there is no child to wait for, and
    // nExit keeps its -1.
    if (posix_spawn(&pid, apszArgv[0], &actions, nullptr, apszArgv.data(), environ) == 0) {
        int nStatus = 0;
        // The output files are read further down, so the program must have ended and written
        // everything by then.
        waitpid(pid, &nStatus, 0);
        // WEXITSTATUS means something only after a normal exit; a program ended by a signal is
        // reported as -1.
        run.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
    setenv("VANTOR_DEVICE_MODE", "attach", 1);
    posix_spawn_file_actions_destroy(&actions);
    run.strOut = ReadWhole(strOut);
    run.strErr = ReadWhole(strErr);
    return run;
}

// Stores one driver option in the registry, where a separately started program can find it; what
// Configure sets exists only in the test process.
void WriteDriverSetting(const char* pszName, const char* pszValue)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver\\Settings", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value counts the terminating zero: "CUST_GET_INSTANCE_DATA=0xE0000004"
    // has 33 characters and is stored as 34 bytes.
    ASSERT_EQ(RegSetValueExA(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                             static_cast<DWORD>(std::strlen(pszValue) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    platform::registry::CloseDatabase();   // the program opens it on its own
}

// The registry database as it is on disk: its bytes and when they changed.
std::string RegistryFingerprint()
{
    const std::string strPath = platform::registry::DatabasePath();
    struct stat info{};
    stat(strPath.c_str(), &info);
    struct stat wal{};
    // The -wal file is looked at too, so a change that touches only that file still alters the
    // fingerprint. When there is none a "-" stands in its place, so its appearing or vanishing
    // shows as well.
    const bool bWal = stat((strPath + "-wal").c_str(), &wal) == 0;
    // The time of change, down to nanoseconds, is there for a write that puts back the same bytes,
    // which the hash alone would miss.
    return std::to_string(std::hash<std::string>{}(ReadWhole(strPath))) + " " + std::to_string(info.st_mtim.tv_sec) +
           "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           (bWal ? std::to_string(wal.st_size) + "." + std::to_string(wal.st_mtim.tv_nsec) : std::string("-"));
}

TEST_F(VantorCtlTest, SetThenGetEverySettingKind)
{
    Configure({});
    struct tagCASE
    {
        std::vector<std::string> astrSet;
        const char* pszName;
        const char* pszShown;
    };
    // What is shown may differ from what was typed: a single volume goes to both sides ("8" gives
    // "8 8"), "on" reads back as 1, and "Wavetable" comes back in lower case. mute.3 has two
    // sides, mute.master a single value.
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
    // external-rate is read only on the command line, so the rate at the external input has to
    // come from the driver's configuration.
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
    // All of these must end with EXIT_USAGE, also where the name is right and only the value is
    // out of range: 300 is above the 288 that volume allows, and 3 dB is above the 0.0 limit of a
    // surround level.
    const tagCASE cases[] = {
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"get"}, "get takes one setting name"},
        {{"get", "volume.11"}, "unknown setting 'volume.11'"},
        {{"set", "volume.6"}, "set takes a setting name and its values"},
        {{"set", "volume.6", "300"}, "'300' is not a whole number 0..288"},
        {{"set", "volume.6", "1", "2", "3"}, "volume.6 takes 1 or 2 values"},
        {{"set", "pan.6", "1", "2", "3"}, "pan.6 takes 1 or 2 values"},
        {{"set", "clock", "sideways"}, "'sideways' is not one of internal, external"},
        {{"set", "external-rate", "48000"}, "external-rate is read only"},
        {{"set", "surround.centre", "3"}, "is not a level in dB -144.0..0.0"},
        {{"--card", "x", "show"}, "'x' is not a card number"},
        {{"list", "--json"}, "--json goes with show"},
    };
    // EXPECT instead of ASSERT lets the remaining rows run after one has failed.
    for (const tagCASE& c : cases) {
        EXPECT_EQ(Run(c.astrArgs), CVantorCtl::EXIT_USAGE) << c.pszMessage;
        EXPECT_NE(m_err.str().find(c.pszMessage), std::string::npos) << m_err.str();
    }
}

TEST_F(VantorCtlTest, RefusalShowsTheStatusText)
{
    // A Fault option names a request and the status it is to fail with. The message must carry
    // both that status in hexadecimal and its text.
    Configure({{"Fault", "IOCTL_SNDHW_SET_CLOCK_SOURCE=0xE0000012"}});
    EXPECT_EQ(Run({"set", "clock", "external"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("Cannot change the master clock settings."), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("0xE0000012"), std::string::npos);
    // The fault does not name this request. 12345 is a well-formed number that the card turns
    // down, so the result is EXIT_REFUSED and not EXIT_USAGE.
    EXPECT_EQ(Run({"set", "rate", "12345"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("The card does not take this value."), std::string::npos) << m_err.str();
}

TEST_F(VantorCtlTest, ReadsTheCardRefusesAreAnErrorNeverAValue)
{
    // volume.6 and clock both depend on this record, while surround.centre does not; the checks
    // below rely on that difference.
    Configure({{"Fault", "IOCTL_SNDHW_GET_HW_INFO=0xE0000004"}});
    EXPECT_EQ(Run({"get", "volume.6"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("volume.6 (status 0xE0000004): Another application has opened the drivers."),
              std::string::npos)
        << m_err.str();
    // One refused read does not stop show: it still prints the setting, marked as unanswered, and
    // reports the failure through its exit status.
    EXPECT_EQ(Run({"show"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_out.str().find("  clock (no answer)\n"), std::string::npos) << m_out.str();
    EXPECT_EQ(m_out.str().find("clock internal"), std::string::npos);
    EXPECT_EQ(Run({"show", "--json"}), CVantorCtl::EXIT_REFUSED);
    // In JSON the name stays and its value becomes null, so a reader can tell an unanswered
    // setting from one that does not exist.
    EXPECT_NE(m_out.str().find("\"volume.6\": null"), std::string::npos) << m_out.str();
    // Reads that do not need the refused record still answer.
    EXPECT_EQ(Run({"get", "surround.centre"}), CVantorCtl::EXIT_DONE) << m_err.str();

    Configure({{"Fault", "CUST_VANTOR_SURROUND_MIX=0xE0000012"}});
    EXPECT_EQ(Run({"get", "surround-mute.lfe"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("surround-mute.lfe (status 0xE0000012)"), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("Cannot change the master clock settings."), std::string::npos) << m_err.str();
}

TEST_F(VantorCtlTest, LibraryMessageBoxesAreLinesOnStandardError)
{
    // Done with the real program because the line is expected on the process's standard error,
    // which the m_err stream of an in-process run does not capture.
    WriteDriverSetting("Fault", "CUST_GET_INSTANCE_DATA=0xE0000004");
    const tagPROGRAM_RUN run = RunProgram({"get", "clock"});
    EXPECT_EQ(run.nExit, CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(run.strErr.find("vantorctl: Error: Hardware not enabled properly. Please quit this application.\n"),
              std::string::npos)
        << run.strErr;
    EXPECT_EQ(run.strOut, "");
    // Removes the key with everything below it, so that the stored fault does not reach programs
    // started by later tests.
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver");
}

TEST_F(VantorCtlTest, ReadingCommandsWriteNothingToTheRegistry)
{
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvane\\Vantor Driver");
    // Gives volume.4 a stored value of 9, which the last command of the loop sets once more.
    ASSERT_EQ(RunProgram({"set", "volume.4", "9"}).nExit, CVantorCtl::EXIT_DONE);
    platform::registry::CloseDatabase();
    // The last command sets volume.4 to the 9 it already has: a set that changes nothing must not
    // write either.
    for (const std::vector<std::string>& astrArgs :
         {std::vector<std::string>{"show"}, {"show", "--json"}, {"get", "volume.4"}, {"list"}, {"set", "volume.4", "9"}}) {
        // Taken afresh for every command, so that a write is blamed on the command that made it.
        const std::string strBefore = RegistryFingerprint();
        const tagPROGRAM_RUN run = RunProgram(astrArgs);
        EXPECT_EQ(run.nExit, CVantorCtl::EXIT_DONE) << astrArgs[0] << ": " << run.strErr;
        EXPECT_EQ(RegistryFingerprint(), strBefore) << astrArgs[0] << " wrote to the registry";
    }
    // A set that changes something is written (so the check above can see a write).
    const std::string strBefore = RegistryFingerprint();
    ASSERT_EQ(RunProgram({"set", "volume.4", "10"}).nExit, CVantorCtl::EXIT_DONE);
    EXPECT_NE(RegistryFingerprint(), strBefore);
    // Each run is a process of its own, so the 10 can only have come through what the previous run
    // stored.
    EXPECT_EQ(RunProgram({"get", "volume.4"}).strOut, "10 10\n");
}

TEST_F(VantorCtlTest, OptionsGoAnywhereAndNumbersAreWrittenAsInC)
{
    // Cards are numbered from 0 in this order, which makes the Vantor card number 1. Without
    // --card a command would go to card 0, the Corvex.
    Configure({{"Cards", "corvex,vantor"}});
    // 0x10 is hexadecimal for 16, and the single value fills both sides.
    ASSERT_EQ(Run({"set", "volume.6", "0x10", "--card", "1"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"get", "--card=1", "volume.6"}), CVantorCtl::EXIT_DONE) << m_err.str();
    EXPECT_EQ(m_out.str(), "16 16\n");
    // The plus sign is accepted, and the leading zero makes 010 octal, so the two sides become 12
    // and 8.
    ASSERT_EQ(Run({"--card", "1", "set", "volume.6", "+12", "010"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"get", "volume.6", "--card", "1"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "12 8\n");
    ASSERT_EQ(Run({"show", "--json", "--card", "1"}), CVantorCtl::EXIT_DONE) << m_err.str();
    EXPECT_NE(m_out.str().find("\"card\": 1"), std::string::npos);
    // Pan takes one value for both sides, as volume does.
    ASSERT_EQ(Run({"set", "pan.3", "40", "--card=1"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"--card=1", "get", "pan.3"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "40 40\n");
    // A negative value is a value; "--" ends the options.
    ASSERT_EQ(Run({"set", "--card", "1", "surround.centre", "-6.5"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"--card", "1", "set", "--", "surround.lfe", "-3"}), CVantorCtl::EXIT_DONE) << m_err.str();
    ASSERT_EQ(Run({"get", "surround.lfe", "--card", "1"}), CVantorCtl::EXIT_DONE);
    EXPECT_EQ(m_out.str(), "-3.0\n");
    EXPECT_EQ(Run({"show", "--frobnicate"}), CVantorCtl::EXIT_USAGE);
    EXPECT_NE(m_err.str().find("unknown option '--frobnicate'"), std::string::npos);
    // A prefix without digits is not a number, so this is a wrong command line and not a zero.
    EXPECT_EQ(Run({"set", "volume.6", "0x", "--card", "1"}), CVantorCtl::EXIT_USAGE);
}

TEST_F(VantorCtlTest, JsonTypesStayTheSameWhateverTheValue)
{
    // The external rate may be a word or a number, so it is expected in quotes in all three
    // rounds, 44100 included. A reader of the JSON then meets one type only.
    for (const char* pszRate : {"none", "nosync", "44100"}) {
        SCOPED_TRACE(pszRate);
        Configure({{"ExternalRate", pszRate}});
        ASSERT_EQ(Run({"show", "--json"}), CVantorCtl::EXIT_DONE) << m_err.str();
        EXPECT_NE(m_out.str().find(std::string("\"external-rate\": \"") + pszRate + "\""), std::string::npos)
            << m_out.str();
        EXPECT_NE(m_out.str().find("\"latency-choices\": [2, 4, 8, 16, 32, 64]"), std::string::npos);
        // The comma belongs to the pattern: it shows that the value ends after the bare 0 and is
        // neither quoted nor 0.0.
        EXPECT_NE(m_out.str().find("\"mute.master\": 0,"), std::string::npos);
        EXPECT_NE(m_out.str().find("\"surround.centre\": 0.0"), std::string::npos);
    }
}

TEST_F(VantorCtlTest, ProductSettingsOnlyOnTheProductCard)
{
    Configure({{"Cards", "corvex,vantor"}});
    // Card 0 is the Corvex. A setting that this model lacks counts as a wrong command line,
    // whereas the missing card 2 below is a refusal.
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
    // An empty command line falls back to the verb show on card 0.
    ASSERT_EQ(Run({}), CVantorCtl::EXIT_DONE) << m_err.str();
    EXPECT_NE(m_out.str().find("card 0: Vantor"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("extension Rowan"), std::string::npos);
    // The leading spaces and the line end pin down the whole line, so a longer value such as "20
    // 200" would not match.
    EXPECT_NE(m_out.str().find("  volume.5 20 20\n"), std::string::npos);
    ASSERT_EQ(Run({"show", "--json"}), CVantorCtl::EXIT_DONE) << m_err.str();
    const std::string strJson = m_out.str();
    // Nothing may be printed ahead of the object, or the output would not parse as JSON.
    EXPECT_EQ(strJson.front(), '{');
    EXPECT_NE(strJson.find("\"volume.5\": [20, 20]"), std::string::npos) << strJson;
    EXPECT_NE(strJson.find("\"clock\": \"internal\""), std::string::npos) << strJson;
    EXPECT_NE(strJson.find("\"extension\": \"Rowan\""), std::string::npos);
}

TEST_F(VantorCtlTest, NoDriverIsARefusal)
{
    // With no driver to be found, even list has to fail; an empty list with status 0 would hide
    // the reason.
    Configure({{"DeviceName", "none"}});
    EXPECT_EQ(Run({"list"}), CVantorCtl::EXIT_REFUSED);
    EXPECT_NE(m_err.str().find("no card driver found"), std::string::npos);
}

TEST_F(VantorCtlTest, WorksAgainstTheDaemon)
{
    // The cards are set up through the daemon's own options, so Configure is not called here. The
    // commands must wait until it is ready, and it has to live until the last of them is done.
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
    // Help goes to standard output with status 0, and is asked for here without configuring a
    // card.
    EXPECT_EQ(Run({"--help"}), CVantorCtl::EXIT_DONE);
    EXPECT_NE(m_out.str().find("Usage: vantorctl"), std::string::npos);
    EXPECT_NE(m_out.str().find("surround.front-left"), std::string::npos);
}

} // namespace
