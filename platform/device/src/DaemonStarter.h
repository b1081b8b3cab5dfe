// Starting the driver daemon for the user (shared mode): the first program
// that finds no daemon for a device name starts DEVICE_DAEMON_PROGRAM in a
// session of its own and waits, bounded by the device timeout, until the
// daemon says on its ready descriptor that it serves or why it does not.
#pragma once

#include <windef.h>

namespace platform::device {

// ERROR_SUCCESS when a daemon serves `deviceName` now (this one, or one
// that another program started at the same moment). Otherwise the reason:
// ERROR_FILE_NOT_FOUND when the daemon serves another name or none, or could
// not be found or started; ERROR_SHARING_VIOLATION when the card's state
// belongs to a card embedded in another program; ERROR_SEM_TIMEOUT when it
// did not answer in time. A failed start is not tried again for a second.
DWORD StartDaemonFor(const char* deviceName);

// How long a request or a start may wait for the daemon:
// VANTOR_DEVICE_TIMEOUT_MS, default 5000.
int DeviceTimeoutMs();

} // namespace platform::device
