/*
 * Lets one process at a time own the card state, by holding an flock lock on a file beside the
 * registry database. Claim returns an owner whose descriptor carries the lock, or null with the
 * reason in *pstrWhy; destroying the owner gives the lock up.
 */
#include <driver/CCardStateOwner.h>

#include <platform/registry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace driver {

CCardStateOwner::~CCardStateOwner()
{
    close(m_fd);
}

std::unique_ptr<CCardStateOwner> CCardStateOwner::Claim(const std::string& who, std::string* pstrWhy)
{
    const std::string database = platform::registry::DatabasePath();
    const std::string path = database + ".card-owner";
    // Before the registry's first use its folder may not exist yet.
    std::error_code ignored;
    // A failure here is ignored because open then fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(database).parent_path(), ignored);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *pstrWhy = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder to leave.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char holder[256] = {};
        const ssize_t got = pread(fd, holder, sizeof holder - 1, 0);
        std::string text = got > 0 ? std::string(holder, static_cast<size_t>(got)) : std::string("another process");
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        close(fd);
        *pstrWhy = "the card's state in " + database + " belongs to " + text;
        return nullptr;
    }
    // The lock is what counts; the name only makes the next refusal clearer.
    const std::string line = who + " (pid " + std::to_string(getpid()) + ")\n";
    // Without the truncation, a shorter name would leave the end of the previous, longer one
    // behind.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, line.data(), line.size(), 0);
    }
    return std::unique_ptr<CCardStateOwner>(new CCardStateOwner(fd));
}

} // namespace driver
