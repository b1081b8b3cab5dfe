/*
 * Checks the version-information calls against two kinds of file: the test program itself, which
 * carries a version block, and files that have none. OwnBlock fetches the block as a caller would,
 * size first and then data, and lookups of strings go through QueryString, which turns a failed
 * lookup into a marker text so that hits and misses compare alike. The expected values mirror the
 * resource built into the test program, so the two must change together.
 */
#include <platform/module.h>
#include <platform/path.h>
#include <windows.h>
#include <winver.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// The test program's own version block (see CMakeLists.txt).
std::vector<uint8_t> OwnBlock()
{
    const std::string self = platform::path::FromHost(platform::module::ProgramPath());
    // Starts at a nonzero value, so the check for 0 below proves that the call wrote it.
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeA(self.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<uint8_t> block(size);
    EXPECT_GT(size, 0u);
    EXPECT_TRUE(GetFileVersionInfoA(self.c_str(), 0, size, block.data()));
    return block;
}

std::string QueryString(const void* block, const char* subBlock)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block, subBlock, &value, &length))
        return "<none>";
    // The text is read up to its terminator, while the reported length counts the terminator too:
    // "AM20" must report 5.
    const std::string text(static_cast<const char*>(value));
    EXPECT_EQ(length, text.size() + 1) << subBlock;
    return text;
}

TEST(VersionInfo, FixedInfoAndTranslation)
{
    const std::vector<uint8_t> block = OwnBlock();
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    // Each half holds two 16-bit numbers, high word first, so these two values together read as
    // version 1.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileType, VFT_APP);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    // Language first, then code page; written as hex digits the pair gives "040904b0", the string
    // table name that the other lookups use.
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 0x04b0);
}

TEST(VersionInfo, StringTableLookups)
{
    const std::vector<uint8_t> block = OwnBlock();
    // The second case shows that table and key names match in either letter case. The misses cover
    // an absent key, another language, a path that stops at the table, a malformed table name and
    // an unknown root.
    struct {
        const char* subBlock;
        const char* expected;
    } const cases[] = {
        {"\\StringFileInfo\\040904b0\\FileDescription", "RIAA Filter"},
        {"\\StringFileInfo\\040904B0\\originalfilename", "QX_RIAA.ax"},
        {"\\StringFileInfo\\040904b0\\OLESelfRegister", "AM20"},
        {"\\StringFileInfo\\040904b0\\Equation", "a=b"},
        {"\\StringFileInfo\\040904b0\\Comments", "-"},
        {"\\StringFileInfo\\040904b0\\LegalCopyright", "<none>"},
        {"\\StringFileInfo\\040704b0\\FileDescription", "<none>"},
        {"\\StringFileInfo\\040904b0", "<none>"},
        {"\\StringFileInfo\\0409\\FileDescription", "<none>"},
        {"\\Nonsense", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryString(block.data(), c.subBlock), c.expected) << c.subBlock;
}

TEST(VersionInfo, FilesWithoutAResourceAnswerAsThePlatformDoes)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("version");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // queries run.
    std::ofstream(folder + "/notes.txt") << "plain text, no headers";
    // The last case asks for the file by an upper-case name: a bad-format error, not a
    // file-not-found one, shows that it was found regardless of case.
    struct {
        std::string path;
        DWORD error;
    } const cases[] = {
        {BASE_PROBE_MODULE, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {platform::path::FromHost(folder) + "\\missing.dll", ERROR_FILE_NOT_FOUND},
        {platform::path::FromHost(folder) + "\\NOTES.TXT", ERROR_BAD_FORMAT},
    };
    for (const auto& c : cases) {
        DWORD handle = 7;
        // Cleared so that an error left by an earlier case cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), &handle), 0u) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        EXPECT_EQ(handle, 0u);
        uint8_t buffer[256];
        EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, sizeof buffer, buffer)) << c.path;
    }
}

TEST(VersionInfo, ShortBufferGetsACutBlockThatLookupsRespect)
{
    const std::vector<uint8_t> whole = OwnBlock();
    const std::string self = platform::path::FromHost(platform::module::ProgramPath());
    // A heap copy of exactly the cut size, so a lookup past it is caught.
    for (const DWORD size : {8u, 60u, static_cast<DWORD>(whole.size() - 3)}) {
        auto cut = std::make_unique<uint8_t[]>(size);
        ASSERT_TRUE(GetFileVersionInfoA(self.c_str(), 0, size, cut.get())) << size;
        // Even the cut that loses only three bytes must miss this string, which the whole block
        // answers with "a=b".
        EXPECT_EQ(QueryString(cut.get(), "\\StringFileInfo\\040904b0\\Equation"), "<none>") << size;
        void* value = nullptr;
        UINT length = 0;
        EXPECT_EQ(VerQueryValueA(cut.get(), "\\", &value, &length), size >= 68) << size;
    }
}

} // namespace
