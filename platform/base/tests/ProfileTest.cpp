/*
 * Exercises the private profile calls on an INI file: lookups, name lists, edits, refused writes,
 * integers and the kept copy of a file already read. The fixture knows its file under two names,
 * m_hostPath for direct access and m_path for the calls under test. A test lays down exact bytes
 * with WriteFile, goes through the calls, and compares either the answer from Get or the bytes
 * from ReadFile. Both helpers open the file in binary mode, because line ends are part of what is
 * checked.
 */
#include <platform/path.h>
#include <platform/system.h>
#include <windows.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = vantor_test::MakeScratchSubfolder("profile");
        m_hostPath = m_folder + "/German.lng";
        m_path = platform::path::FromHost(m_hostPath);
    }

    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // text is on disk before the next call looks at it.
    void WriteFile(const std::string& text) { std::ofstream(m_hostPath, std::ios::binary) << text; }

    std::string ReadFile() const
    {
        std::ifstream in(m_hostPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each lookup also checks the returned length against the text, so the tables need only list
    // strings. Values must fit the 256 bytes, terminator included.
    std::string Get(const char* section, const char* key, const char* fallback = "")
    {
        char buffer[256];
        const DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, m_path.c_str());
        EXPECT_EQ(length, strlen(buffer));
        return buffer;
    }

    std::string m_folder, m_hostPath, m_path;
};

// The lookup and the enumeration tests both depend on these exact lines and their order. The
// second 240 and the second [strings] exist to be ignored, as the first match wins and names are
// compared without case.
const char* const SAMPLE = "; language file\r\n"
                           "[Strings]\r\n"
                           "240 = Konnte die Hardware nicht starten.  \r\n"
                           "0xf0=hex key\r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "Single='x'\r\n"
                           "Half=\"open\r\n"
                           "Empty=\r\n"
                           "240=second copy loses\r\n"
                           "no equals sign here\r\n"
                           ";Hidden=comment\r\n"
                           "\r\n"
                           "[ Other ]\r\n"
                           "Key=other\r\n"
                           "[strings]\r\n"
                           "Late=second section loses\r\n";

TEST_F(ProfileTest, LookupsFollowThePlatformsRules)
{
    WriteFile(SAMPLE);
    // Keys are compared as text, trimmed and without case: 240 and 0xf0 are the same number but
    // two different keys. One matching pair of quotes is removed and protects the blanks inside
    // it, while the lone quote of Half stays. Empty is present, so it gives an empty string and
    // not the fallback. A fallback loses its trailing blanks, and a null one counts as empty.
    struct {
        const char* section;
        const char* key;
        const char* fallback;
        const char* expected;
    } const cases[] = {
        {"Strings", "240", "", "Konnte die Hardware nicht starten."},
        {"STRINGS", " 0XF0 ", "", "hex key"},
        {"Strings", "Quoted", "", "  spaced  "},
        {"Strings", "Single", "", "x"},
        {"Strings", "Half", "", "\"open"},
        {"Strings", "Empty", "dflt", ""},
        {"Strings", "Late", "dflt", "dflt"},
        {"Strings", ";Hidden", "dflt", "dflt"},
        {"other", "key", "", "other"},
        {"Strings", "241", "default  ", "default"},
        {"Missing", "240", nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, ShortBuffersAndEnumerations)
{
    WriteFile(SAMPLE);
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    // Size 4 holds the three letters and the terminator; the byte behind them must keep its x.
    EXPECT_EQ(GetPrivateProfileStringA("Strings", "0xf0", "", buffer, 4, m_path.c_str()), 3u);
    EXPECT_STREQ(buffer, "hex");
    EXPECT_EQ(buffer[4], 'x');
    // With no room at all, not even for a terminator, the answer is 0.
    EXPECT_EQ(GetPrivateProfileStringA("Strings", "0xf0", "", buffer, 0, m_path.c_str()), 0u);

    char list[64];
    // A null section asks for the section names, each with its terminator, and one more terminator
    // ends the list. The returned length leaves out that last one, so length + 1 bytes are
    // compared: 8 for Strings, 6 for Other and 1 make 15.
    DWORD length = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, m_path.c_str());
    EXPECT_EQ(std::string(list, length + 1), std::string("Strings\0Other\0\0", 15));
    length = GetPrivateProfileStringA("strings", nullptr, "", list, sizeof list, m_path.c_str());
    // The repeated 240 is listed once; the comment, the line without an equals sign and the keys
    // of the second [strings] are not listed. The literal is split after 240 because \0 directly
    // followed by the digit 0 would be read as one octal escape.
    EXPECT_EQ(std::string(list, length + 1),
              std::string("240\0" "0xf0\0Quoted\0Single\0Half\0Empty\0\0", 35));

    // Cut lists end in two terminators and answer size - 2.
    memset(buffer, 'x', sizeof buffer);
    // Of the 8 bytes two go to the terminators, so Strings is cut to its first six letters.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, m_path.c_str()), 6u);
    EXPECT_EQ(std::string(buffer, 8), std::string("String\0\0", 8));
}

TEST_F(ProfileTest, WritesChangeOnlyTheirLine)
{
    WriteFile("[Strings]\r\n240=alt\r\n\r\n[Other]\r\nKey=1\r\n");
    // The section is found without regard to case, yet its header keeps the spelling it has in the
    // file.
    ASSERT_TRUE(WritePrivateProfileStringA("strings", "240", "neu", m_path.c_str()));
    EXPECT_EQ(ReadFile(), "[Strings]\r\n240=neu\r\n\r\n[Other]\r\nKey=1\r\n");

    // A new key goes behind the last key of its section, before the blank line that separates it
    // from the next.
    ASSERT_TRUE(WritePrivateProfileStringA("Strings", "241", "zwei", m_path.c_str()));
    EXPECT_EQ(ReadFile(), "[Strings]\r\n240=neu\r\n241=zwei\r\n\r\n[Other]\r\nKey=1\r\n");

    // A new section is added at the end. A null value then removes one key and leaves its header
    // standing, and a null key removes the whole section together with the blank line after it.
    ASSERT_TRUE(WritePrivateProfileStringA("New", "A", "b", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Other", "KEY", nullptr, m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Strings", nullptr, nullptr, m_path.c_str()));
    EXPECT_EQ(ReadFile(), "[Other]\r\n[New]\r\nA=b\r\n");

    // Unix line ends stay Unix line ends; a last line without one gets one.
    WriteFile("[S]\nk=v");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k2", "v2", m_path.c_str()));
    EXPECT_EQ(ReadFile(), "[S]\nk=v\nk2=v2\n");

    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename(), "German.lng") << "no temporary file left behind";
}

TEST_F(ProfileTest, RefusedWritesLeaveTheFileAsItWas)
{
    WriteFile("[S]\r\nk=v\r\n");
    // The first rows would change the file's structure if written: the line break would start a
    // section of its own, k=x would read back as key k, and the bracket would end the section name
    // early. An empty key and a null section are refused too.
    struct {
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {
        {"S", "k", "two\r\n[Forged]"}, {"S", "k=x", "v"}, {"S]x", "k", "v"}, {"S", "", "v"}, {nullptr, "k", "v"},
    };
    for (const auto& c : cases) {
        // Cleared on each round, so that the code left by the previous case cannot pass for this
        // one's.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, m_path.c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(ReadFile(), "[S]\r\nk=v\r\n");

    // A write may create a file but not the folder for it.
    const std::string inMissingFolder = platform::path::FromHost(m_folder) + "\\absent\\x.ini";
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", inMissingFolder.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(fs::exists(m_folder + "/absent"));
}

TEST_F(ProfileTest, PlainNamesLiveInTheWindowsFolder)
{
    // A file name without a folder is looked for in the Windows folder. The read below spells
    // section, key and file name in another case and must still find the value instead of the
    // fallback 7.
    ASSERT_TRUE(WritePrivateProfileStringA("Mixer", "Rate", "48000", "vantor-test.ini"));
    EXPECT_TRUE(fs::exists(platform::system::WindowsFolder() + "/vantor-test.ini"));
    EXPECT_EQ(GetPrivateProfileIntA("MIXER", "rate", 7, "VANTOR-TEST.INI"), 48000u);
    ASSERT_TRUE(WritePrivateProfileStringA("Mixer", nullptr, nullptr, "vantor-test.ini"));
    fs::remove(platform::system::WindowsFolder() + "/vantor-test.ini");
}

TEST_F(ProfileTest, IntegerValues)
{
    WriteFile("[N]\nplain=42\nhex=0x1F\nneg=-3\ntail=12abc\nword=abc\nblank=\n");
    // A number is read up to the first character that does not belong to it, so 12abc gives 12 and
    // abc gives 0. The fallback 99 is for a missing key, not for a bad or blank value. A negative
    // value comes back wrapped: -3 is 4294967293.
    struct {
        const char* key;
        UINT expected;
    } const cases[] = {
        {"plain", 42}, {"hex", 31}, {"neg", static_cast<UINT>(-3)}, {"tail", 12}, {"word", 0}, {"blank", 0},
        {"missing", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("N", c.key, 99, m_path.c_str()), c.expected) << c.key;
}

// A file read once is kept while it is unchanged; every way of changing it
// must show, even those that leave its size and modification time as they
// were.
TEST_F(ProfileTest, KeptFilesAreReadAgainWhenTheyChange)
{
    // Both texts have the same length, so the size cannot give a change away.
    const std::string before = "[S]\r\nk=aaaa\r\n", after = "[S]\r\nk=bbbb\r\n";
    const timespec installed{1'500'000'000, 0}; // long ago: the stamps alone tell a change
    const timespec times[2] = {installed, installed};
    // This sets the access and modification times. The inode's change time cannot be set this way
    // and moves on with every such call, so it still differs after a rewrite.
    auto setInstalledTime = [&](const std::string& path) { ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0); };
    struct {
        const char* name;
        std::function<void()> change;
        const char* expected;
    } const cases[] = {
        {"rewritten in place, old time put back", [&] { WriteFile(after); setInstalledTime(m_hostPath); }, "bbbb"},
        {"replaced by another file of that size and time",
         [&] {
             // Renaming puts a different file, with its own inode, under the old name, while size
             // and modification time match the old one.
             std::ofstream(m_hostPath + ".new", std::ios::binary) << after;
             setInstalledTime(m_hostPath + ".new");
             fs::rename(m_hostPath + ".new", m_hostPath);
         },
         "bbbb"},
        {"rewritten just now", [&] { WriteFile(after); }, "bbbb"},
        {"written through the profile calls", [&] { WritePrivateProfileStringA("S", "k", "bbbb", m_path.c_str()); },
         "bbbb"},
        {"deleted", [&] { fs::remove(m_hostPath); }, "gone"},
    };
    for (const auto& c : cases) {
        WriteFile(before);
        setInstalledTime(m_hostPath);
        // The first read loads the file and the second asks again while nothing has changed; only
        // then does a change have a kept copy to make stale.
        EXPECT_EQ(Get("S", "k"), "aaaa") << c.name;
        EXPECT_EQ(Get("s", "K"), "aaaa") << c.name;
        c.change();
        // The fallback shows up only when the file is gone, which is how the deleted case is told
        // from stale data.
        EXPECT_EQ(Get("S", "k", "gone"), c.expected) << c.name;
    }
}

} // namespace
