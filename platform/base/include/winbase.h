// Kernel services of the platform: last error, time, and (declared in the
// headers this one includes) modules, files, profiles and processes.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winnt.h"
#include "fileapi.h"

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

// --- Calendar time ---
// On the real clock, the host's time of day. On the virtual clock, a fixed
// starting date (<platform/calendar.h>) plus the virtual clock's time, so
// that tests see the same dates every run.
typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1 = January
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;
static_assert(sizeof(SYSTEMTIME) == 16);

// Universal time.
void WINAPI GetSystemTime(LPSYSTEMTIME time);
// Time in the host's time zone (TZ).
void WINAPI GetLocalTime(LPSYSTEMTIME time);
// 100-nanosecond intervals since 1 January 1601, universal time.
void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);

// --- Global memory ---
// Blocks handed between parts of a program by handle: clipboard data,
// in-memory dialog templates. A GMEM_FIXED block's handle is its address; a
// GMEM_MOVEABLE block is reached through GlobalLock, which counts locks.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
// NULL on success, the handle when it could not be freed.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked; FALSE (last error NO_ERROR) once unlocked.
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
UINT WINAPI GlobalFlags(HGLOBAL memory);
HGLOBAL WINAPI GlobalHandle(LPCVOID memory);

// --- Kernel objects ---
// Closes any handle the platform handed out (semaphore, device, ...).
BOOL WINAPI CloseHandle(HANDLE handle);

#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_FAILED 0xFFFFFFFFu

// A semaphore; a named one is seen by every process of the user: creating
// a name that exists (here or in another process) returns a handle with
// last error ERROR_ALREADY_EXISTS. The name vanishes with the last handle,
// or when its holders die. The count itself lives in the process.
HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);
// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a handle that cannot be
// waited on. The timeout runs on the platform clock.
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
#define CreateSemaphore CreateSemaphoreA

// --- Arithmetic ---
// number * numerator / denominator with a 64-bit intermediate, rounded to
// the nearest integer (halves away from zero); -1 when the denominator is 0
// or the result does not fit in 32 bits.
int WINAPI MulDiv(int number, int numerator, int denominator);

// --- Modules ---
// A name without a separator is a file name, searched in the program's folder
// and then in the system folder; a name without an extension gets ".dll".
// A name with a separator is used as given. Loading a loaded file again
// returns the same module and counts the reference; FreeLibrary drops one.
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
BOOL WINAPI FreeLibrary(HMODULE module);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
// NULL: the running program. Otherwise a module that is loaded, by file name
// or path; does not count a reference.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
// The module's path in the platform's form (backslashes). A path that does
// not fit is cut to size - 1 characters and terminated; the result is then
// size, with ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
#define LoadLibrary LoadLibraryA
#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA

// --- Profile (INI) files ---
// A file name without a folder names a file in the Windows folder. Section
// and key names compare without case. NULL section: the section names, NULL
// key: the section's key names, each terminated, with a final terminator.
// Returns the characters copied without the terminator: size - 1 for a cut
// value, size - 2 for a cut list. A missing key copies the default.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                      LPCSTR fileName);
UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// NULL value deletes the key, NULL key the whole section. The file is
// replaced whole (written beside it, then renamed) or left as it was.
BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA

// --- Processes and their access tokens ---
// The pseudo handle of the calling process ((HANDLE)-1); it needs no closing.
HANDLE WINAPI GetCurrentProcess();
DWORD WINAPI GetCurrentProcessId();
// The process's access token. It holds the privileges a desktop user holds
// (shut down, undock, change notify), disabled until enabled.
BOOL WINAPI OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// The identifier of a privilege by name ("SeShutdownPrivilege"); the system
// name must be NULL (this machine). ERROR_NO_SUCH_PRIVILEGE for an unknown name.
BOOL WINAPI LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, PLUID luid);
// Enables or disables privileges the token holds. TRUE also when some were
// not held; the last error then says ERROR_NOT_ALL_ASSIGNED, otherwise
// ERROR_SUCCESS, as on the platform.
// Restarting and shutting down: see platform/shutdown.h (the host is never
// touched).
#define EWX_LOGOFF 0x00000000
#define EWX_SHUTDOWN 0x00000001
#define EWX_REBOOT 0x00000002
#define EWX_FORCE 0x00000004
#define EWX_POWEROFF 0x00000008
#define EWX_FORCEIFHUNG 0x00000010
BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason);
BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD bufferLength,
                                  PTOKEN_PRIVILEGES previousState, PDWORD returnLength);
#define LookupPrivilegeValue LookupPrivilegeValueA

// --- Processes ---
// Starts the program a command line names, with the arguments split by the
// platform's rules (never by a shell). A result above 31 means it started;
// otherwise ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT, or
// 0 when memory ran out. The show command does not apply to host programs.
UINT WINAPI WinExec(LPCSTR commandLine, UINT showCommand);

// --- System information ---
// Both answer the length without the terminator, or the size needed with
// it when the buffer is too small (then nothing is written).
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001
#define VER_SUITE_SINGLEUSERTS 0x00000100

typedef struct _OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef LPOSVERSIONINFOA LPOSVERSIONINFO;

typedef struct _OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
} OSVERSIONINFOEXA, *POSVERSIONINFOEXA, *LPOSVERSIONINFOEXA;
typedef OSVERSIONINFOEXA OSVERSIONINFOEX;

static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOEXA) == 156);

// The version of the selected system profile (<platform/system.h>). The
// caller sets dwOSVersionInfoSize; the extended form is refused by the
// Windows 95 family, as there.
BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info);
#define GetVersionEx GetVersionExA

} // extern "C"
