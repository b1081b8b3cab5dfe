// Kernel services of the platform: last error, time, and (declared in the
// headers this one includes) modules, files, profiles and processes.
#pragma once

#include "windef.h"
#include "winerror.h"

extern "C" {

// --- Last error (one value per thread) ---
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD error);

// --- Time, on the platform clock (see <platform/clock.h>) ---
// Milliseconds since the clock started, wrapping after 49.7 days as the
// platform's does.
DWORD WINAPI GetTickCount();
ULONGLONG WINAPI GetTickCount64();
// Real clock: suspends the thread. Virtual clock: moves the clock forward by
// the interval, so code that sleeps runs instantly and deterministically.
void WINAPI Sleep(DWORD milliseconds);

// --- Kernel objects ---
// Closes any handle the platform handed out (semaphore, device, ...).
BOOL WINAPI CloseHandle(HANDLE handle);

} // extern "C"
