#include <platform/atomic_file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

constexpr mode_t NEW_FILE_MODE = 0644;

// The file a write to `hostPath` must replace: the final target of a link,
// so that renaming over it keeps the link itself.
std::string ReplacedFile(const std::string& hostPath)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(hostPath, error))
        return hostPath;
    const std::filesystem::path target = std::filesystem::weakly_canonical(hostPath, error);
    return error ? hostPath : target.string();
}

int WriteAll(int file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(file, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += static_cast<size_t>(n);
    }
    return 0;
}

// The rename itself reaches the disk only with its folder; a folder that
// cannot be synced leaves the new file in place all the same.
void SyncFolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    fsync(handle);
    close(handle);
}

} // namespace

int WriteWholeFile(const std::string& hostPath, const void* data, size_t size)
{
    const std::string target = ReplacedFile(hostPath);
    std::string temporary = target + ".XXXXXX";
    const int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return errno;
    struct stat existing;
    int failure = fchmod(file, stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NEW_FILE_MODE) == 0
                      ? 0
                      : errno;
    if (!failure)
        failure = WriteAll(file, data, size);
    if (!failure && fsync(file) != 0)
        failure = errno;
    if (close(file) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure) {
        unlink(temporary.c_str());
        return failure;
    }
    SyncFolderOf(target);
    return 0;
}

} // namespace platform::files
