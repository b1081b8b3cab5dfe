// Device files and device I/O control of the platform: CreateFileA on device
// names ("\\.\NAME"), DeviceIoControl and the request-code macros.
//
// A device name is answered by a card that runs either as a daemon (a Unix
// socket per device name in $XDG_RUNTIME_DIR/vantor/) or, when no daemon
// answers, embedded in this process. Handles close with CloseHandle.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winnt.h"
#include "fileapi.h"

// --- Request codes ---
#define CTL_CODE(DeviceType, Function, Method, Access) \
    ((static_cast<DWORD>(DeviceType) << 16) | (static_cast<DWORD>(Access) << 14) | \
     (static_cast<DWORD>(Function) << 2) | static_cast<DWORD>(Method))
#define DEVICE_TYPE_FROM_CTL_CODE(ctrlCode) ((static_cast<DWORD>(ctrlCode) & 0xFFFF0000u) >> 16)
#define METHOD_FROM_CTL_CODE(ctrlCode) (static_cast<DWORD>(ctrlCode) & 3u)

#define METHOD_BUFFERED 0
#define METHOD_IN_DIRECT 1
#define METHOD_OUT_DIRECT 2
#define METHOD_NEITHER 3

#define FILE_ANY_ACCESS 0
#define FILE_SPECIAL_ACCESS FILE_ANY_ACCESS
#define FILE_READ_ACCESS 0x0001
#define FILE_WRITE_ACCESS 0x0002

#define FILE_DEVICE_UNKNOWN 0x00000022

// CreateFileA arguments and OVERLAPPED are in fileapi.h.

extern "C" {

// Opens "\\.\NAME" (either separator) as a device, an unknown device failing
// with ERROR_FILE_NOT_FOUND; any other name opens a host file (fileapi.h).
// Returns INVALID_HANDLE_VALUE on failure.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

// Synchronous request to the device: TRUE on success; FALSE with the
// driver's status as the last error. lpBytesReturned must not be NULL (the
// call is never overlapped). A request whose access bits (bits 14-15 of the
// code) the handle was not opened for fails with ERROR_ACCESS_DENIED.
BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer,
                            DWORD nInBufferSize, LPVOID lpOutBuffer, DWORD nOutBufferSize,
                            LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped);

} // extern "C"
