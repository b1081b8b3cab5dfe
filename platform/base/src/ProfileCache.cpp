/*
 * Keeps parsed profile files in memory and reuses them while the file on disk looks unchanged.
 * Load compares a fresh stamp with the stored one; if they differ, or the entry is not settled, it
 * reads and parses the file again. One mutex guards the map and the use counter and stays held
 * while reading. Results are shared and const, so a caller can keep one after its entry is gone.
 */
#include "ProfileCache.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t MAX_PROFILE_BYTES = 64u << 20;
constexpr size_t MAX_ENTRIES = 32;
constexpr int64_t SETTLE_NS = 2'000'000'000;

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

} // namespace

CProfileCache::tagSTAMP CProfileCache::StampOf(const struct stat& info)
{
    return tagSTAMP{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                    static_cast<uint64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

CProfileCache& CProfileCache::Instance()
{
    static CProfileCache* s_pCache = new CProfileCache; // outlives static destructors
    return *s_pCache;
}

std::shared_ptr<const CProfileFile> CProfileCache::Load(const std::string& hostPath, ELoad* pResult)
{
    std::lock_guard lock(m_mutex);
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0) {
        // errno is taken before other calls can overwrite it. A missing file yields an empty
        // profile, other failures yield null.
        const bool bMissing = errno == ENOENT;
        m_mapEntries.erase(hostPath);
        *pResult = bMissing ? ELoad::Missing : ELoad::Failed;
        return bMissing ? std::make_shared<const CProfileFile>() : nullptr;
    }
    const auto it = m_mapEntries.find(hostPath);
    if (it != m_mapEntries.end() && it->second.bSettled && it->second.stamp == StampOf(info)) {
        it->second.lastUse = ++m_uUses;
        *pResult = ELoad::Ok;
        return it->second.spFile;
    }

    // Read through one descriptor, so that the stamps are those of the
    // bytes read even when the file is replaced meanwhile.
    *pResult = ELoad::Failed;
    const int file = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        // The file can vanish between stat and open, which still counts as missing.
        if (errno == ENOENT) {
            *pResult = ELoad::Missing;
            return std::make_shared<const CProfileFile>();
        }
        return nullptr;
    }
    std::string text;
    // This fstat overwrites info, so the stamp stored below describes the opened file.
    bool bRead = fstat(file, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= MAX_PROFILE_BYTES;
    char chunk[65536];
    ssize_t got = 0;
    // The size is checked again here because the file may grow while it is read.
    while (bRead && (got = read(file, chunk, sizeof chunk)) > 0 && text.size() <= MAX_PROFILE_BYTES)
        text.append(chunk, static_cast<size_t>(got));
    close(file);
    if (!bRead || got < 0 || text.size() > MAX_PROFILE_BYTES) {
        m_mapEntries.erase(hostPath);
        return nullptr;
    }

    auto spFile = std::make_shared<const CProfileFile>(CProfileFile::Parse(text));
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const tagSTAMP stamp = StampOf(info);
    // A file changed moments ago could change again within the same timestamp, so its entry is not
    // reused. Modified at 10.0 s and read at 11.5 s it is unsettled; a read at 12.0 s settles it.
    const bool bSettled = Nanoseconds(now) - stamp.modifiedNs >= SETTLE_NS;
    // Only a new path can grow the map, so only then is the least recently used entry dropped.
    if (m_mapEntries.size() >= MAX_ENTRIES && m_mapEntries.find(hostPath) == m_mapEntries.end()) {
        auto oldest = m_mapEntries.begin();
        for (auto candidate = m_mapEntries.begin(); candidate != m_mapEntries.end(); ++candidate)
            if (candidate->second.lastUse < oldest->second.lastUse)
                oldest = candidate;
        m_mapEntries.erase(oldest);
    }
    m_mapEntries[hostPath] = tagENTRY{stamp, bSettled, ++m_uUses, spFile};
    *pResult = ELoad::Ok;
    return spFile;
}

// Makes the next Load read the file again, whatever its stamp says.
void CProfileCache::Forget(const std::string& hostPath)
{
    std::lock_guard lock(m_mutex);
    m_mapEntries.erase(hostPath);
}

} // namespace platform
