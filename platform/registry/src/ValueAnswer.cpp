/*
 * Copies stored data and names into buffers that belong to the caller, treating the count
 * parameter as capacity on the way in and as length on the way out. Data and names differ when the
 * buffer is too small: data reports the size needed, a name reports nothing. String data may also
 * gain terminating zeros, which are never included in the reported size.
 */
#include "ValueAnswer.h"

#include <winerror.h>
#include <winreg.h>

#include <cstring>

namespace platform::registry {

namespace {

bool IsStringType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

// How many terminating zero bytes the stored data lacks: one for a string,
// up to two for a string list (which ends with an empty string).
DWORD MissingTerminators(DWORD dwType, const BYTE* pData, DWORD cbData)
{
    const DWORD cWanted = dwType == REG_MULTI_SZ ? 2 : 1;
    DWORD cPresent = 0;
    // Counts zeros backwards from the end and stops at the start of the data, so empty data is
    // never read. A REG_MULTI_SZ of 'a', 0 has one of the two zeros wanted, so 1 is missing.
    while (cPresent < cWanted && cPresent < cbData && pData[cbData - 1 - cPresent] == 0)
        ++cPresent;
    return cWanted - cPresent;
}

} // namespace

LONG AnswerValueData(DWORD dwType, const BYTE* pData, DWORD cbData, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpType)
        *lpType = dwType;
    if (!lpcbData)
        return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (!lpData) {
        *lpcbData = cbData;
        return ERROR_SUCCESS;
    }
    // The capacity must be saved before the stored size overwrites it in the same variable.
    const DWORD cbBuffer = *lpcbData;
    *lpcbData = cbData;
    if (cbBuffer < cbData)
        return ERROR_MORE_DATA;
    if (cbData)
        std::memcpy(lpData, pData, cbData);
    if (IsStringType(dwType)) {
        const DWORD cMissing = MissingTerminators(dwType, pData, cbData);
        // Adds as many zeros as fit: a REG_SZ of 3 bytes gets one in a buffer of 4 and none in a
        // buffer of 3, and both calls succeed.
        for (DWORD i = 0; i < cMissing && cbData + i < cbBuffer; ++i)
            lpData[cbData + i] = 0;
    }
    return ERROR_SUCCESS;
}

LONG AnswerName(std::string_view strAnsi, LPSTR lpName, LPDWORD lpcchName)
{
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    // The terminator must fit too: "abc" needs a count of 4, and 3 gives ERROR_MORE_DATA.
    if (strAnsi.size() + 1 > *lpcchName)
        return ERROR_MORE_DATA;
    std::memcpy(lpName, strAnsi.data(), strAnsi.size());
    lpName[strAnsi.size()] = '\0';
    *lpcchName = static_cast<DWORD>(strAnsi.size());
    return ERROR_SUCCESS;
}

} // namespace platform::registry
