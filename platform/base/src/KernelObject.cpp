#include <platform/kernel_object.h>
#include <winbase.h>

#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<platform::KernelObject>> objects;
    // Handle values are multiples of 4 and never reused, as on the platform
    // a closed handle stays invalid for as long as the process could notice.
    uintptr_t next = 0x1000;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

} // namespace

namespace platform {

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

BOOL ReleaseHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> dying; // destroyed outside the lock
    {
        HandleTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        dying = std::move(found->second);
        table.objects.erase(found);
    }
    return TRUE;
}

} // namespace platform

extern "C" BOOL WINAPI CloseHandle(HANDLE handle) { return platform::ReleaseHandle(handle); }
