/*
 * Checks that WriteWholeFile replaces a file completely or leaves it as it was, and returns 0 or
 * an errno value. Each test works in a new folder and counts its entries at the end, which exposes
 * any temporary file left behind.
 */
#include <platform/atomic_file.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::files::WriteWholeFile;

struct AtomicFileTest : ::testing::Test {
    std::string folder = vantor_test::MakeScratchSubfolder("whole");
    std::string Path(const char* name) const { return folder + "/" + name; }

    // A file that cannot be opened also reads as an empty string, so a check for "" needs the
    // entry count to show that the file exists.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keeps the permission, set-id and sticky bits and drops the file type; 0 means stat failed.
    static mode_t Mode(const std::string& path)
    {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // Only the names given: no temporary left beside them.
    size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions)
{
    const std::string path = Path("settings.ini");
    ASSERT_EQ(WriteWholeFile(path, "first"), 0);
    EXPECT_EQ(Read(path), "first");
    EXPECT_EQ(Mode(path), 0644u);

    // A mode other than the 0644 of a new file shows that replacing carries over the old file's
    // permissions.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(WriteWholeFile(path, std::string(100000, 'x')), 0);
    EXPECT_EQ(Read(path), std::string(100000, 'x'));
    EXPECT_EQ(Mode(path), 0600u);
    ASSERT_EQ(WriteWholeFile(path, ""), 0);
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, WritesThroughALinkAndKeepsTheLink)
{
    const std::string target = Path("real.ini");
    const std::string link = Path("link.ini");
    ASSERT_EQ(WriteWholeFile(target, "old"), 0);
    fs::create_symlink(target, link);
    ASSERT_EQ(WriteWholeFile(link, "new"), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    // The two entries are the link and its target.
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string path = Path("screen.png");
    ASSERT_EQ(WriteWholeFile(path, "old contents"), 0);

    // A file size limit makes the write itself fail part way (EFBIG).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the process by default; when it is ignored, the write returns EFBIG
    // instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so the saved value can be restored. 4096 bytes is less than the
    // 10000 written below.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int failure = WriteWholeFile(path, std::string(10000, 'n'));
    // The limit covers the whole process, so it is lifted before any check can report.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(failure, EFBIG);
    EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, RefusalsNameTheirCauseAndLeaveNothing)
{
    EXPECT_EQ(WriteWholeFile(Path("missing/file.ini"), "x"), ENOENT);

    // A folder in the way: the rename fails after the temporary was written.
    fs::create_directory(Path("taken"));
    EXPECT_NE(WriteWholeFile(Path("taken"), "x"), 0);
    EXPECT_TRUE(fs::is_directory(Path("taken")));
    // The one entry is the folder "taken" itself.
    EXPECT_EQ(FilesInFolder(), 1u);
}

} // namespace
