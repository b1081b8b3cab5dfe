#include <driver/EmbeddedDriver.h>

#include <driver/CCardStateOwner.h>
#include <platform/device_driver.h>
#include <platform/device_mode.h>
#include <platform/module.h>
#include <platform/shutdown.h>
#include <platform/trace.h>
#include <winbase.h>

#include <cstdio>
#include <mutex>
#include <type_traits>
#include <optional>

namespace driver {

namespace {

struct tagEMBEDDED_STATE {
    std::mutex mutex;
    std::shared_ptr<CSimulatedDriver> pDriver;
    std::optional<CDriverConfig> overrideConfig;
    bool bPersist = true;
    DWORD dwRefusal = ERROR_SUCCESS;   // why the last start failed
};

tagEMBEDDED_STATE& State()
{
    static tagEMBEDDED_STATE state;
    return state;
}

// A card that keeps its state claims it first: the daemon, or a card
// embedded in another program, may own it already.
std::unique_ptr<CCardStateOwner> ClaimState(tagEMBEDDED_STATE& state)
{
    std::string why;
    auto owner = CCardStateOwner::Claim("the card embedded in " + platform::module::ProgramPath(), &why);
    if (owner)
        return owner;
    state.dwRefusal = ERROR_SHARING_VIOLATION;
    const std::string text = "embedded card refused: " + why;
    Trace(TraceChannel::Driver, "%s", text.c_str());
    // The program gets ERROR_SHARING_VIOLATION; the person at it the reason.
    static std::once_flag once;
    std::call_once(once, [&] { std::fprintf(stderr, "%s\n", text.c_str()); });
    return nullptr;
}

std::shared_ptr<CSimulatedDriver> StartLocked(tagEMBEDDED_STATE& state)
{
    if (state.pDriver)
        return state.pDriver;
    state.dwRefusal = ERROR_FILE_NOT_FOUND;
    std::optional<CDriverConfig> config = state.overrideConfig;
    const bool persist = state.overrideConfig ? state.bPersist : true;
    if (!config) {
        std::string error;
        config = CDriverConfig::LoadFromRegistry(&error);
        if (config && !CSimulatedDriver::CheckSignals(*config, &error))
            Trace(TraceChannel::Driver, "embedded driver: %s (that input stays silent)", error.c_str());
        if (!config) {
            Trace(TraceChannel::Driver, "embedded driver not started: %s", error.c_str());
            return nullptr;
        }
    }
    std::unique_ptr<CCardStateOwner> owner;
    if (persist && !(owner = ClaimState(state)))
        return nullptr;
    state.pDriver = std::make_shared<CSimulatedDriver>(std::move(*config), persist);
    state.pDriver->AdoptStateOwner(std::move(owner));
    state.dwRefusal = ERROR_SUCCESS;
    return state.pDriver;
}

// One open handle: keeps its driver alive, and the driver saves its state
// when the last handle on it closes.
struct tagEMBEDDED_HANDLE {
    std::shared_ptr<CSimulatedDriver> pDriver;
};

} // namespace

void ConfigureEmbeddedDriver(const CDriverConfig& config, bool persist)
{
    tagEMBEDDED_STATE& state = State();
    std::lock_guard lock(state.mutex);
    state.overrideConfig = config;
    state.bPersist = persist;
    state.pDriver.reset();
    platform::device::SetDeviceMode(platform::device::EDeviceMode::Embedded);
}

void ResetEmbeddedDriver()
{
    tagEMBEDDED_STATE& state = State();
    std::lock_guard lock(state.mutex);
    state.overrideConfig.reset();
    state.bPersist = true;
    state.pDriver.reset();
    platform::device::SetDeviceMode(std::nullopt);
}

// A restart of the system restarts the card that runs in this process: the
// settings that wait for a restart come into force.
const int g_nRestartHandler = platform::shutdown::AddHandler([](UINT flags) {
    if (!(flags & EWX_REBOOT))
        return;
    tagEMBEDDED_STATE& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.pDriver)
        return;
    state.pDriver->Restart();
    if (!state.pDriver->SaveState())
        Trace(TraceChannel::Driver, "embedded driver: card state not saved at the restart");
});

std::shared_ptr<CSimulatedDriver> EmbeddedDriver()
{
    tagEMBEDDED_STATE& state = State();
    std::lock_guard lock(state.mutex);
    return StartLocked(state);
}

} // namespace driver

using driver::tagEMBEDDED_HANDLE;

extern "C" __attribute__((visibility("default"))) void* VantorDriver_Open(const char* deviceName, DWORD* pdwStatus)
{
    driver::tagEMBEDDED_STATE& state = driver::State();
    std::shared_ptr<driver::CSimulatedDriver> driver;
    {
        std::lock_guard lock(state.mutex);
        driver = driver::StartLocked(state);
        if (!driver) {
            *pdwStatus = state.dwRefusal;
            return nullptr;
        }
    }
    if (!driver->AnswersTo(deviceName)) {
        *pdwStatus = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    *pdwStatus = ERROR_SUCCESS;
    return new tagEMBEDDED_HANDLE{std::move(driver)};
}

extern "C" __attribute__((visibility("default"))) DWORD VantorDriver_Rules(void* /*device*/, DEVICE_REQUEST_RULE* rules,
                                                                          DWORD maxRules)
{
    const std::vector<DEVICE_REQUEST_RULE> all = driver::CSimulatedDriver::RequestRules();
    for (size_t i = 0; i < all.size() && i < maxRules; ++i)
        rules[i] = all[i];
    return static_cast<DWORD>(all.size());
}

extern "C" __attribute__((visibility("default"))) DWORD VantorDriver_Control(void* device, DWORD code, const void* in,
                                                                            DWORD inLength, void* out, DWORD outLength,
                                                                            DWORD* returned)
{
    return static_cast<tagEMBEDDED_HANDLE*>(device)->pDriver->Control(code, in, inLength, out, outLength, returned);
}

extern "C" __attribute__((visibility("default"))) void VantorDriver_Close(void* device)
{
    auto* handle = static_cast<tagEMBEDDED_HANDLE*>(device);
    // The driver itself holds one reference while it is the running one;
    // the last handle of a replaced driver or of the running one saves it.
    {
        driver::tagEMBEDDED_STATE& state = driver::State();
        std::lock_guard lock(state.mutex);
        const long others = handle->pDriver.use_count() - 1 - (state.pDriver == handle->pDriver ? 1 : 0);
        if (others == 0 && !handle->pDriver->SaveState())
            Trace(TraceChannel::Driver, "embedded driver: card state not saved");
    }
    delete handle;
}

// Checked at compile time against the device layer's entry types.
static_assert(std::is_same_v<decltype(&VantorDriver_Open), PFN_DEVICE_DRIVER_OPEN>);
static_assert(std::is_same_v<decltype(&VantorDriver_Control), PFN_DEVICE_DRIVER_CONTROL>);
static_assert(std::is_same_v<decltype(&VantorDriver_Close), PFN_DEVICE_DRIVER_CLOSE>);
static_assert(std::is_same_v<decltype(&VantorDriver_Rules), PFN_DEVICE_DRIVER_RULES>);
