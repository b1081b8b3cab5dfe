// Shell light-weight helpers: the registry part.
#pragma once

#include <winreg.h>

extern "C" {
// Deletes pszSubKey below hKey with all its subkeys and values, in one step
// (nothing is deleted when it fails). Returns a Win32 error code.
DWORD WINAPI SHDeleteKeyA(HKEY hKey, LPCSTR pszSubKey);
}
