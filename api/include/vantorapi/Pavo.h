// CPavo: the add-on routing interface of the family. Routes sources to its
// family-link, ADAT, line and S/PDIF outputs and sets its clock and digital
// output; the accepted settings are cached in the instance data's model area.
#pragma once

#include <vantorapi/SndHw.h>

class CPavo : public CSndHw
{
public:
    CPavo(HANDLE hDevice, DWORD dwCardHandle);

    // Destinations 0..3 are the family-link pairs, 4..7 the ADAT pairs and
    // 8..11 the line pairs; each setter caches only its own range.
    DWORD PavoSetCorvoLinkSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource);
    DWORD PavoSetLineOutSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource);
    DWORD PavoSetADATSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource);
    DWORD PavoSetSPDIFSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource);
    DWORD PavoSetClkSource(tagPAVO_CLOCK_SRC eSource);
    DWORD PavoSetDigitalOut(tagPAVO_DIGOUT eMode);

    tagPAVO_SRC PavoGetCorvoLinkOut12();
    tagPAVO_SRC PavoGetCorvoLinkOut34();
    tagPAVO_SRC PavoGetCorvoLinkOut56();
    tagPAVO_SRC PavoGetCorvoLinkOut78();
    tagPAVO_SRC PavoGetLineOut12();
    tagPAVO_SRC PavoGetLineOut34();
    tagPAVO_SRC PavoGetLineOut56();
    tagPAVO_SRC PavoGetLineOut78();
    tagPAVO_SRC PavoGetADATOut12();
    tagPAVO_SRC PavoGetADATOut34();
    tagPAVO_SRC PavoGetADATOut56();
    tagPAVO_SRC PavoGetADATOut78();
    tagPAVO_SRC PavoGetSPDIFOut();
    tagPAVO_CLOCK_SRC PavoGetClkSource();
    tagPAVO_DIGOUT PavoGetDigitalOut();
    DWORD PavoGetClkState(DWORD* pdwState);

private:
    // Sends the route; on success caches the source in *plCache (null: not cached).
    DWORD SendRoute(tagPAVO_DEST eDestination, tagPAVO_SRC eSource, LONG* plCache);
};
