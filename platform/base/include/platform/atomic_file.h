// Writing a host file whole or not at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::files {

// Writes `size` bytes to the host file `hostPath` through a temporary file
// beside it, flushed to disk and then renamed over the target, so readers
// see either the old file or the whole new one. A symbolic link is written
// through (the link stays, its target changes); an existing file keeps its
// permission bits, a new one gets 0644. On failure the temporary is removed
// and the old file is untouched. Returns 0, or the errno of the step that
// failed (ENOENT or ENOTDIR when the folder is missing).
[[nodiscard]] int WriteWholeFile(const std::string& hostPath, const void* data, size_t size);

[[nodiscard]] inline int WriteWholeFile(const std::string& hostPath, std::string_view bytes)
{
    return WriteWholeFile(hostPath, bytes.data(), bytes.size());
}

} // namespace platform::files
