// Enumerating subkeys and values, and what a key holds.
#include "CRegistryCall.h"
#include "ValueAnswer.h"

#include <winreg.h>

using namespace platform::registry;

namespace {

// Callers of RegQueryInfoKeyA pass null for each figure they do not want, so a null pointer is
// skipped and is not an error.
void SetIf(LPDWORD pdw, DWORD dwValue)
{
    if (pdw)
        *pdw = dwValue;
}

// Splits the 64-bit tick count into the two 32-bit halves of a FILETIME. For example,
// 0x01D9000012345678 gives a high part of 0x01D90000 and a low part of 0x12345678. A null pTime
// means the caller does not want the time.
void AnswerFileTime(int64_t nTicks, PFILETIME pTime)
{
    if (!pTime)
        return;
    pTime->dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(nTicks));
    pTime->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(nTicks) >> 32);
}

// The class string is optional: with no buffer only its length is answered.
LONG AnswerClass(std::string_view strUtf8, LPSTR lpClass, LPDWORD lpcchClass)
{
    if (!lpClass) {
        SetIf(lpcchClass, static_cast<DWORD>(CKeyName::ToAnsi(strUtf8).size()));
        return ERROR_SUCCESS;
    }
    if (!lpcchClass)
        return ERROR_INVALID_PARAMETER;
    const std::string strAnsi = CKeyName::ToAnsi(strUtf8);
    const LONG lResult = AnswerName(strAnsi, lpClass, lpcchClass);
    // AnswerName leaves the count untouched when the buffer is too small, but for a class the
    // caller is told the length. The terminator is not counted: for "Shell" and a buffer of 5, the
    // result is ERROR_MORE_DATA with 5 in *lpcchClass, and a retry needs 6.
    if (lResult == ERROR_MORE_DATA)
        *lpcchClass = static_cast<DWORD>(strAnsi.size());
    return lResult;
}

} // namespace

extern "C" {

LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    if (!lpName || !lpcchName || lpReserved)
        return ERROR_INVALID_PARAMETER;
    CRegistryCall call(hKey, ETransaction::Read, KEY_ENUMERATE_SUB_KEYS);
    if (call.Error())
        return call.Error();
    // The lambda runs while the store still holds the row, because the views in subkey end with
    // the callback. Its result becomes the result of EnumSubkey and goes through Finish.
    return call.Finish(call.Store().EnumSubkey(call.Key().nKeyId, dwIndex, [&](const tagSUBKEY_VIEW& subkey) {
        // The name comes first: if it does not fit, neither the time nor the class is written.
        if (LONG lError = AnswerName(CKeyName::ToAnsi(subkey.strName), lpName, lpcchName))
            return lError;
        AnswerFileTime(subkey.nWritten, lpftLastWriteTime);
        return AnswerClass(subkey.strClass, lpClass, lpcchClass);
    }));
}

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    CRegistryCall call(hKey, ETransaction::Read, KEY_QUERY_VALUE);
    if (call.Error())
        return call.Error();
    // The name is answered before the data, so ERROR_MORE_DATA for the data can leave lpValueName
    // filled and *lpcchValueName already reduced to the name's length. A caller that retries must
    // set both counts to the buffer sizes again.
    return call.Finish(call.Store().EnumValue(call.Key().nKeyId, dwIndex, [&](const tagVALUE_VIEW& value) {
        if (LONG lError = AnswerName(CKeyName::ToAnsi(value.strName), lpValueName, lpcchValueName))
            return lError;
        return AnswerValueData(value.dwType, value.pData, value.cbData, lpType, lpData, lpcbData);
    }));
}

LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                             LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                             PFILETIME lpftLastWriteTime)
{
    if (lpReserved)
        return ERROR_INVALID_PARAMETER;
    CRegistryCall call(hKey, ETransaction::Read, KEY_QUERY_VALUE);
    if (call.Error())
        return call.Error();
    tagKEY_INFO info;
    if (LONG lError = call.Store().QueryInfo(call.Key().nKeyId, &info))
        return lError;
    // The call is finished before anything is written out, so a failure here leaves the caller's
    // variables untouched. This works because info owns its class string and does not point into a
    // database row.
    if (LONG lError = call.Finish(ERROR_SUCCESS))
        return lError;
    SetIf(lpcSubKeys, info.cSubKeys);
    SetIf(lpcbMaxSubKeyLen, info.cchMaxSubKeyName);
    SetIf(lpcbMaxClassLen, info.cchMaxSubKeyClass);
    SetIf(lpcValues, info.cValues);
    SetIf(lpcbMaxValueNameLen, info.cchMaxValueName);
    SetIf(lpcbMaxValueLen, info.cbMaxValueData);
    SetIf(lpcbSecurityDescriptor, 0); // keys carry no security descriptors here
    AnswerFileTime(info.nWritten, lpftLastWriteTime);
    // The class is answered last: if its buffer is too small, the caller gets ERROR_MORE_DATA but
    // the counts, lengths and time are already filled in.
    return AnswerClass(info.strClass, lpClass, lpcchClass);
}

} // extern "C"
