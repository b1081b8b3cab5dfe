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

// The running program's path as the platform presents it: our programs
// have no extension on the host, but a program on the platform is a
// ".exe", and callers build names from that (a log file "<name>.log", a
// key by "<name>.exe"). A host name with an extension is kept as it is.
// Paths naming the presented file resolve to the program (ResolveHost).
std::string PresentedProgramPath();

} // namespace platform::module
