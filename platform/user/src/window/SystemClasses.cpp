#include "window/SystemClasses.h"

#include "controls/ControlClasses.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace platform::user {

namespace {

// The classes the window library owns: one line per registrar.
void RegisterAll(HINSTANCE system)
{
    RegisterDialogClass(system);
    RegisterEditClass(system);
    RegisterButtonClass(system);
    RegisterStaticClass(system);
    RegisterScrollBarClass(system);
    RegisterListBoxClass(system);
    RegisterComboBoxClass(system);
}

} // namespace

HINSTANCE SystemModule()
{
    // The loader's handle of this shared object, found by an address inside
    // it; registered with the module table so GetModuleFileNameA knows it.
    static const HINSTANCE module = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&SystemModule), &info) || !info.dli_fname)
            return static_cast<HINSTANCE>(nullptr);
        const std::string path = info.dli_fname;
        const std::string fileName = path.substr(path.find_last_of('/') + 1);
        if (HMODULE known = GetModuleHandleA(fileName.c_str()))
            return static_cast<HINSTANCE>(known);
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return static_cast<HINSTANCE>(handle);
    }();
    return module;
}

void EnsureSystemClasses()
{
    static std::atomic<bool> s_bDone{false};
    if (s_bDone.load(std::memory_order_acquire))
        return;
    static std::recursive_mutex s_mutex;
    static bool s_bStarted = false;
    std::lock_guard lock(s_mutex);
    if (s_bStarted)
        return;   // a registrar looking a class up while the table fills
    s_bStarted = true;
    RegisterAll(SystemModule());
    s_bDone.store(true, std::memory_order_release);
}

} // namespace platform::user
