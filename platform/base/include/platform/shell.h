// How the shell calls reach the registry. The registry is an area above this
// one, so ShellExecuteA finds its functions in the running process (when the
// registry library is loaded); tests may put a reader of their own in place.
#pragma once

#include <windef.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::shell {

// The default (unnamed) string value of `root`\`subKey`, or nothing.
using RegistryDefaultReader = std::function<std::optional<std::string>(HKEY root, const std::string& subKey)>;

// Replaces the reader; an empty function restores the registry's.
void SetRegistryDefaultReader(RegistryDefaultReader reader);
std::optional<std::string> ReadRegistryDefault(HKEY root, const std::string& subKey);

} // namespace platform::shell
