// The handle table of kernel objects (semaphores, device files, modules...).
//
// Every area that hands out a HANDLE registers its object here, so that one
// CloseHandle serves them all and a stale or foreign handle is refused with
// ERROR_INVALID_HANDLE instead of being dereferenced.
#pragma once

#include <windef.h>

#include <memory>

namespace platform {

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;
};

// An object WaitForSingleObject can wait on. Wait answers WAIT_OBJECT_0 or
// WAIT_TIMEOUT; `milliseconds` counts on the platform clock (INFINITE: no
// limit).
class WaitableObject : public KernelObject {
public:
    virtual DWORD Wait(DWORD milliseconds) = 0;
};

// A new handle for the object; never NULL or INVALID_HANDLE_VALUE.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or nullptr when the handle is not open.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// Closes the handle; the object dies with its last reference. FALSE with
// ERROR_INVALID_HANDLE when the handle is not open.
BOOL ReleaseHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

} // namespace platform
