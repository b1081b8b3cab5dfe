/*
 * Writes to a uniquely named temporary file next to the target and renames it over the target once
 * the data is flushed; on failure it deletes the temporary and returns false.
 */
#include "AtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::gdi {

bool WriteFileAtomically(const std::string& strHostPath, const std::vector<BYTE>& vecBytes)
{
    std::string strTemporary = strHostPath + ".XXXXXX";
    const int fd = mkostemp(strTemporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file readable by its owner only.
    fchmod(fd, 0644);
    size_t nWritten = 0;
    while (nWritten < vecBytes.size()) {
        const ssize_t n = write(fd, vecBytes.data() + nWritten, vecBytes.size() - nWritten);
        if (n <= 0)
            break;
        nWritten += static_cast<size_t>(n);
    }
    const bool bComplete = nWritten == vecBytes.size() && fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    if (close(fd) != 0 || !bComplete || std::rename(strTemporary.c_str(), strHostPath.c_str()) != 0) {
        unlink(strTemporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform::gdi
