/*
 * Resolves platform program names to host paths and starts host programs as child processes. A
 * caller first gets a path from one of the two searches, then passes it to Start, or asks
 * NotFoundError which error a failed search should report. The class keeps no state: each search
 * reads PATH anew, and FindProgram the current folder too, so changes to them count from the next
 * call. Start returns once the child is spawned and leaves waiting for its end to a detached
 * thread.
 */
#include "ProgramStarter.h"

#include <platform/module.h>
#include <platform/path.h>
#include <platform/system.h>
#include <platform/trace.h>
#include <winerror.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. Start passes it on so that the child inherits the
// environment.
extern char** environ;

namespace platform {

namespace {

bool IsFile(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasSeparator(const std::string& name) { return name.find_first_of("\\/") != std::string::npos; }

std::string CurrentFolder()
{
    char folder[PATH_MAX];
    // If getcwd fails, "." still names the current folder.
    return getcwd(folder, sizeof folder) ? folder : ".";
}

void AppendHostPath(std::vector<std::string>& folders)
{
    const char* hostPath = std::getenv("PATH");
    std::string_view rest = hostPath ? hostPath : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        // Empty entries are skipped, so "/bin::/usr/bin" gives two folders and does not add the
        // current one.
        if (colon != 0)
            folders.emplace_back(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
}

// The order of the pushes is the search order, and the first folder with a match wins.
std::vector<std::string> SearchFolders(const std::string& firstFolder)
{
    std::vector<std::string> folders;
    if (!firstFolder.empty())
        folders.push_back(firstFolder);
    folders.push_back(module::ProgramFolder());
    folders.push_back(CurrentFolder());
    folders.push_back(system::System32Folder());
    folders.push_back(system::WindowsFolder());
    AppendHostPath(folders);
    return folders;
}

} // namespace

bool CProgramStarter::IsExecutableFile(const std::string& hostPath)
{
    // The file test is needed because access with X_OK also succeeds on a folder that may be
    // entered.
    return IsFile(hostPath) && access(hostPath.c_str(), X_OK) == 0;
}

std::optional<std::string> CProgramStarter::FindProgram(const std::string& name, const std::string& firstFolder)
{
    if (name.empty())
        return std::nullopt;
    // Only the file name is tested, so a dot in a folder name does not count. "tool" is also tried
    // as "tool.exe", but "setup.v2" only as written.
    const bool hasExtension = path::FileName(name).find('.') != std::string_view::npos;
    std::vector<std::string> spellings{name};
    if (!hasExtension)
        spellings.push_back(name + ".exe");
    // Spellings form the outer loop, so "tool" in the last folder is preferred to "tool.exe" in
    // the first.
    for (const std::string& spelling : spellings) {
        if (HasSeparator(spelling)) {
            std::string host = path::ResolveHost(spelling);
            if (IsFile(host))
                return host;
            continue;
        }
        for (const std::string& folder : SearchFolders(firstFolder)) {
            std::string host = path::ResolveHost(path::FromHost(folder) + "\\" + spelling);
            if (IsFile(host))
                return host;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CProgramStarter::FindOnHostPath(const std::string& name)
{
    std::vector<std::string> folders;
    AppendHostPath(folders);
    for (const std::string& folder : folders) {
        std::string host = folder + "/" + name;
        // Unlike FindProgram, this passes over files without execute permission and goes on to the
        // next folder.
        if (IsExecutableFile(host))
            return host;
    }
    return std::nullopt;
}

DWORD CProgramStarter::NotFoundError(const std::string& name)
{
    if (!HasSeparator(name))
        return ERROR_FILE_NOT_FOUND;
    const std::string folder(path::Folder(name));
    struct stat info;
    const bool folderExists = folder.empty() || (stat(path::ResolveHost(folder).c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD CProgramStarter::Start(const std::string& hostProgram, const std::vector<std::string>& arguments,
                             const std::string& hostFolder)
{
    if (!IsFile(hostProgram))
        return ERROR_FILE_NOT_FOUND;
    if (access(hostProgram.c_str(), X_OK) != 0)
        return ERROR_BAD_FORMAT;

    // The array borrows the strings' own buffers, which must stay unchanged until posix_spawn
    // returns. The casts only satisfy its signature.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(hostProgram.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets standard input and output only, never our lock files
    // or sockets.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!hostFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, hostFolder.c_str());
    pid_t child = -1;
    // posix_spawn returns the error number itself, so errno is not read.
    const int error = posix_spawn(&child, hostProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Trace(TraceChannel::Api, "starting %s failed: errno %d", hostProgram.c_str(), error);
        switch (error) {
        case ENOENT:
        case ENOTDIR:
            // The program was seen to exist above, so with a folder given the missing path is
            // taken to be the folder.
            return hostFolder.empty() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOMEM:
        case EAGAIN:
        case E2BIG:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_BAD_FORMAT;
        }
    }
    // Without a waitpid the ended child would stay a zombie. The thread outlives this call, so it
    // captures the pid by value.
    std::thread([child] {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return ERROR_SUCCESS;
}

} // namespace platform
