// Finding and starting programs for WinExec and ShellExecuteA: the search
// folders of the platform, posix_spawn with an argument vector (never a
// shell), and the platform's error codes for what went wrong.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

class CProgramStarter {
public:
    // A program by its platform name: a path is used as given; a bare name
    // is searched in `firstFolder` (when given), the program's folder, the
    // current folder, System32, the Windows folder and the host's PATH.
    // Each name is tried as written, then with ".exe". Nothing when absent.
    static std::optional<std::string> FindProgram(const std::string& name, const std::string& firstFolder = {});

    // A host tool (xdg-open) in the host's PATH only.
    static std::optional<std::string> FindOnHostPath(const std::string& name);

    // Starts `hostProgram` with `arguments` (argv[1...]) in `hostFolder`
    // (empty: the current folder). ERROR_SUCCESS, or the Win32 error of the
    // failure (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_FORMAT,
    // ERROR_NOT_ENOUGH_MEMORY...). The child is reaped when it ends.
    static DWORD Start(const std::string& hostProgram, const std::vector<std::string>& arguments,
                       const std::string& hostFolder = {});

    // ERROR_PATH_NOT_FOUND when the name's folder is missing, else
    // ERROR_FILE_NOT_FOUND: what a failed search reports.
    static DWORD NotFoundError(const std::string& name);

    static bool IsExecutableFile(const std::string& hostPath);
};

} // namespace platform
