// CSndHw: the card's timing and digital output: clock source and mode, sample
// rates and rate lock, master/slave state, DMA and ASIO buffer latency, GSIF
// multi-client mode and the S/PDIF channel-status flags.
#include <vantorapi/SndHw.h>

#include <platform/trace.h>

namespace {

// The fields of SetChannelStatus.
constexpr int SPDIF_NON_AUDIO = 0;
constexpr int SPDIF_MODE = 1;
constexpr int SPDIF_COPYRIGHT = 2;
constexpr int SPDIF_ORIGINAL = 3;

} // namespace

// --- Clock source and sample rate ---

DWORD CSndHw::SetClkSource(DWORD dwSource)
{
    Trace(TraceChannel::Api, "CSndHw::SetClkSource() %d", static_cast<int>(dwSource));
    // The cache takes the new source before the driver answers. If the request is refused,
    // ResyncOnFailure reloads tagHW_INFO, so GetClkSource does not go on reporting a source the
    // card never took.
    m_HwInfo.lClockSource = static_cast<LONG>(dwSource);
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_CLOCK_SOURCE, 0, dwSource));
}

// Answers from the cache without a driver call, so it shows the last value set or loaded.
int CSndHw::GetClkSource() { return m_HwInfo.lClockSource; }

DWORD CSndHw::SetInternalSampleRate(int nRateHz)
{
    Trace(TraceChannel::Api, "CSndHw::SetInternalSampleRate  () %d", nRateHz);
    // This is the requested rate, kept in m_HwInfo. The running rate is a separate field of
    // m_InstanceData, which is not written here.
    m_HwInfo.lSampleRate = nRateHz;
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_SAMPLE_RATE, 0, static_cast<DWORD>(nRateHz)));
}

// The rate the card runs at, from the instance data: a new internal rate shows
// here after the next UpdateHwInfo.
int CSndHw::GetInternalSampleRate() { return m_InstanceData.lCurrentRate; }

// Asks the driver on each call. A good answer also refreshes lExternalRate; a failed one re-reads
// the instance data and drops the status of that read.
int CSndHw::GetExternalSampleRate()
{
    DWORD dwRate = 0;
    if (!QueryCustomDword(CUST_GET_EXTERNAL_RATE, &dwRate)) {
        (void)ReadInstanceData();
        return 0;   // reads as "no signal"
    }
    m_InstanceData.lExternalRate = static_cast<LONG>(dwRate);
    return static_cast<int>(dwRate);
}

DWORD CSndHw::SetRateLocked(BOOL bLocked)
{
    // lRateLocked is not written here, so GetRateLocked shows the new state only once the instance
    // data has been read again.
    return ResyncOnFailure(SetCustomDriverDword(CUST_SET_RATE_LOCKED, static_cast<DWORD>(bLocked)));
}

BOOL CSndHw::GetRateLocked() { return m_InstanceData.lRateLocked; }

// --- Clock mode and master/slave ---

DWORD CSndHw::SetClockMode(DWORD dwMode)
{
    // No copy of the mode is kept, so there is nothing to resync after a refusal: GetClockMode
    // asks the driver each time.
    DWORD dwStatus = SetCustomDriverDword(CUST_SET_CLOCK_MODE, dwMode);
    Trace(TraceChannel::Api, "SetClockMode(%d) returns %d", static_cast<int>(dwMode), static_cast<int>(dwStatus));
    return dwStatus;
}

DWORD CSndHw::GetClockMode()
{
    DWORD dwMode = 0;
    // A failed query answers 0, which a caller cannot tell from a mode whose value is 0.
    return QueryCustomDword(CUST_GET_CLOCK_MODE, &dwMode) ? dwMode : 0;
}

BOOL CSndHw::IsMasterDevice()
{
    DWORD dwMaster = 0;
    // A failed query counts as not being the master.
    return QueryCustomDword(CUST_IS_MASTER_DEVICE, &dwMaster) ? static_cast<BOOL>(dwMaster) : FALSE;
}

// The scan's result comes back through pnAnswer, which may be null when only the status matters.
// On failure it is set to -1, so the caller never reads an unset value.
DWORD CSndHw::RescanMasterSlaveConfig(int* pnAnswer)
{
    DWORD dwAnswer = 0;
    DWORD dwStatus = SendCustomRequest(CUST_RESCAN_MASTER_SLAVE, nullptr, 0, &dwAnswer, sizeof(dwAnswer));
    if (pnAnswer)
        *pnAnswer = dwStatus == 0 ? static_cast<int>(dwAnswer) : -1;
    return dwStatus;
}

int CSndHw::GetSlotNo()
{
    DWORD dwSlot = 0;
    // -1 marks a failed query and leaves 0 free as a slot number.
    return QueryCustomDword(CUST_GET_SLOT_NO, &dwSlot) ? static_cast<int>(dwSlot) : -1;
}

// --- Buffer latency ---

DWORD CSndHw::GetBufLatencyList(int* pnList, int nCount)
{
    // A negative count must stop here, because the cast to DWORD below would turn it into a huge
    // size. A null list is accepted only with a count of 0.
    if (nCount < 0 || (nCount > 0 && !pnList))
        return SNDHW_ERR_BAD_PARAM;
    // The size is in bytes at 4 per entry: nCount = 8 passes 32. The caller's array must hold at
    // least nCount ints.
    return SendMixerRequest(IOCTL_SNDHW_GET_BUF_LATENCY_LIST, 0, 0, pnList, static_cast<DWORD>(nCount) * 4);
}

DWORD CSndHw::SetBufLatency(int nLatencyMs)
{
    m_HwInfo.lBufLatency = nLatencyMs;
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_BUF_LATENCY, 0, static_cast<DWORD>(nLatencyMs)));
}

int CSndHw::GetBufLatency() { return m_HwInfo.lBufLatency; }

DWORD CSndHw::GetAsioBufLatencyList(int* pnList, int nCount)
{
    if (nCount < 0 || (nCount > 0 && !pnList))
        return SNDHW_ERR_BAD_PARAM;
    return SendMixerRequest(IOCTL_SNDHW_GET_ASIO_LATENCY_LIST, 0, 0, pnList, static_cast<DWORD>(nCount) * 4);
}

DWORD CSndHw::SetAsioBufLatency(int nLatency)
{
    // Zero and negative values stop here, before the cache or the driver sees them.
    if (nLatency < 1)
        return SNDHW_ERR_NOT_OPEN;
    m_dwAsioLatency = static_cast<DWORD>(nLatency);
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_ASIO_LATENCY, 0, static_cast<DWORD>(nLatency)));
}

// Reads straight into m_dwAsioLatency, so the driver's value replaces what SetAsioBufLatency
// cached. On failure the member is cleared to 0 instead of keeping an old latency.
int CSndHw::GetAsioBufLatency()
{
    if (SendMixerRequest(IOCTL_SNDHW_GET_ASIO_LATENCY, 0, 0, &m_dwAsioLatency, sizeof(m_dwAsioLatency)) != 0)
        m_dwAsioLatency = 0;
    return static_cast<int>(m_dwAsioLatency);
}

// --- GSIF multi-client and AC'97 ---

DWORD CSndHw::SetGsifMulticlient(tagGSIF_MULTICLIENT_INFO* pInfo)
{
    if (!pInfo)
        return SNDHW_ERR_BAD_PARAM;
    return SendCustomRecord(CUST_SET_GSIF_MULTICLIENT, pInfo, sizeof(*pInfo), nullptr, 0);
}

DWORD CSndHw::GetGsifMulticlient(tagGSIF_MULTICLIENT_INFO* pInfo)
{
    if (!pInfo)
        return SNDHW_ERR_BAD_PARAM;
    // The driver fills a local record, so a failed request leaves the caller's *pInfo untouched.
    tagGSIF_MULTICLIENT_INFO info{};
    DWORD dwStatus = SendCustomRequest(CUST_GET_GSIF_MULTICLIENT, nullptr, 0, &info, sizeof(info));
    if (dwStatus == 0)
        *pInfo = info;
    return dwStatus;
}

DWORD CSndHw::ResetAC97Codec()
{
    return SendCustomRequest(CUST_RESET_AC97, nullptr, 0);
}

// --- S/PDIF channel status ---

DWORD CSndHw::SetChannelStatus(int nField, unsigned char nValue)
{
    // Read-modify-write: the other flags, the reserved byte included, stay as
    // the driver holds them.
    tagSPDIF_STATUS& status = m_InstanceData.SpdifStatus;
    // Read into a local first: if the driver refuses, the cached flags stay as they were.
    tagSPDIF_STATUS current{};
    DWORD dwStatus = SendCustomRequest(CUST_GET_SPDIF_STATUS, nullptr, 0, &current, sizeof(current));
    if (dwStatus != 0)
        return dwStatus;
    // The cache takes the driver's flags before nField is examined, so an unknown field refreshes
    // the cache but sends nothing.
    status = current;
    switch (nField) {
    case SPDIF_NON_AUDIO: status.bNonAudio = nValue; break;
    case SPDIF_MODE: status.bMode = nValue; break;
    case SPDIF_COPYRIGHT: status.bCopyright = nValue; break;
    case SPDIF_ORIGINAL: status.bOriginal = nValue; break;
    default: return SNDHW_ERR_BAD_PARAM;
    }
    DWORD adwParams[2] = {static_cast<DWORD>(status.bMode) | static_cast<DWORD>(status.bNonAudio) << 8 |
                              static_cast<DWORD>(status.bReserved) << 16 | static_cast<DWORD>(status.bCopyright) << 24,
                          status.bOriginal};
    return SendCustomRequest(CUST_SET_SPDIF_STATUS, adwParams, 2);
}

DWORD CSndHw::SetNonAudioMode(BOOL bNonAudio)
{
    return SetChannelStatus(SPDIF_NON_AUDIO, static_cast<unsigned char>(bNonAudio));
}

DWORD CSndHw::SetSpdifMode(BOOL bMode)
{
    // The stored byte is inverted: TRUE is kept as 0 and FALSE as 1. GetSpdifMode turns it back by
    // comparing with 0, so the two must change together.
    return SetChannelStatus(SPDIF_MODE, bMode == 0 ? 1 : 0);
}

DWORD CSndHw::SetSpdifCopyrightBit(BOOL bCopyright)
{
    return SetChannelStatus(SPDIF_COPYRIGHT, static_cast<unsigned char>(bCopyright));
}

DWORD CSndHw::SetSpdifOriginalBit(BOOL bOriginal)
{
    return SetChannelStatus(SPDIF_ORIGINAL, static_cast<unsigned char>(bOriginal));
}

// These getters read the cached flags, which SetChannelStatus refreshes from the driver before
// each change.
BOOL CSndHw::GetNonAudioMode() { return m_InstanceData.SpdifStatus.bNonAudio; }
BOOL CSndHw::GetSpdifMode() { return m_InstanceData.SpdifStatus.bMode == 0; }
BOOL CSndHw::GetSpdifCopyrightBit() { return m_InstanceData.SpdifStatus.bCopyright; }
BOOL CSndHw::GetSpdifOriginalBit() { return m_InstanceData.SpdifStatus.bOriginal; }
