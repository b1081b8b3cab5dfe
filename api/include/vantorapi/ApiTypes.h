// Types and constants of the hardware API: the driver contract (records,
// request codes, custom function codes, status values, subsystem identifiers)
// and the few values only the library's callers use.
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <sndhw/SndHw.h>

// Peak levels in whole dB, as GetPeakMeters returns them.
#define SNDHW_PEAK_SILENCE_DB (-144)
#define SNDHW_OUTPUT_DESTINATIONS 5

// Routing values of the add-on interface, passed to the driver unchanged.
typedef DWORD tagPAVO_DEST;
typedef DWORD tagPAVO_SRC;
typedef DWORD tagPAVO_CLOCK_SRC;
typedef DWORD tagPAVO_DIGOUT;
