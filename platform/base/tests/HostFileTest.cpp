/*
 * Checks the file calls on handles from OpenHostFile: how files are created or opened, what each
 * access right permits, and how paths are matched. Most checks pair a result with the last error,
 * since some successful opens also report through it. Every test gets its own folder, so files
 * left by one cannot change the outcome of another.
 */
#include <windows.h>
#include <platform/path.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::files::OpenHostFile;

struct HostFileTest : ::testing::Test {
    std::string folder = vantor_test::MakeScratchSubfolder("files");
    std::string Path(const char* name) const { return folder + "/" + name; }
};

TEST_F(HostFileTest, CreationDispositionsAnswerAsThePlatform)
{
    struct Case {
        DWORD disposition;
        bool fileExists;
        bool opens;
        DWORD lastError;
    };
    // CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and still set
    // ERROR_ALREADY_EXISTS, which is how a caller learns that the file was there.
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS},         {CREATE_NEW, true, false, ERROR_FILE_EXISTS},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS},      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, {OPEN_EXISTING, true, true, ERROR_SUCCESS},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS},        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each row keeps the rows independent of each other.
        const std::string path = Path(("f" + std::to_string(n++)).c_str());
        if (c.fileExists) {
            // CREATE_NEW would fail if the name were already in use, so the "old" file is known to
            // be this one, 3 bytes long.
            HANDLE h = OpenHostFile(path.c_str(), GENERIC_WRITE, CREATE_NEW, 0);
            DWORD written = 0;
            ASSERT_TRUE(WriteFile(h, "old", 3, &written, nullptr));
            CloseHandle(h);
        }
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.fileExists);
        HANDLE h = OpenHostFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, c.disposition, 0);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        // The last error is not cleared beforehand. The third row follows a refused open, so its
        // ERROR_SUCCESS shows that a plain success overwrites the old error.
        EXPECT_EQ(GetLastError(), c.lastError);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        const bool truncates = c.disposition == CREATE_ALWAYS || c.disposition == TRUNCATE_EXISTING;
        // An existing file keeps its 3 bytes with OPEN_EXISTING and OPEN_ALWAYS; new and truncated
        // files have 0.
        EXPECT_EQ(GetFileSize(h, nullptr), c.fileExists && !truncates ? 3u : 0u);
        CloseHandle(h);
    }
}

TEST_F(HostFileTest, ReadWriteSeekAndAccessRights)
{
    const std::string path = Path("data.bin");
    HANDLE h = OpenHostFile(path.c_str(), GENERIC_WRITE, CREATE_ALWAYS, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &count, nullptr));
    EXPECT_EQ(count, 10u);
    char buffer[16] = {};
    EXPECT_FALSE(ReadFile(h, buffer, 4, &count, nullptr)); // opened for writing only
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(h);

    h = OpenHostFile(path.c_str(), GENERIC_READ, OPEN_EXISTING, 0);
    // Three bytes back from the end of 10 is offset 7.
    EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(std::string(buffer, count), "789"); // short read at the end is success
    // At the end of the file a read still succeeds; a count of 0 is the only sign of the end.
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 0u);
    // A refused seek is told from a valid position by the last error, since the return value alone
    // can be ambiguous.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_FALSE(WriteFile(h, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(h);
    EXPECT_FALSE(WriteFile(h, "x", 1, &count, nullptr)); // closed
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(HostFileTest, PathsAttributesAndDeletion)
{
    const std::string path = Path("Note.TXT");
    // Closed at once: only the empty file is wanted.
    CloseHandle(OpenHostFile(path.c_str(), GENERIC_WRITE, CREATE_NEW, 0));
    // Platform syntax and a name that differs only in case reach the same file.
    const std::string platformPath = platform::path::FromHost(folder) + "\\note.txt";
    EXPECT_EQ(GetFileAttributesA(platformPath.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // A folder exists but cannot be opened as a file, so the error is access denied, not "not
    // found".
    EXPECT_EQ(OpenHostFile(folder.c_str(), GENERIC_READ, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A missing parent folder gives ERROR_PATH_NOT_FOUND, while a missing file in an existing
    // folder, as at the end of this test, gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(OpenHostFile(Path("missing/x.txt").c_str(), GENERIC_WRITE, CREATE_NEW, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(DeleteFileA(platformPath.c_str()));
    // Deleted under the lower-case name, gone under the original one.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

} // namespace
