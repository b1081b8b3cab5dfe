/*
 * Covers the platform's view of the system: Windows versions by profile, the system folders, the
 * linked modules, lookup of paths without case, and trace channels. The profile and the trace
 * settings are held for the whole process and partly chosen by environment variables. A changed
 * variable is therefore followed by a reset or reload before the test checks its effect, and each
 * test that sets one removes it again. The folder tests work on real files and links in scratch
 * folders.
 */
#include <platform/path.h>
#include <platform/system.h>
#include <platform/trace.h>
#include <windows.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::system::SystemProfile;

namespace {

// Whatever profile a test selects is dropped afterwards, and the next query chooses again from the
// environment.
class SystemProfileTest : public ::testing::Test {
protected:
    void TearDown() override { platform::system::ResetProfile(); }
};

TEST_F(SystemProfileTest, EachProfileAnswersItsVersion)
{
    struct {
        const char* name;
        DWORD platformId, major, minor, build;
        const char* csd;
    } const cases[] = {
        {"xp", VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 2"},
        {"2000", VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Service Pack 4"},
        {"NT4", VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6"},
        {"95", VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, ""},
        {"98", VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998, ""},
        {"98se", VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222, " A"},
        {"me", VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, ""},
    };
    for (const auto& c : cases) {
        const auto profile = platform::system::ProfileFromName(c.name);
        ASSERT_TRUE(profile) << c.name;
        platform::system::SetProfile(*profile);
        OSVERSIONINFOA info{};
        // The caller states the size of its structure, and the call fails if that is not a size it
        // accepts.
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(GetVersionExA(&info)) << c.name;
        EXPECT_EQ(info.dwPlatformId, c.platformId) << c.name;
        EXPECT_EQ(info.dwMajorVersion, c.major) << c.name;
        EXPECT_EQ(info.dwMinorVersion, c.minor) << c.name;
        EXPECT_EQ(LOWORD(info.dwBuildNumber), c.build) << c.name;
        EXPECT_STREQ(info.szCSDVersion, c.csd) << c.name;
        EXPECT_EQ(platform::system::IsWindows95Family(), c.platformId == VER_PLATFORM_WIN32_WINDOWS);
        // Windows 98 has major 4 and minor 10, which make the high word 0x040A; with build 1998
        // the whole field is 0x040A07CE. This is why the build above is compared by its low word
        // alone.
        if (c.platformId == VER_PLATFORM_WIN32_WINDOWS) {
            // The 95 family repeats major and minor in the build's high word.
            EXPECT_EQ(HIWORD(info.dwBuildNumber), MAKEWORD(c.minor, c.major)) << c.name;
        }
    }
    EXPECT_FALSE(platform::system::ProfileFromName("vista"));
}

TEST_F(SystemProfileTest, ExtendedInfoAndSizeChecks)
{
    // The extended structure starts with the same fields as the plain one, so it can be passed
    // through the cast; its size tells the call which one it got. No profile is set at this point,
    // and the values checked are those of the default, XP with Service Pack 2.
    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&ex)));
    EXPECT_EQ(ex.wServicePackMajor, 2);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

    platform::system::SetProfile(SystemProfile::Windows98Se);
    ex = {};
    ex.dwOSVersionInfoSize = sizeof ex;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&ex))) << "the 95 family has no extended form";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info - 1;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 0u) << "nothing written on a refused size";
}

TEST_F(SystemProfileTest, EnvironmentSelectsTheProfile)
{
    setenv("VANTOR_SYSTEM_PROFILE", "me", 1);
    // Drops the remembered profile so that the variable is looked at again.
    platform::system::ResetProfile();
    EXPECT_EQ(platform::system::CurrentProfile(), SystemProfile::WindowsMe);
    setenv("VANTOR_SYSTEM_PROFILE", "bogus", 1);
    platform::system::ResetProfile();
    // An unknown name falls back to XP.
    EXPECT_EQ(platform::system::CurrentProfile(), SystemProfile::WindowsXp);
    unsetenv("VANTOR_SYSTEM_PROFILE");
}

TEST(SystemFolders, LiveUnderTheSystemRootWithThePlatformsLengthRules)
{
    // VANTOR_SYSTEM_ROOT has to be set before this runs, as a null result must not be turned into
    // a string.
    const std::string expectedWindows = platform::path::FromHost(std::string(std::getenv("VANTOR_SYSTEM_ROOT"))) +
                                        "\\Windows";
    char buffer[MAX_PATH];
    // On success the length leaves out the terminator, while a buffer that is too small gets the
    // size with it: a folder of 10 characters answers 10 or 11.
    const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length), expectedWindows);
    EXPECT_TRUE(fs::is_directory(platform::path::ToHost(buffer)));

    ASSERT_GT(GetSystemDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), expectedWindows + "\\System32");
    // The path goes up and comes back as system32 in lower case, so the lookup has to handle the
    // dots and ignore case.
    EXPECT_TRUE(fs::is_directory(platform::path::ResolveHost(std::string(buffer) + "\\..\\system32\\drivers")));

    // Too small: the size needed with the terminator, nothing written.
    char small[4] = "abc";
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), expectedWindows.size() + 1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(GetWindowsDirectoryA(nullptr, 0), expectedWindows.size() + 1);
}

TEST(SystemRoot, LinksEachModuleOnceSoDeletedLinksStayDeleted)
{
    const std::string source = vantor_test::MakeScratchSubfolder("modules");
    const std::string root = vantor_test::MakeScratchSubfolder("root");
    std::ofstream(source + "/msimg32.dll") << "a";
    std::ofstream(source + "/other.dll") << "b";

    // The first run links every module from the source folder into System32.
    platform::system::PrepareRoot(root, source);
    const fs::path system32 = fs::path(root) / "Windows" / "System32";
    EXPECT_TRUE(fs::is_symlink(system32 / "msimg32.dll"));
    EXPECT_EQ(fs::read_symlink(system32 / "other.dll"), fs::path(source) / "other.dll");

    // Deleting a link stands for a program that removed the module. A second run must not bring it
    // back, yet must still notice the new file.
    fs::remove(system32 / "msimg32.dll");
    std::ofstream(source + "/new.dll") << "c";
    platform::system::PrepareRoot(root, source);
    // symlink_status looks at the link itself; following it would make a link with a lost target
    // count as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(system32 / "msimg32.dll")));
    EXPECT_TRUE(fs::is_symlink(system32 / "new.dll")) << "a module added later is still linked";
}

TEST(ResolveHost, MatchesMissingNamesWithoutCase)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("caseless");
    fs::create_directories(folder + "/Windows/System32/drivers");
    std::ofstream(folder + "/Windows/System32/drivers/Vantor.sys") << "x";
    const std::string platformFolder = platform::path::FromHost(folder);

    EXPECT_EQ(platform::path::ResolveHost(platformFolder + "\\WINDOWS\\system32\\DRIVERS\\VANTOR.SYS"),
              folder + "/Windows/System32/drivers/Vantor.sys");
    // Although a folder named Windows exists, the failed lookup does not return a half-matched
    // path but keeps the spelling that was asked for throughout.
    EXPECT_EQ(platform::path::ResolveHost(platformFolder + "\\windows\\missing.sys"),
              folder + "/windows/missing.sys") << "no match: the exact host path";
}

TEST(TraceHook, WritesOnlyChannelsThatAreSwitchedOn)
{
    // The list is separated by commas, and blanks and case do not matter, so both channels are on.
    setenv("VANTOR_TRACE", "riaa, API", 1);
    platform::ReloadTraceSettings();
    ::testing::internal::CaptureStderr();
    // Each line gets its channel's name in front, and a line break only if the text has none: this
    // call lacks one and the riaa call brings its own. The Panel channel is off and leaves no
    // output.
    Trace(TraceChannel::Api, "SetVolume(): dwChannelID=0x%08x", 0x60001u);
    Trace(TraceChannel::Panel, "CPageMixer::OnDestroy()");
    platform::Trace(platform::TraceChannel::Riaa, "line\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[api] SetVolume(): dwChannelID=0x00060001\n[riaa] line\n");

    setenv("VANTOR_TRACE", "all", 1);
    platform::ReloadTraceSettings();
    EXPECT_TRUE(platform::IsTraceEnabled(TraceChannel::Driver));
    unsetenv("VANTOR_TRACE");
    platform::ReloadTraceSettings();
    EXPECT_FALSE(platform::IsTraceEnabled(TraceChannel::Api));
}

} // namespace
