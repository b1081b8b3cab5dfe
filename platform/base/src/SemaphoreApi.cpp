// CreateSemaphoreA, ReleaseSemaphore and WaitForSingleObject.
#include "Semaphore.h"

#include <platform/system.h>
#include <platform/trace.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Named semaphores of this process: a second create of a live name shares
// the object.
struct NameTable {
    // Held by CreateSemaphoreA from the lookup until the new entry is stored. Two threads creating
    // the same name therefore cannot both miss it and build two objects.
    std::mutex mutex;
    // Keyed by the name without its "Local\" or "Global\" prefix. The pointers are weak, so the
    // table does not keep a semaphore alive; an expired entry stays until the next create of that
    // name overwrites it.
    std::map<std::string, std::weak_ptr<platform::CSemaphore>> semaphores;
};

NameTable& Names()
{
    static NameTable table;
    return table;
}

// "Vantor ControlPanel" -> "sem-Vantor%20ControlPanel.lock": any name is a
// single, harmless file name.
std::string LockFileName(const std::string& name)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string file = "sem-";
    // The loop variable is unsigned because isalnum is undefined for negative values, and a
    // negative c >> 4 would index before HEX. A space (0x20) becomes HEX[2] and HEX[0], so "%20".
    // The percent sign is itself escaped, which keeps different names in different files.
    for (unsigned char c : name) {
        if (isalnum(c) || c == '-' || c == '_' || c == '.') {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += HEX[c >> 4];
            file += HEX[c & 15];
        }
    }
    return file + ".lock";
}

// Opens and share-locks the name's lock file. `existed` tells whether some
// other process held it already. Checking and locking happen under the
// folder's guard lock, so two processes never both believe they are first.
int LockName(const std::string& name, bool& existed)
{
    const std::string folder = platform::system::RuntimeFolder();
    if (folder.empty())
        return -1;
    const int guard = open((folder + "/sem.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (guard < 0 || flock(guard, LOCK_EX) != 0) {
        if (guard >= 0)
            close(guard);
        return -1;
    }
    const int file = open((folder + "/" + LockFileName(name)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0) {
        // Other holders keep a shared lock, so an exclusive attempt that does not wait fails while
        // one of them lives. The next call turns our lock into the shared one; the guard covers
        // the moment between the two.
        existed = flock(file, LOCK_EX | LOCK_NB) != 0;
        if (flock(file, LOCK_SH) != 0) {
            close(file);
            close(guard);
            return -1;
        }
    }
    // Closing the guard lets the next process in. The shared lock stays with the returned
    // descriptor.
    close(guard);
    return file;
}

} // namespace

extern "C" HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!name || !*name) {
        // Without a name there is nothing to share: no table entry, no lock file, and -1 in place
        // of the descriptor.
        SetLastError(ERROR_SUCCESS);
        return platform::RegisterHandle(std::make_shared<platform::CSemaphore>(initialCount, maximumCount, "", -1));
    }
    std::string objectName = name;
    // Both prefixes are dropped, so "Local\Jobs" and "Global\Jobs" name the same object, "Jobs".
    // The comparison is case-sensitive.
    if (objectName.rfind("Local\\", 0) == 0 || objectName.rfind("Global\\", 0) == 0)
        objectName.erase(0, objectName.find('\\') + 1);
    if (objectName.size() > MAX_PATH || objectName.find('\\') != std::string::npos) {
        SetLastError(objectName.size() > MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : ERROR_BAD_PATHNAME);
        return nullptr;
    }

    NameTable& table = Names();
    std::lock_guard lock(table.mutex);
    // Indexing adds an empty entry for a new name, and lock() gives null for that as for an
    // expired one. For a live object the counts passed by this caller are ignored.
    if (auto existing = table.semaphores[objectName].lock()) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return platform::RegisterHandle(existing);
    }
    bool existed = false;
    const int lockFile = LockName(objectName, existed);
    if (lockFile < 0) {
        Trace(TraceChannel::Api, "CreateSemaphoreA(%s): no runtime folder: %s", name, strerror(errno));
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto semaphore = std::make_shared<platform::CSemaphore>(initialCount, maximumCount, objectName, lockFile);
    table.semaphores[objectName] = semaphore;
    // The handle is returned in both cases; the last error alone tells the caller that another
    // process already held the name.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return platform::RegisterHandle(std::move(semaphore));
}

extern "C" BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount)
{
    const auto object = platform::LookupHandleAs<platform::CSemaphore>(semaphore);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return object->Release(releaseCount, previousCount);
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // Looked up as the general waitable type, not as a semaphore, because the wait itself is left
    // to the object's own Wait.
    const auto object = platform::LookupHandleAs<platform::WaitableObject>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(milliseconds);
}
