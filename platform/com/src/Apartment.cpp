// CoInitialize and CoUninitialize, counted per thread. The platform's
// apartments decide which thread may call an object; this runtime has no
// proxies, so the count only records that a thread entered COM, which is
// what CoCreateInstance checks.
#include <platform/com.h>

namespace {

thread_local int t_initializeCount = 0;
thread_local DWORD t_apartmentModel = COINIT_APARTMENTTHREADED;

} // namespace

namespace platform::com {

bool IsInitializedOnThisThread()
{
    return t_initializeCount > 0;
}

} // namespace platform::com

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit)
{
    if (reserved)
        return E_INVALIDARG;
    const DWORD model = coInit & COINIT_APARTMENTTHREADED;
    if (t_initializeCount > 0) {
        if (model != t_apartmentModel)
            return RPC_E_CHANGED_MODE;
        ++t_initializeCount;
        return S_FALSE;
    }
    t_apartmentModel = model;
    t_initializeCount = 1;
    return S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void WINAPI CoUninitialize()
{
    if (t_initializeCount > 0)
        --t_initializeCount;
}

} // extern "C"
