/*
 * Settles which device mode the process works in. A mode given to SetDeviceMode wins; without one,
 * each call of CurrentDeviceMode reads VANTOR_DEVICE_MODE afresh and has DeviceModeFromName match
 * it against the spellings of DeviceModeName. The chosen mode is shared between threads and
 * guarded by g_mutex.
 */
#include <platform/device_mode.h>

#include <platform/trace.h>

#include <cstdlib>
#include <mutex>
#include <strings.h>
#include <string>

namespace platform::device {

namespace {

std::mutex g_mutex;
std::optional<EDeviceMode> g_chosen;

} // namespace

std::optional<EDeviceMode> DeviceModeFromName(std::string_view name)
{
    // strcasecmp needs a terminated string, which a string_view does not promise.
    const std::string text(name);
    for (EDeviceMode mode : {EDeviceMode::Shared, EDeviceMode::Attach, EDeviceMode::Embedded}) {
        if (strcasecmp(text.c_str(), DeviceModeName(mode)) == 0)
            return mode;
    }
    return std::nullopt;
}

const char* DeviceModeName(EDeviceMode mode)
{
    switch (mode) {
    case EDeviceMode::Shared: return "shared";
    case EDeviceMode::Attach: return "attach";
    case EDeviceMode::Embedded: return "embedded";
    }
    return "shared";
}

// The environment's answer is not stored in g_chosen. An unset or empty variable gives Shared,
// while an unknown word gives Attach.
EDeviceMode CurrentDeviceMode()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_chosen)
            return *g_chosen;
    }
    const char* text = std::getenv("VANTOR_DEVICE_MODE");
    if (!text || !*text)
        return EDeviceMode::Shared;
    if (const auto mode = DeviceModeFromName(text))
        return *mode;
    // A misspelt mode must not quietly pick one that owns the card's state.
    Trace(TraceChannel::Driver, "VANTOR_DEVICE_MODE=%s is not shared, attach or embedded: using attach", text);
    return EDeviceMode::Attach;
}

// Passing nullopt drops the choice and leaves the decision to the environment again.
void SetDeviceMode(std::optional<EDeviceMode> mode)
{
    std::lock_guard lock(g_mutex);
    g_chosen = mode;
}

} // namespace platform::device
