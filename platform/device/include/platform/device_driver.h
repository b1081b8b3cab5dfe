// What a driver declares to the device layer, and the entry points through
// which the device layer runs a driver inside the opening process (the
// embedded transport).
//
// The device layer knows no driver. A driver that needs more than "bytes in,
// bytes out" from it says so with request rules: each rule names a request
// (its code, and optionally one word of its input that selects it) and what
// the layer must do with it before the driver sees it. The embedded driver
// hands its rules over through DEVICE_DRIVER_RULES_SYMBOL; the daemon sends
// the same rules in its answer to the open (platform/device_protocol.h), so
// both transports apply them in the caller's process alike.
//
// Plain C: drivers in either language implement it.
#pragma once

#include <windef.h>

// --- Request rules ---

// DEVICE_RULE_CARRY_CALLER_BYTES: the request block names bytes in the
// caller's memory by address (a kernel driver would read them there). The
// layer reads that many bytes at that address in the calling process,
// appends them to the block and zeroes the address words, so that no address
// ever reaches a driver. The request fails before the driver sees it with
// ERROR_INVALID_PARAMETER when the block has not exactly cbBlock bytes, the
// length is 0 or above cbMaxLength, the address is 0 or the copy of its low
// word differs; with ERROR_NOACCESS when the caller's bytes cannot be read.
#define DEVICE_RULE_CARRY_CALLER_BYTES 1u

// DEVICE_RULE_HEAR_SYSTEM_RESTART: a driver in another process (the daemon)
// must hear that a program restarted the system (ExitWindowsEx with
// EWX_REBOOT), as a kernel driver would live through the restart. Before the
// program ends, the layer sends dwCode, with no input and no output, once to
// each device so served that the program has open. Only dwCode counts; the
// other fields are 0. A driver inside the program hears of it by itself.
#define DEVICE_RULE_HEAR_SYSTEM_RESTART 2u

// An offset that is not used (no selector, no copy of the address).
#define DEVICE_NO_OFFSET 0xFFFFFFFFu

typedef struct tagDEVICE_REQUEST_RULE {
    DWORD dwKind;             // DEVICE_RULE_*
    DWORD dwCode;             // the request code the rule is for
    DWORD cbSelectorOffset;   // a word of the input that must equal dwSelector, or DEVICE_NO_OFFSET
    DWORD dwSelector;
    DWORD cbBlock;            // the request block's size
    DWORD cbAddressOffset;    // the caller's address: two words, the low one first
    DWORD cbAddressCopyOffset; // a word holding the address's low word again, or DEVICE_NO_OFFSET
    DWORD cbLengthOffset;     // the word with the number of bytes
    DWORD cbMaxLength;        // the most bytes one request carries
} DEVICE_REQUEST_RULE;

// The most rules one device declares.
#define DEVICE_MAX_RULES 16u

#ifdef __cplusplus
extern "C" {
#endif

// --- The embedded driver's entry points (C linkage, in DEVICE_DRIVER_LIBRARY) ---

// An open instance of the device, or NULL with *pdwStatus set: ERROR_FILE_NOT_FOUND
// when the driver does not answer to this device name, another status when
// it refused the open (its reason).
typedef void* (*PFN_DEVICE_DRIVER_OPEN)(const char* deviceName, DWORD* pdwStatus);
// One request; returns 0 or the failure status and sets *returned.
typedef DWORD (*PFN_DEVICE_DRIVER_CONTROL)(void* device, DWORD code, const void* in, DWORD inLength, void* out,
                                           DWORD outLength, DWORD* returned);
typedef void (*PFN_DEVICE_DRIVER_CLOSE)(void* device);
// Copies the device's request rules (at most maxRules) and returns how many it has.
typedef DWORD (*PFN_DEVICE_DRIVER_RULES)(void* device, DEVICE_REQUEST_RULE* rules, DWORD maxRules);

#ifdef __cplusplus
} // extern "C"
#endif

#define DEVICE_DRIVER_LIBRARY "libvantor_driver.so"
#define DEVICE_DRIVER_OPEN_SYMBOL "VantorDriver_Open"
#define DEVICE_DRIVER_CONTROL_SYMBOL "VantorDriver_Control"
#define DEVICE_DRIVER_CLOSE_SYMBOL "VantorDriver_Close"
#define DEVICE_DRIVER_RULES_SYMBOL "VantorDriver_Rules"

// The daemon that serves device names (platform/device_protocol.h), started
// for the user when none runs (platform/device_mode.h).
#define DEVICE_DAEMON_PROGRAM "vantor-driverd"
