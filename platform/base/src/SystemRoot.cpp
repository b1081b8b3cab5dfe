// The system root: the host folder that stands for the Windows system.
#include <platform/atomic_file.h>
#include <platform/path.h>
#include <platform/system.h>
#include <platform/trace.h>
#include <winbase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names of the modules linked into System32 before; a name listed here is
// never linked again, so deleting a link makes the module absent for good.
constexpr const char* LINKED_MANIFEST = ".vantor-linked";

// The first variable that is set and not empty wins. VANTOR_SYSTEM_ROOT is taken as the root
// itself, while the other two get a subfolder: XDG_DATA_HOME=/data gives /data/vantor/system.
// Without HOME the root lies under /tmp.
std::string DefaultRoot()
{
    if (const char* root = std::getenv("VANTOR_SYSTEM_ROOT"); root && *root)
        return root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/vantor/system";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/vantor/system";
}

// A file that is missing or cannot be opened gives an empty set, which is the normal state of a
// new root: every module then counts as not yet linked.
std::set<std::string> ReadManifest(const fs::path& file)
{
    std::set<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            names.insert(line);
    }
    return names;
}

void WriteManifest(const fs::path& file, const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text.append(name).push_back('\n');
    // A manifest that cannot be written keeps its old names; the links are made either way.
    (void)platform::files::WriteWholeFile(file.string(), text);
}

void LinkModules(const fs::path& system32, const std::string& source)
{
    // The error_code overloads report failure without throwing. A missing source folder is an
    // ordinary case and leaves System32 as it is.
    std::error_code error;
    if (source.empty() || !fs::is_directory(source, error))
        return;
    const fs::path manifest = system32 / LINKED_MANIFEST;
    std::set<std::string> linked = ReadManifest(manifest);
    bool changed = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || linked.count(name))
            continue;
        const fs::path link = system32 / name;
        // symlink_status looks at the link itself and not at its target, so a dangling link counts
        // as present. Whatever already has this name in System32 is kept.
        if (!fs::exists(fs::symlink_status(link, error)))
            fs::create_symlink(entry.path(), link, error);
        // Recorded even when something already stood at that path, so the module is not considered
        // again on the next start.
        linked.insert(name);
        changed = true;
    }
    if (changed)
        WriteManifest(manifest, linked);
}

} // namespace

namespace platform::system {

void PrepareRoot(const std::string& root, const std::string& moduleSource)
{
    std::error_code error;
    const fs::path windows = fs::path(root) / "Windows";
    const fs::path system32 = windows / "System32";
    // Parent folders are created along the way, so "drivers" brings Windows and System32 with it.
    // Errors are not looked at here; the check for System32 below decides whether to go on.
    for (const fs::path& folder : {system32 / "drivers", windows / "System", fs::path(root) / "Program Files"})
        fs::create_directories(folder, error);
    if (!fs::is_directory(system32, error)) {
        platform::Trace(platform::TraceChannel::Api, "cannot create the system root %s", root.c_str());
        return;
    }
    // Processes that start together set up one root: one at a time.
    const int lock = open((fs::path(root) / ".setup.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The lock covers reading the manifest, linking and writing it back, so one process cannot
    // overwrite names another has just added. If the lock file cannot be opened, the setup goes on
    // without it.
    if (lock >= 0)
        flock(lock, LOCK_EX);
    LinkModules(system32, moduleSource);
    if (lock >= 0)
        close(lock);
}

} // namespace platform::system

namespace {

// Copies `text` into the caller's buffer with the platform's length rules.
UINT CopyFolderName(const std::string& text, LPSTR buffer, UINT size)
{
    // A buffer that is missing or too short stays untouched and the result is the size needed,
    // terminator included; on success it is the length without it. For the 10 characters of
    // "C:\Windows", size 10 returns 11 and size 11 returns 10.
    if (!buffer || text.size() >= size)
        return static_cast<UINT>(text.size() + 1);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<UINT>(text.size());
}

} // namespace

namespace platform::system {

const std::string& RootFolder()
{
    static std::once_flag once;
    static std::string root;
    // Threads that arrive during the setup wait for it to finish. PrepareRoot gets the root as an
    // argument and must not call RootFolder, which would enter this same call_once again and hang.
    std::call_once(once, [] {
        std::error_code error;
        root = fs::absolute(DefaultRoot(), error).lexically_normal().string();
        // Normalizing keeps a trailing slash, so "/srv/a/../b/" has become "/srv/b/" and is cut to
        // "/srv/b" before "/Windows" is appended. A root of "/" alone is kept.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        PrepareRoot(root, ModuleSourceFolder());
    });
    return root;
}

std::string WindowsFolder() { return RootFolder() + "/Windows"; }

std::string System32Folder() { return WindowsFolder() + "/System32"; }

std::string ModuleSourceFolder()
{
    Dl_info info{};
    // Asking for the address of this very function finds the binary that contains it. With that at
    // /opt/app/lib.so the modules are expected in /opt/app/system32. The empty result on failure
    // makes LinkModules do nothing.
    if (!dladdr(reinterpret_cast<void*>(&ModuleSourceFolder), &info) || !info.dli_fname)
        return {};
    std::error_code error;
    const fs::path library = fs::weakly_canonical(info.dli_fname, error);
    return (library.parent_path() / "system32").string();
}

} // namespace platform::system

extern "C" UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    // The buffer rules apply to the converted path, not to the host path. The first call may also
    // set up the whole root.
    return CopyFolderName(platform::path::FromHost(platform::system::WindowsFolder()), buffer, size);
}

extern "C" UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    return CopyFolderName(platform::path::FromHost(platform::system::System32Folder()), buffer, size);
}
