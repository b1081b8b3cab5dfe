// The embedded transport: the driver library loaded into this process.
#include "CDeviceTransport.h"

#include <platform/device_driver.h>
#include <platform/trace.h>

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace platform::device {

namespace {

// Runs the device driver inside this process. The first open loads the driver library and resolves
// its four entry points into one static table that later opens share. OpenEmbedded then opens the
// device, wraps it in a transport and takes over the driver's rules before handing the transport
// out. Control calls go straight to the driver, and destroying the transport closes the device.
struct tagDRIVER_ENTRY {
    PFN_DEVICE_DRIVER_OPEN pfnOpen = nullptr;
    PFN_DEVICE_DRIVER_CONTROL pfnControl = nullptr;
    PFN_DEVICE_DRIVER_CLOSE pfnClose = nullptr;
    PFN_DEVICE_DRIVER_RULES pfnRules = nullptr;
};

// The driver library beside this one (the platform's library folder).
const tagDRIVER_ENTRY* LoadDriver()
{
    static tagDRIVER_ENTRY entry;
    static std::once_flag once;
    // A failed load also counts as done: later opens get nullptr without another attempt until the
    // process restarts.
    std::call_once(once, [] {
        Dl_info info{};
        std::string path = DEVICE_DRIVER_LIBRARY;
        // The address of this very function tells which file it was loaded from: /a/lib/x.so gives
        // the folder /a/lib/.
        if (dladdr(reinterpret_cast<void*>(&LoadDriver), &info) && info.dli_fname) {
            std::string own = info.dli_fname;
            const size_t slash = own.rfind('/');
            if (slash != std::string::npos)
                path = own.substr(0, slash + 1) + DEVICE_DRIVER_LIBRARY;
        }
        // RTLD_NOW makes unresolved symbols fail here, not in a later call. The module is never
        // closed, so the pointers stay valid.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!module) {
            Trace(TraceChannel::Driver, "embedded driver not loaded: %s", dlerror());
            return;
        }
        entry.pfnOpen = reinterpret_cast<PFN_DEVICE_DRIVER_OPEN>(dlsym(module, DEVICE_DRIVER_OPEN_SYMBOL));
        entry.pfnControl = reinterpret_cast<PFN_DEVICE_DRIVER_CONTROL>(dlsym(module, DEVICE_DRIVER_CONTROL_SYMBOL));
        entry.pfnClose = reinterpret_cast<PFN_DEVICE_DRIVER_CLOSE>(dlsym(module, DEVICE_DRIVER_CLOSE_SYMBOL));
        entry.pfnRules = reinterpret_cast<PFN_DEVICE_DRIVER_RULES>(dlsym(module, DEVICE_DRIVER_RULES_SYMBOL));
    });
    // A library that lacks even one entry point counts as not loaded.
    return entry.pfnOpen && entry.pfnControl && entry.pfnClose && entry.pfnRules ? &entry : nullptr;
}

class CEmbeddedTransport final : public CDeviceTransport {
public:
    CEmbeddedTransport(const tagDRIVER_ENTRY& entry, void* device) : m_Entry(entry), m_pDevice(device) {}
    ~CEmbeddedTransport() override { m_Entry.pfnClose(m_pDevice); }
    bool IsRemote() const override { return false; }

    // The rules the driver declares for this device; false when they are unsound.
    bool TakeRules()
    {
        DEVICE_REQUEST_RULE rules[DEVICE_MAX_RULES];
        const DWORD count = m_Entry.pfnRules(m_pDevice, rules, DEVICE_MAX_RULES);
        // The count is checked first, so SetRules never reads past the array.
        return count <= DEVICE_MAX_RULES && SetRules(rules, count);
    }

    DWORD Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength, DWORD* pdwReturned) override
    {
        return m_Entry.pfnControl(m_pDevice, code, in, inLength, out, outLength, pdwReturned);
    }

private:
    const tagDRIVER_ENTRY& m_Entry;
    void* m_pDevice;
};

} // namespace

std::unique_ptr<CDeviceTransport> OpenEmbedded(const char* deviceName, DWORD* pdwError)
{
    const tagDRIVER_ENTRY* entry = LoadDriver();
    if (!entry) {
        *pdwError = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Preset, so a driver that fails without setting a status still yields an error.
    DWORD status = ERROR_FILE_NOT_FOUND;
    void* device = entry->pfnOpen(deviceName, &status);
    if (!device) {
        *pdwError = status != ERROR_SUCCESS ? status : static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The transport owns the device from here; the early return below closes it through the
    // destructor.
    auto transport = std::make_unique<CEmbeddedTransport>(*entry, device);
    if (!transport->TakeRules()) {
        *pdwError = ERROR_INVALID_DATA;
        return nullptr;
    }
    return transport;
}

} // namespace platform::device
