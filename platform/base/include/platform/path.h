// Paths as the system's code sees them, over the host file system.
//
// The system builds paths with backslashes ("%s\%s", "cut at the last
// backslash"). Paths the platform hands out use '\' as separator over the
// host's folders ("\home\ann\vantor\bin\vantor"); every platform call that
// takes a path accepts either separator and turns '\' into '/' before the
// host sees it. Nothing here interprets ".." or other syntax: a path is a
// file name, not a command.
#pragma once

#include <string>
#include <string_view>

namespace platform::path {

// "\a\b.ini" or "/a/b.ini" -> "/a/b.ini".
std::string ToHost(std::string_view platformPath);
// "/a/b.ini" -> "\a\b.ini".
std::string FromHost(std::string_view hostPath);
// Everything after the last separator of either kind.
std::string_view FileName(std::string_view path);
// Everything before the last separator (empty when there is none).
std::string_view Folder(std::string_view path);

// The host path of an existing file or folder named by a platform path,
// whose names the platform's file system compares without case: the exact
// path when it exists, else each missing name matched without case against
// its folder ("...\system32\drivers" finds "System32/drivers"). When
// nothing matches, the exact host path (which then does not exist).
std::string ResolveHost(std::string_view platformPath);

} // namespace platform::path
