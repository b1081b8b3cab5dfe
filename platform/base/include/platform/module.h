// Host-side view of loaded modules, for areas that read a module's own file
// (resources, version information) from its instance handle.
#pragma once

#include <windef.h>

#include <optional>
#include <string>

namespace platform::module {

// The host path of a loaded module (NULL: the running program), or nothing
// when the handle is not a loaded module.
std::optional<std::string> HostPath(HMODULE module);

// The running program's host path and folder (of /proc/self/exe).
std::string ProgramPath();
std::string ProgramFolder();

} // namespace platform::module
