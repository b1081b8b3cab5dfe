/*
 * Traces a hardware warning, then shows it in a box that holds the calling thread until it is
 * dismissed.
 */
#include "HardwareMessage.h"

#include <windows.h>

#include <platform/trace.h>

void ShowHardwareMessage(const char* pszText, const char* pszCaption)
{
    // The trace prints a null caption as empty text, since %s needs a real string.
    Trace(TraceChannel::Api, "message box \"%s\": %s", pszCaption ? pszCaption : "", pszText);
    (void)MessageBoxA(nullptr, pszText, pszCaption, MB_OK | MB_ICONWARNING);
}
