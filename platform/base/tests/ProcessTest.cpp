/*
 * Checks command line splitting, WinExec and ShellExecuteA, the last two by starting a real helper
 * program and reading back the arguments it wrote down. A fixture test links the helper into a
 * scratch folder under the name it needs, launches it with a record file, and compares what
 * Recorded returns. Recorded also deletes the file, so one test can launch several times in a row.
 * PATH and the registry reader are shared by the whole process, which is why TearDown puts both
 * back.
 */
#include <platform/command_line.h>
#include <platform/path.h>
#include <platform/shell.h>
#include <shellapi.h>
#include <windows.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(CommandLine, SplitsByThePlatformsRules)
{
    using Args = std::vector<std::string>;
    struct {
        const char* line;
        Args expected;
    } const cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  \"C:\\Program Files\\x.exe\"  -VANTOR ", {"C:\\Program Files\\x.exe", "-VANTOR"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\\\\b \\\\\\\\\"c d\"", {"p", "a\\\\b", "\\\\c d"}},
        {"p \\\"q\\\"", {"p", "\"q\""}},
        {"p \"x\"\"y\"", {"p", "x\"y"}},
        {"p \"\" end", {"p", "", "end"}},
        {"p $(rm -rf x);|&", {"p", "$(rm", "-rf", "x);|&"}},
        {"\\dir\\prog\\ arg", {"\\dir\\prog\\", "arg"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.expected) << c.line;
}

// Starts programs in a scratch world: the helper under several names, a
// fake desktop opener on PATH, and a registry reader of our own.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = vantor_test::MakeScratchSubfolder("process");
        m_record = m_folder + "/record.txt";
        // A std::string must not be built from a null pointer, so an unset PATH is held as an
        // empty string.
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The desktop opener is started with nothing but the URL or document, so it learns where
        // to record from the environment.
        setenv("VANTOR_TEST_RECORD", m_record.c_str(), 1);
    }
    // The empty reader drops the lambda a test installed; it captures locals of the test body by
    // reference and must not outlive them.
    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        platform::shell::SetRegistryDefaultReader({});
    }

    // Links the helper to a path below the scratch folder, making the parent folders, and returns
    // the host path. create_symlink throws when the name already exists, so a name can be placed
    // once per folder.
    std::string Place(const std::string& relative)
    {
        const fs::path target = fs::path(m_folder) / relative;
        fs::create_directories(target.parent_path());
        fs::create_symlink(BASE_TEST_HELPER, target);
        return target.string();
    }

    // Replaces PATH instead of extending it, so that an xdg-open installed on the host cannot be
    // picked up.
    void InstallDesktopOpener()
    {
        Place("desktop/xdg-open");
        setenv("PATH", (m_folder + "/desktop").c_str(), 1);
    }

    // The arguments the started program recorded; waits for the file since
    // the program runs on its own.
    std::vector<std::string> Recorded()
    {
        // Gives up after 1000 naps of 10 ms, about ten seconds; a file that never came then reads
        // as an empty list.
        for (int i = 0; i < 1000 && !fs::exists(m_record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(m_record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Without this the next call in the same test would find the old file at once and return
        // the arguments of the earlier program.
        fs::remove(m_record);
        return lines;
    }

    // The fixture's members hold host paths; whatever goes into a platform call as a program,
    // document or folder has to pass through here first.
    std::string Platform(const std::string& host) const { return platform::path::FromHost(host); }

    std::string m_folder, m_record, m_savedPath;
};

TEST_F(ProcessTest, WinExecPassesArgumentsLiterally)
{
    // The helper's own path is quoted, then come the word record, the file and four arguments. A
    // shell would expand the last one, so getting it back character for character shows that none
    // was involved.
    const std::string line = "\"" + Platform(BASE_TEST_HELPER) + "\" record " + m_record +
                             " plain \"with space\" \"quote\\\"inside\" $(touch${IFS}x);|&";
    // WinExec reports success with a value above 31; lower values are error codes.
    EXPECT_GT(WinExec(line.c_str(), 1), 31u);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"plain", "with space", "quote\"inside", "$(touch${IFS}x);|&"}));
}

TEST_F(ProcessTest, WinExecTriesUnquotedNamesAtEachBlank)
{
    // The path stays unquoted, so the program name could end at any blank. The candidates below
    // the scratch folder are Program, then Program Files\Vantor\asio, then Program
    // Files\Vantor\asio panel, and only the last exists. What follows it must still arrive as
    // arguments.
    const std::string program = Place("Program Files/Vantor/asio panel");
    const std::string line = Platform(program) + " record " + m_record + " -VANTOR";
    EXPECT_GT(WinExec(line.c_str(), 1), 31u);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"-VANTOR"}));
}

TEST_F(ProcessTest, WinExecErrors)
{
    std::ofstream(m_folder + "/notes.txt") << "not a program";
    // A missing folder and a missing file in an existing folder have different codes, and a bare
    // name found nowhere counts as a missing file. notes.txt exists but cannot be run, which is a
    // third kind of failure.
    struct {
        std::string line;
        UINT expected;
    } const cases[] = {
        {"no-such-program-anywhere arg", ERROR_FILE_NOT_FOUND},
        {Platform(m_folder) + "\\missing\\prog.exe", ERROR_PATH_NOT_FOUND},
        {Platform(m_folder) + "\\absent.exe", ERROR_FILE_NOT_FOUND},
        {Platform(m_folder) + "\\notes.txt", ERROR_BAD_FORMAT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinExec(c.line.c_str(), 1), c.expected) << c.line;
}

TEST_F(ProcessTest, ShellOpensProgramsWithParametersInTheirFolder)
{
    // The program is named without a folder below, so it can only be found through the directory
    // argument.
    Place("asio/AsioVantorCpl.exe");
    const std::string parameters = "record " + m_record + " -VANTOR \"two words\"";
    // The returned handle is really a number: above 32 means success, anything else is an error
    // code.
    const auto result = reinterpret_cast<UINT_PTR>(
        ShellExecuteA(nullptr, "open", "AsioVantorCpl.exe", parameters.c_str(), Platform(m_folder + "/asio").c_str(), 1));
    EXPECT_GT(result, 32u);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"-VANTOR", "two words"}));

    // A name the search does not find comes from App Paths.
    const std::string registered = Place("elsewhere/panel");
    // The reader stands in for the registry: it gets a key name and returns that key's default
    // value, or nullopt when there is none. Here it answers just the App Paths key that ends in
    // the requested file name.
    platform::shell::SetRegistryDefaultReader([&](HKEY, const std::string& key) -> std::optional<std::string> {
        if (key == "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\RegisteredPanel.exe")
            return Platform(registered);
        return std::nullopt;
    });
    // Nothing follows the record file here, so the expected list is empty.
    const std::string recordOnly = "record " + m_record;
    EXPECT_GT(reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, nullptr, "RegisteredPanel.exe", recordOnly.c_str(),
                                                       nullptr, 1)),
              32u);
    EXPECT_EQ(Recorded(), std::vector<std::string>{});
}

TEST_F(ProcessTest, ShellHandsUrlsAndUnknownDocumentsToTheDesktop)
{
    InstallDesktopOpener();
    // The ampersand, question mark and quotes must reach the opener unchanged and as a single
    // argument.
    const char* url = "http://www.example.com/a?b=c&d=\"e\"";
    EXPECT_GT(reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, 1)), 32u);
    EXPECT_EQ(Recorded(), std::vector<std::string>{url});

    // No command is registered for this type, so the document goes to the opener as well. It is
    // passed in as a platform path and must arrive as a host path, since a host program reads it.
    const std::string document = m_folder + "/manual.pdf";
    std::ofstream(document) << "%PDF";
    EXPECT_GT(reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, "open", Platform(document).c_str(), nullptr, nullptr, 1)),
              32u);
    EXPECT_EQ(Recorded(), std::vector<std::string>{document});

    // The opener lies in the desktop folder below this one, and a PATH search does not descend
    // into subfolders.
    setenv("PATH", m_folder.c_str(), 1); // no opener any more
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, 1)),
              static_cast<UINT_PTR>(SE_ERR_NOASSOC));
}

TEST_F(ProcessTest, ShellRunsTheFileTypesCommandWithTheDocumentAsOneArgument)
{
    const std::string viewer = Place("viewer/view");
    // The blanks and quotes in the name are the point of the test. If %1 were replaced before the
    // command was split, the quotes would be eaten as syntax and the viewer would be given /my odd
    // file.htm.
    const std::string document = m_folder + "/my \"odd\" file.htm";
    std::ofstream(document) << "<html>";
    // The lookup takes two steps: the extension .htm names the type htmlfile, and the open command
    // is read from below that type.
    platform::shell::SetRegistryDefaultReader([&](HKEY, const std::string& key) -> std::optional<std::string> {
        if (key == ".htm")
            return std::string("htmlfile");
        if (key == "htmlfile\\shell\\open\\command")
            return "\"" + Platform(viewer) + "\" record " + m_record + " -nohome \"%1\"";
        return std::nullopt;
    });
    EXPECT_GT(reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, "open", Platform(document).c_str(), nullptr, nullptr, 1)),
              32u);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"-nohome", document}));
}

TEST_F(ProcessTest, ShellErrors)
{
    std::ofstream(m_folder + "/exists.txt") << "x";
    // exists.txt is really there, so its two rows fail for other reasons: in one the working
    // directory is missing, in the other no print command is registered. An empty name is answered
    // like a missing file.
    struct {
        const char* verb;
        std::string file;
        std::string directory;
        UINT_PTR expected;
    } const cases[] = {
        {"open", Platform(m_folder) + "\\absent.txt", "", SE_ERR_FNF},
        {"open", Platform(m_folder) + "\\gone\\absent.txt", "", SE_ERR_PNF},
        {"open", "exists.txt", Platform(m_folder) + "\\gone", SE_ERR_PNF},
        {"print", Platform(m_folder) + "\\exists.txt", "", SE_ERR_NOASSOC},
        {"open", "", "", SE_ERR_FNF},
    };
    for (const auto& c : cases) {
        const auto result = reinterpret_cast<UINT_PTR>(ShellExecuteA(
            nullptr, c.verb, c.file.c_str(), nullptr, c.directory.empty() ? nullptr : c.directory.c_str(), 1));
        EXPECT_EQ(result, c.expected) << c.verb << " " << c.file;
    }
}

// The real registry, when its library is built: ShellExecuteA finds the
// registry's functions in the process, so the library is loaded globally.
TEST_F(ProcessTest, ShellReadsFileTypesFromTheLoadedRegistry)
{
    const std::string library = std::string(VANTOR_BINARY_DIR) + "/lib/libplatform_registry.so";
    if (!fs::exists(library))
        GTEST_SKIP() << "the registry library is not built";
    void* registry = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(registry, nullptr) << dlerror();
    using CreateKey = LONG (*)(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, const SECURITY_ATTRIBUTES*, PHKEY, LPDWORD);
    using SetValue = LONG (*)(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD);
    using CloseKey = LONG (*)(HKEY);
    // The functions are looked up by name, so this test program needs no link to the library and
    // can skip when it is absent.
    const auto create = reinterpret_cast<CreateKey>(dlsym(registry, "RegCreateKeyExA"));
    const auto set = reinterpret_cast<SetValue>(dlsym(registry, "RegSetValueExA"));
    const auto closeKey = reinterpret_cast<CloseKey>(dlsym(registry, "RegCloseKey"));
    ASSERT_TRUE(create && set && closeKey);
    // Going through the signed LONG extends the sign, so with 64-bit handles the value is
    // 0xFFFFFFFF80000000, the form the Windows headers give their predefined keys.
    const HKEY classesRoot = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000000)));
    // Writes a key's default value, which is what a null value name selects. The length passed
    // counts the string's terminator, hence size() + 1.
    const auto setDefault = [&](const std::string& subKey, const std::string& value) {
        HKEY key = nullptr;
        ASSERT_EQ(create(classesRoot, subKey.c_str(), 0, nullptr, 0, 0xF003F, nullptr, &key, nullptr), 0);
        ASSERT_EQ(set(key, nullptr, 0, 1, reinterpret_cast<const BYTE*>(value.c_str()),
                      static_cast<DWORD>(value.size() + 1)),
                  0);
        closeKey(key);
    };
    const std::string viewer = Place("viewer/view");
    setDefault(".vtdoc", "VantorDocument");
    // This test installs no reader, so the extension and its command have to come from the keys
    // written here.
    setDefault("VantorDocument\\shell\\open\\command", "\"" + Platform(viewer) + "\" record " + m_record + " %1");

    const std::string document = m_folder + "/settings.vtdoc";
    std::ofstream(document) << "x";
    EXPECT_GT(reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, "open", Platform(document).c_str(), nullptr, nullptr, 1)),
              32u);
    EXPECT_EQ(Recorded(), std::vector<std::string>{document});
}

} // namespace
