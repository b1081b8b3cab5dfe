// CPavo: routing, clock and digital output of the add-on interface. A route
// is cached only after the driver accepted it, and only into the output group
// the setter stands for.
#include <vantorapi/Pavo.h>

namespace {

constexpr DWORD PAVO_PAIRS_PER_GROUP = 4;
constexpr DWORD PAVO_FIRST_LINK = 0;
constexpr DWORD PAVO_FIRST_ADAT = 4;
constexpr DWORD PAVO_FIRST_LINE = 8;

// The cached source of a destination inside one output group, or null when
// the destination is not in that group.
LONG* GroupSlot(LONG (&alGroup)[PAVO_PAIRS_PER_GROUP], tagPAVO_DEST eDestination, DWORD dwFirst)
{
    // The range is tested before the subtraction because the values are unsigned: destination 2
    // minus 4 would wrap to a huge index. With dwFirst 4, destination 5 gives slot 1 and
    // destination 8 gives null.
    if (eDestination < dwFirst || eDestination >= dwFirst + PAVO_PAIRS_PER_GROUP)
        return nullptr;
    return &alGroup[eDestination - dwFirst];
}

} // namespace

// The base constructor already reads the instance data, so the Pavo area holds the driver's
// settings from the start if that read succeeds.
CPavo::CPavo(HANDLE hDevice, DWORD dwCardHandle) : CSndHw(hDevice, dwCardHandle) {}

DWORD CPavo::SendRoute(tagPAVO_DEST eDestination, tagPAVO_SRC eSource, LONG* plCache)
{
    // Destination and source share one word, destination in the upper half: destination 5 with
    // source 2 gives 327682 (0x00050002). The mask stops a wide source from changing the
    // destination.
    DWORD dwRoute = eDestination * 65536u + (eSource & 0xFFFF);
    DWORD dwStatus = SetCustomDriverDword(CUST_PAVO_ROUTE, dwRoute);
    // A refused route returns before the cache is touched, so the getters go on reporting the last
    // accepted source.
    if (dwStatus != 0)
        return dwStatus;
    // A null plCache does not stop the route. The driver has already taken it, but the destination
    // lies outside the calling setter's group.
    if (plCache)
        *plCache = static_cast<LONG>(eSource);
    return 0;
}

DWORD CPavo::PavoSetCorvoLinkSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource)
{
    return SendRoute(eDestination, eSource, GroupSlot(m_InstanceData.Pavo.alLinkOutSource, eDestination, PAVO_FIRST_LINK));
}

DWORD CPavo::PavoSetADATSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource)
{
    return SendRoute(eDestination, eSource, GroupSlot(m_InstanceData.Pavo.alAdatOutSource, eDestination, PAVO_FIRST_ADAT));
}

DWORD CPavo::PavoSetLineOutSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource)
{
    return SendRoute(eDestination, eSource, GroupSlot(m_InstanceData.Pavo.alLineOutSource, eDestination, PAVO_FIRST_LINE));
}

DWORD CPavo::PavoSetSPDIFSrc(tagPAVO_DEST eDestination, tagPAVO_SRC eSource)
{
    // S/PDIF has a single cached source and no group of pairs, so the field's address is passed
    // without a GroupSlot lookup.
    return SendRoute(eDestination, eSource, &m_InstanceData.Pavo.lSpdifOutSource);
}

DWORD CPavo::PavoSetClkSource(tagPAVO_CLOCK_SRC eSource)
{
    // SendCached stores the value, cast to the field's type, only after the driver returns 0. On a
    // refusal the caller gets the status and the field keeps its old value.
    return SendCached(CUST_PAVO_CLOCK_SOURCE, eSource, m_InstanceData.Pavo.lClockSource);
}

DWORD CPavo::PavoSetDigitalOut(tagPAVO_DIGOUT eMode)
{
    return SendCached(CUST_PAVO_DIGITAL_OUT, eMode, m_InstanceData.Pavo.lDigitalOut);
}

// These getters read the cache and send no request; UpdateHwInfo replaces the values when its
// instance-data read succeeds. The slot is the pair's position in its group, so outputs 5 and 6
// are slot 2 in each group: destination 2 for the link, 6 for ADAT and 10 for line.
tagPAVO_SRC CPavo::PavoGetCorvoLinkOut12() { return m_InstanceData.Pavo.alLinkOutSource[0]; }
tagPAVO_SRC CPavo::PavoGetCorvoLinkOut34() { return m_InstanceData.Pavo.alLinkOutSource[1]; }
tagPAVO_SRC CPavo::PavoGetCorvoLinkOut56() { return m_InstanceData.Pavo.alLinkOutSource[2]; }
tagPAVO_SRC CPavo::PavoGetCorvoLinkOut78() { return m_InstanceData.Pavo.alLinkOutSource[3]; }
tagPAVO_SRC CPavo::PavoGetLineOut12() { return m_InstanceData.Pavo.alLineOutSource[0]; }
tagPAVO_SRC CPavo::PavoGetLineOut34() { return m_InstanceData.Pavo.alLineOutSource[1]; }
tagPAVO_SRC CPavo::PavoGetLineOut56() { return m_InstanceData.Pavo.alLineOutSource[2]; }
tagPAVO_SRC CPavo::PavoGetLineOut78() { return m_InstanceData.Pavo.alLineOutSource[3]; }
tagPAVO_SRC CPavo::PavoGetADATOut12() { return m_InstanceData.Pavo.alAdatOutSource[0]; }
tagPAVO_SRC CPavo::PavoGetADATOut34() { return m_InstanceData.Pavo.alAdatOutSource[1]; }
tagPAVO_SRC CPavo::PavoGetADATOut56() { return m_InstanceData.Pavo.alAdatOutSource[2]; }
tagPAVO_SRC CPavo::PavoGetADATOut78() { return m_InstanceData.Pavo.alAdatOutSource[3]; }
tagPAVO_SRC CPavo::PavoGetSPDIFOut() { return m_InstanceData.Pavo.lSpdifOutSource; }
tagPAVO_CLOCK_SRC CPavo::PavoGetClkSource() { return m_InstanceData.Pavo.lClockSource; }
tagPAVO_DIGOUT CPavo::PavoGetDigitalOut() { return m_InstanceData.Pavo.lDigitalOut; }

DWORD CPavo::PavoGetClkState(DWORD* pdwState)
{
    if (!pdwState)
        return SNDHW_ERR_BAD_PARAM;
    // Unlike the getters above, this asks the driver on each call and caches nothing. The answer
    // goes straight into *pdwState, so use it only when the status is 0.
    return SendCustomRequest(CUST_PAVO_CLOCK_STATE, nullptr, 0, pdwState, sizeof(*pdwState));
}
