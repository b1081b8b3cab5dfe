/*
 * Checks how the user's locale is derived from the POSIX environment variables and how a thread's
 * locale selects its code page. The environment, system profile and code page outlast a single
 * test, so the fixture resets them. The last test covers the C library's own locales, which
 * programs use where SetThreadLocale fails.
 */
#include <platform/system.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host's own language settings would otherwise decide the results.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(variable);
    }
    void TearDown() override
    {
        SetUp();
        platform::system::ResetProfile();
        platform::SetActiveCodePage(1252);
    }
};

// Encoding and modifier suffixes are ignored. An unknown country falls back to the language's
// default (fr_XX gives 0x040C), and an unknown language, "C" or an empty value gives US English,
// 0x0409.
TEST_F(LocaleTest, UserDefaultFromThePosixLocale)
{
    struct {
        const char* lang;
        LCID expected;
    } const cases[] = {
        {"de_DE.UTF-8", 0x0407}, {"de_AT", 0x0C07}, {"de", 0x0407},       {"pt_PT.UTF-8", 0x0816},
        {"pt_BR", 0x0416},       {"pl_PL", 0x0415}, {"fr_CA@euro", 0x0C0C}, {"nb_NO.UTF-8", 0x0414},
        {"sv_FI", 0x081D},       {"fr_XX", 0x040C}, {"C.UTF-8", 0x0409},   {"POSIX", 0x0409},
        {"xx_YY", 0x0409},       {"", 0x0409},
    };
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        // The variable changes with every row, so an answer cached from the first call would fail
        // at de_AT.
        EXPECT_EQ(GetUserDefaultLCID(), c.expected) << c.lang;
    }
}

TEST_F(LocaleTest, LcAllBeforeLcMessagesBeforeLang)
{
    setenv("LANG", "de_DE", 1);
    setenv("LC_MESSAGES", "pl_PL", 1);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0415u);
    setenv("LC_ALL", "da_DK", 1);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0406u);
    EXPECT_EQ(GetThreadLocale(), 0x0406u) << "the thread follows the user until it is set";
}

TEST_F(LocaleTest, SetThreadLocaleSwitchesTheCodePageForThisThreadOnly)
{
    ASSERT_TRUE(SetThreadLocale(0x0415));
    EXPECT_EQ(GetThreadLocale(), 0x0415u);
    EXPECT_EQ(GetACP(), 1250u);
    // A new thread has no locale of its own and follows the user default, which is 0x0409 with the
    // variables cleared.
    LCID otherThread = 0;
    std::thread([&] { otherThread = GetThreadLocale(); }).join();
    EXPECT_EQ(otherThread, 0x0409u);

    // German uses 1252, so the code page must switch back as well.
    ASSERT_TRUE(SetThreadLocale(0x0407));
    EXPECT_EQ(GetACP(), 1252u);

    SetLastError(0);
    EXPECT_FALSE(SetThreadLocale(0x7777));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetThreadLocale(), 0x0407u) << "a refused locale changes nothing";
}

TEST_F(LocaleTest, SetThreadLocaleFailsOnTheWindows95Family)
{
    for (auto profile : {platform::system::SystemProfile::Windows95, platform::system::SystemProfile::Windows98Se,
                         platform::system::SystemProfile::WindowsMe}) {
        platform::system::SetProfile(profile);
        SetLastError(0);
        EXPECT_FALSE(SetThreadLocale(0x0415));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
        // The refused call must not have switched to 1250, the page of the Polish locale.
        EXPECT_EQ(GetACP(), 1252u);
    }
}

// The run-time locale names programs fall back to where SetThreadLocale
// fails; scripts/make-locales.sh compiles them in the languages' code pages.
TEST_F(LocaleTest, RunTimeLibraryAcceptsTheWindowsLocaleNames)
{
    const char* const names[] = {"danish", "german",  "spanish",    "finnish", "french", "italian",
                                 "dutch",  "norwegian", "polish", "portuguese", "swedish", "english"};
    for (const char* name : names)
        EXPECT_NE(setlocale(LC_ALL, name), nullptr) << name << ": run scripts/make-locales.sh";
    ASSERT_NE(setlocale(LC_ALL, "german"), nullptr);
    char text[16];
    // The decimal comma shows that the locale's data is in effect, not just that its name was
    // accepted.
    snprintf(text, sizeof text, "%2.1f", 1.5);
    EXPECT_STREQ(text, "1,5");
    // setlocale acts on the whole process; left in place, it would change later number formatting.
    setlocale(LC_ALL, "C");
}

} // namespace
