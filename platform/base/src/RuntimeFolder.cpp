#include <platform/system.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system {

std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? std::string(runtime) + "/vantor"
                                                   : "/tmp/vantor-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    // Lock files and sockets of the user live here: a folder that another
    // user owns or can write into is not used.
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 022))
        return {};
    return folder;
}

} // namespace platform::system
