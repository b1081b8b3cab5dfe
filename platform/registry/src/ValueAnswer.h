// How a stored value or name is handed to a caller's buffers, by the
// platform's rules. Shared by RegQueryValueExA, RegEnumValueA,
// RegEnumKeyExA and RegQueryInfoKeyA.
#pragma once

#include <windef.h>

#include <string_view>

namespace platform::registry {

// Type into *lpType (when given); data into lpData when *lpcbData is large
// enough, else ERROR_MORE_DATA with the needed size in *lpcbData. With
// lpData NULL only the size is answered. A string type stored without its
// terminator gets one added when the buffer has room for it; the size
// answered stays the stored size, as on the platform.
[[nodiscard]] LONG AnswerValueData(DWORD dwType, const BYTE* pData, DWORD cbData, LPDWORD lpType, LPBYTE lpData,
                                   LPDWORD lpcbData);

// An ANSI name into a buffer of *lpcchName characters including the
// terminator; on success *lpcchName is the length without it. Too small:
// ERROR_MORE_DATA and *lpcchName untouched.
[[nodiscard]] LONG AnswerName(std::string_view strAnsi, LPSTR lpName, LPDWORD lpcchName);

} // namespace platform::registry
