// Writing a file whole or not at all.
#pragma once

#include <windef.h>

#include <string>
#include <vector>

namespace platform::gdi {

// Writes the bytes beside the target, flushes them and renames the result
// into place, so readers see the old file or the whole new one.
[[nodiscard]] bool WriteFileAtomically(const std::string& strHostPath, const std::vector<BYTE>& vecBytes);

} // namespace platform::gdi
