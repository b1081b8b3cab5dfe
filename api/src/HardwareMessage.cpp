#include "HardwareMessage.h"

#include <windows.h>

#include <platform/trace.h>

#include <cstdio>

void ShowHardwareMessage(const char* pszText, const char* pszCaption)
{
    Trace(TraceChannel::Api, "message box \"%s\": %s", pszCaption ? pszCaption : "", pszText);
#if __has_include(<winuser.h>)
    (void)MessageBoxA(nullptr, pszText, pszCaption, MB_OK | MB_ICONWARNING);
#else
    // Until the window system is built into the tree the box goes to the
    // standard error stream, as the headless message box writes it.
    std::fprintf(stderr, "[%s] %s\n", pszCaption ? pszCaption : "Error", pszText);
#endif
}
