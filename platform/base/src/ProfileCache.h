// Parsed profile files kept between calls, so that a program reading its
// language file one text at a time parses it once. An entry serves only
// while the file on disk is the one that was read: the same device, inode,
// size, modification and change time (a replaced file has a new inode; a
// file written in place and given back its old time has a new change
// time). A file modified in the last two seconds is read again on every
// call: a second change within the file system's timestamp granularity
// (up to two seconds) could leave every stamp as it was.
#pragma once

#include "ProfileFile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct stat;

namespace platform {

class CProfileCache {
public:
    static CProfileCache& Instance();

    enum class ELoad { Ok, Missing, Failed };
    // The file as it is now. A missing file gives an empty profile and
    // Missing; a file that cannot be read (or is not a regular file, or is
    // larger than 64 MB) gives nullptr and Failed.
    std::shared_ptr<const CProfileFile> Load(const std::string& hostPath, ELoad* pResult);
    // Drops the entry of a file this process has just written.
    void Forget(const std::string& hostPath);

private:
    struct tagSTAMP {
        uint64_t device = 0, inode = 0, size = 0;
        int64_t modifiedNs = 0, changedNs = 0;
        bool operator==(const tagSTAMP&) const = default;
    };
    static tagSTAMP StampOf(const struct stat& info);

    struct tagENTRY {
        tagSTAMP stamp;
        bool bSettled = false; // old enough that its stamps tell every change
        uint64_t lastUse = 0;
        std::shared_ptr<const CProfileFile> spFile;
    };

    std::mutex m_mutex;
    std::unordered_map<std::string, tagENTRY> m_mapEntries;
    uint64_t m_uUses = 0;
};

} // namespace platform
