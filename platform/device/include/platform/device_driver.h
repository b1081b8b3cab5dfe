// The entry points through which the device layer runs a driver inside the
// opening process (the embedded transport). The driver library exports them
// with C linkage; the device layer loads it from the platform's library
// folder on the first open that no daemon answers.
#pragma once

#include <windef.h>

extern "C" {

// An open instance of the device, or NULL when the driver does not answer
// to this device name.
typedef void* (*PFN_DEVICE_DRIVER_OPEN)(const char* deviceName);
// One request; returns 0 or the failure status and sets *returned.
typedef DWORD (*PFN_DEVICE_DRIVER_CONTROL)(void* device, DWORD code, const void* in, DWORD inLength, void* out,
                                           DWORD outLength, DWORD* returned);
typedef void (*PFN_DEVICE_DRIVER_CLOSE)(void* device);

} // extern "C"

#define DEVICE_DRIVER_LIBRARY "libvantor_driver.so"
#define DEVICE_DRIVER_OPEN_SYMBOL "VantorDriver_Open"
#define DEVICE_DRIVER_CONTROL_SYMBOL "VantorDriver_Control"
#define DEVICE_DRIVER_CLOSE_SYMBOL "VantorDriver_Close"
