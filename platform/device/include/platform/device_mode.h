// How CreateFileA reaches the driver of a device name.
//
//   shared    (the default) the user's one driver daemon, shared by every
//             program: connect to it, and start it when none runs. A card
//             state is then the same for every program of the user.
//   attach    the daemon only when it runs already; none is started.
//   embedded  the driver inside this program (tests, or a user who asks
//             for it); no daemon is asked.
//
// The mode is the program's own choice (SetDeviceMode, which the embedded
// driver's test set-up makes), else VANTOR_DEVICE_MODE, else shared. A
// program never falls from one mode into another: a daemon that is down
// fails the requests (see winioctl.h), it never turns into a private card.
#pragma once

#include <optional>
#include <string_view>

namespace platform::device {

enum class EDeviceMode { Shared, Attach, Embedded };

EDeviceMode CurrentDeviceMode();
// The program's own choice; nullopt goes back to VANTOR_DEVICE_MODE. Handles
// opened before keep the transport they were opened with.
void SetDeviceMode(std::optional<EDeviceMode> mode);

// "shared", "attach", "embedded" (case-insensitive).
std::optional<EDeviceMode> DeviceModeFromName(std::string_view name);
const char* DeviceModeName(EDeviceMode mode);

} // namespace platform::device
