// Reading, writing and deleting values.
#include "CRegistryCall.h"
#include "ValueAnswer.h"

#include <winreg.h>

using namespace platform::registry;

extern "C" {

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData)
{
    // Data without a size pointer is refused, since the buffer's capacity would be unknown. A null
    // lpData with lpcbData asks for the size only.
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    CRegistryCall call(hKey, ETransaction::Read, KEY_QUERY_VALUE);
    if (call.Error())
        return call.Error();
    // A null name and "" address the same value, the key's unnamed one.
    const CKeyName name(lpValueName ? lpValueName : "");
    // The data is copied to the caller inside the callback, because the pointers in value do not
    // outlive it.
    return call.Finish(call.Store().ReadValue(call.Key().nKeyId, name, [&](const tagVALUE_VIEW& value) {
        return AnswerValueData(value.dwType, value.pData, value.cbData, lpType, lpData, lpcbData);
    }));
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                           DWORD cbData)
{
    // Null data with a count of zero is valid and stores an empty value; only a null pointer that
    // claims bytes is refused.
    if (!lpData && cbData)
        return ERROR_NOACCESS;
    CRegistryCall call(hKey, ETransaction::Write, KEY_SET_VALUE, EResolve::CreateClassRoot);
    if (call.Error())
        return call.Error();
    const CKeyName name(lpValueName ? lpValueName : "");
    return call.Finish(call.Store().WriteValue(call.Key().nKeyId, name, dwType, lpData, cbData));
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    CRegistryCall call(hKey, ETransaction::Write, KEY_SET_VALUE);
    if (call.Error())
        return call.Error();
    // As in the other value calls, null selects the unnamed value, so it does not mean that
    // nothing is deleted.
    const CKeyName name(lpValueName ? lpValueName : "");
    return call.Finish(call.Store().DeleteValue(call.Key().nKeyId, name));
}

} // extern "C"
