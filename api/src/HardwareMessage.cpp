#include "HardwareMessage.h"

#include <platform/trace.h>

#include <cstdio>

namespace {

HardwareMessageObserver g_pfnObserver = nullptr;

} // namespace

// The platform's message box is not built into the tree yet; until it is,
// the warning goes to the standard error stream the way the headless box
// writes it, with the box's default caption.
void ShowHardwareMessage(const char* pszText, const char* pszCaption)
{
    Trace(TraceChannel::Api, "message box \"%s\": %s", pszCaption ? pszCaption : "", pszText);
    if (g_pfnObserver)
        g_pfnObserver(pszText, pszCaption);
    std::fprintf(stderr, "[%s] %s\n", pszCaption ? pszCaption : "Error", pszText);
}

void SetHardwareMessageObserver(HardwareMessageObserver pfnObserver)
{
    g_pfnObserver = pfnObserver;
}
