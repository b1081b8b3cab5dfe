// Modules: LoadLibraryA and friends over the dynamic loader.
//
// An HMODULE is the loader's handle of the shared object. The table below
// knows every handle this process was given, so a stale or foreign handle
// is refused instead of reaching the loader, and counts LoadLibraryA calls so
// FreeLibrary never drops a reference it did not take.
#include <platform/module.h>
#include <platform/path.h>
#include <platform/system.h>
#include <platform/trace.h>
#include <winbase.h>

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

struct tagMODULE_ENTRY {
    std::string hostPath;
    unsigned loadCount = 0; // references taken by LoadLibraryA
};

struct ModuleTable {
    std::mutex mutex;
    std::unordered_map<void*, tagMODULE_ENTRY> modules;
};

ModuleTable& Table()
{
    static ModuleTable table;
    return table;
}

void* ProgramHandle()
{
    static void* const handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

bool IsFile(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasSeparator(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

// The platform's rule for module names: no extension means ".dll"; a
// trailing dot means "no extension, really".
std::string WithDefaultExtension(std::string_view name)
{
    const std::string_view file = platform::path::FileName(name);
    if (!file.empty() && file.back() == '.')
        return std::string(name.substr(0, name.size() - 1));
    if (file.find('.') == std::string_view::npos)
        return std::string(name) + ".dll";
    return std::string(name);
}

// Where a module name leads on the host: candidates in search order.
std::vector<std::string> Candidates(std::string_view name)
{
    const std::string fileName = WithDefaultExtension(name);
    if (HasSeparator(fileName))
        return {platform::path::ResolveHost(fileName)};
    std::vector<std::string> candidates;
    for (const std::string& folder : {platform::module::ProgramFolder(), platform::system::System32Folder()})
        candidates.push_back(platform::path::ResolveHost(platform::path::FromHost(folder) + "\\" + fileName));
    return candidates;
}

// The loader's own name of a handle it gave us (link-time libraries).
std::string LoaderPath(void* handle)
{
    if (handle == ProgramHandle())
        return platform::module::ProgramPath();
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return map->l_name;
}

// The platform's errors for a file that exists but does not load: a missing
// library it needs, a missing function it imports, or not a module at all.
DWORD LoadFailureError(const char* reason)
{
    const std::string_view text = reason ? reason : "";
    if (text.find("undefined symbol") != std::string_view::npos)
        return ERROR_PROC_NOT_FOUND;
    if (text.find("cannot open shared object file") != std::string_view::npos)
        return ERROR_MOD_NOT_FOUND;
    return ERROR_BAD_EXE_FORMAT;
}

bool SameFileName(const std::string& hostPath, const std::string& fileName)
{
    return strcasecmp(std::string(platform::path::FileName(hostPath)).c_str(), fileName.c_str()) == 0;
}

} // namespace

namespace platform::module {

std::string ProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string ProgramFolder() { return std::string(path::Folder(ProgramPath())); }

std::string PresentedProgramPath()
{
    std::string path = ProgramPath();
    if (!path.empty() && path::FileName(path).find('.') == std::string_view::npos)
        path += ".exe";
    return path;
}

std::optional<std::string> HostPath(HMODULE module)
{
    void* handle = module ? reinterpret_cast<void*>(module) : ProgramHandle();
    if (handle == ProgramHandle())
        return ProgramPath();
    ModuleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.modules.find(handle);
    if (found == table.modules.end())
        return std::nullopt;
    return found->second.hostPath;
}

} // namespace platform::module

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR fileName)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (const std::string& candidate : Candidates(fileName)) {
        if (!IsFile(candidate))
            continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            Trace(TraceChannel::Api, "LoadLibraryA(%s): %s", fileName, reason);
            SetLastError(LoadFailureError(reason));
            return nullptr;
        }
        ModuleTable& table = Table();
        std::lock_guard lock(table.mutex);
        tagMODULE_ENTRY& entry = table.modules[handle];
        if (entry.hostPath.empty())
            entry.hostPath = candidate;
        ++entry.loadCount;
        return reinterpret_cast<HMODULE>(handle);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE module)
{
    void* handle = reinterpret_cast<void*>(module);
    if (handle && handle == ProgramHandle())
        return TRUE;
    {
        ModuleTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = table.modules.find(handle);
        if (found == table.modules.end() || found->second.loadCount == 0) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return FALSE;
        }
        if (--found->second.loadCount == 0)
            table.modules.erase(found);
    }
    dlclose(handle);
    return TRUE;
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName)
{
    void* handle = module ? reinterpret_cast<void*>(module) : ProgramHandle();
    if (!platform::module::HostPath(reinterpret_cast<HMODULE>(handle))) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Ordinals (a number in the low word in place of a name) do not exist here.
    if (!procName || reinterpret_cast<uintptr_t>(procName) <= 0xFFFF) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(handle, procName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    if (!moduleName)
        return reinterpret_cast<HMODULE>(ProgramHandle());
    const std::string fileName = WithDefaultExtension(moduleName);
    ModuleTable& table = Table();
    {
        std::lock_guard lock(table.mutex);
        for (const auto& [handle, entry] : table.modules) {
            const bool matches = HasSeparator(fileName) ? entry.hostPath == platform::path::ResolveHost(fileName)
                                                        : SameFileName(entry.hostPath, fileName) ||
                                                              SameFileName(entry.hostPath, moduleName);
            if (matches)
                return reinterpret_cast<HMODULE>(handle);
        }
    }
    // Our programs have no extension, so the bare name counts too.
    if (SameFileName(platform::module::ProgramPath(), moduleName) ||
        SameFileName(platform::module::PresentedProgramPath(), moduleName))
        return reinterpret_cast<HMODULE>(ProgramHandle());
    // Loaded but not through LoadLibraryA: in the search folders, or a
    // library the program was linked with. RTLD_NOLOAD never loads; it
    // takes a reference, which we give back at once.
    std::vector<std::string> names = Candidates(moduleName);
    names.push_back(moduleName);
    for (const std::string& name : names) {
        void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (!handle)
            continue;
        dlclose(handle);
        std::lock_guard lock(table.mutex);
        tagMODULE_ENTRY& entry = table.modules[handle];
        if (entry.hostPath.empty())
            entry.hostPath = LoaderPath(handle);
        return reinterpret_cast<HMODULE>(handle);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    const bool program = !module || reinterpret_cast<void*>(module) == ProgramHandle();
    const std::optional<std::string> hostPath =
        program ? platform::module::PresentedProgramPath() : platform::module::HostPath(module);
    if (!hostPath) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string path = platform::path::FromHost(*hostPath);
    if (path.size() < size) {
        memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    if (size > 0 && fileName) {
        memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
