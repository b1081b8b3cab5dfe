// QX_RIAA.ax as a COM server: its two classes, the filter's registration
// data, and the registration entry points.
#include "CQXRiaa.h"
#include "CRiaaPropertyPage.h"

#include <CFactoryTemplate.h>

namespace {

WCHAR g_wszInputPin[] = u"Input";
WCHAR g_wszOutputPin[] = u"Output";

const AMOVIESETUP_MEDIATYPE g_PinTypes[] = {{&MEDIATYPE_Audio, &GUID_NULL}};

const AMOVIESETUP_PIN g_Pins[] = {
    {g_wszInputPin, FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, g_PinTypes},
    {g_wszOutputPin, FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, g_PinTypes},
};

// MERIT_DO_NOT_USE: intelligent connection never inserts the filter; the
// panel adds it to its graph itself.
const AMOVIESETUP_FILTER g_RiaaSetup = {&CLSID_RiaaFilter, u"Korvane RIAA", MERIT_DO_NOT_USE, 2, g_Pins};

} // namespace

CFactoryTemplate g_Templates[] = {
    {u"Korvane RIAA", &CLSID_RiaaFilter, CQXRiaa::CreateInstance, nullptr, &g_RiaaSetup},
    {u"Korvane RIAA Property Page", &CLSID_RiaaPropertyPage, CRiaaPropertyPage::CreateInstance, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" {

__attribute__((visibility("default"))) HRESULT STDMETHODCALLTYPE DllRegisterServer()
{
    return AMovieDllRegisterServer2(TRUE);
}

__attribute__((visibility("default"))) HRESULT STDMETHODCALLTYPE DllUnregisterServer()
{
    return AMovieDllRegisterServer2(FALSE);
}

} // extern "C"
