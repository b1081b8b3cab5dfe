// CSndHw: the driver channel, the request layouts, the cached records and the
// messages for failed requests.
#include <vantorapi/SndHw.h>

#include <platform/trace.h>

#include <cstring>

#include "HardwareMessage.h"

namespace {

const char* const HARDWARE_NOT_ENABLED_TEXT = "Hardware not enabled properly.\nPlease quit this application.";

constexpr int CUSTOM_MAX_PARAM_WORDS = SNDHW_CUSTOM_PARAM_BYTES / sizeof(DWORD);

} // namespace

CSndHw::CSndHw(HANDLE hDevice, DWORD dwCardHandle)
    : m_bOpen(FALSE), m_hDevice(hDevice), m_dwCardHandle(dwCardHandle), m_HwInfo{}, m_InstanceData{},
      m_Version{}, m_dwAsioLatency(0)
{
    // Without a device the object stays closed: the records remain zero and requests return
    // SNDHW_ERR_NOT_OPEN.
    if (hDevice == INVALID_HANDLE_VALUE)
        return;
    // This must come before the reads below, because SendDriverMessage refuses everything while
    // m_bOpen is FALSE.
    m_bOpen = TRUE;
    (void)SendDriverMessage(IOCTL_SNDHW_GET_VERSION, nullptr, 0, &m_Version, sizeof(m_Version), nullptr);
    // The two records are read and reported separately, so a driver that fails both shows two
    // boxes. The object is still constructed, with zeros in the record that failed.
    if (ReadHwInfo() != 0)
        ShowHardwareMessage(HARDWARE_NOT_ENABLED_TEXT, nullptr);
    if (ReadInstanceData() != 0)
        ShowHardwareMessage(HARDWARE_NOT_ENABLED_TEXT, nullptr);
}

// The handle is not closed here: CCorvex owns it, and the manager's other cards and copies of this
// object use the same one.
CSndHw::~CSndHw() = default;

// --- Requests ---

DWORD CSndHw::SendDriverMessage(DWORD dwCode, void* pRequest, DWORD dwRequestLength, void* pReply,
                                DWORD dwReplyLength, DWORD* pdwBytesReturned)
{
    // The other request helpers all end here, so this one test keeps a closed object from reaching
    // the driver.
    if (!m_bOpen)
        return SNDHW_ERR_NOT_OPEN;
    DWORD dwReturned = 0;
    if (!DeviceIoControl(m_hDevice, dwCode, pRequest, dwRequestLength, pReply, dwReplyLength, &dwReturned,
                         nullptr)) {
        // A failure must never read as success, even from a driver that
        // forgot to say why.
        DWORD dwError = GetLastError();
        return dwError != 0 ? dwError : static_cast<DWORD>(ERROR_GEN_FAILURE);
    }
    // The count is written only on success, and callers that do not need it pass null.
    if (pdwBytesReturned)
        *pdwBytesReturned = dwReturned;
    return 0;
}

DWORD CSndHw::SendMixerRequest(DWORD dwCode, DWORD dwChannel, DWORD dwValue, void* pReply, DWORD dwReplyLength)
{
    tagMIXER_REQUEST request{};
    request.dwCardHandle = m_dwCardHandle;
    request.dwChannel = dwChannel;
    request.dwValue = dwValue;
    return SendDriverMessage(dwCode, &request, sizeof(request), pReply, dwReplyLength, nullptr);
}

DWORD CSndHw::SendCustomRequest(DWORD dwFunction, const DWORD* pdwParams, int nParams, void* pReply,
                                DWORD dwReplyLength)
{
    // A negative count has to be refused before the cast below, which would turn it into a huge
    // length.
    if (nParams < 0 || nParams > CUSTOM_MAX_PARAM_WORDS)
        return SNDHW_ERR_BAD_PARAM;
    return SendCustomRecord(dwFunction, pdwParams, static_cast<DWORD>(nParams) * sizeof(DWORD), pReply,
                            dwReplyLength);
}

DWORD CSndHw::SendCustomRecord(DWORD dwFunction, const void* pRecord, DWORD dwRecordLength, void* pReply,
                               DWORD dwReplyLength)
{
    if (dwRecordLength > SNDHW_CUSTOM_PARAM_BYTES)
        return SNDHW_ERR_BAD_PARAM;
    // The request is zeroed and sent at its full size however short the record is, so parameter
    // bytes that were not supplied reach the driver as 0.
    tagCUSTOM_REQUEST request{};
    request.dwFunction = dwFunction;
    request.dwCardHandle = m_dwCardHandle;
    // Functions without parameters pass a null record with length 0, and memcpy must not be given
    // a null pointer even for zero bytes.
    if (dwRecordLength > 0)
        std::memcpy(request.abParam, pRecord, dwRecordLength);
    return SendDriverMessage(IOCTL_SNDHW_CUSTOM, &request, sizeof(request), pReply, dwReplyLength, nullptr);
}

DWORD CSndHw::SetCustomDriverDword(DWORD dwFunction, DWORD dwValue)
{
    return SendCustomRequest(dwFunction, &dwValue, 1);
}

BOOL CSndHw::QueryCustomDword(DWORD dwFunction, DWORD* pdwAnswer)
{
    // The answer lands in a local first, so a failed request leaves the caller's variable
    // unchanged.
    DWORD dwAnswer = 0;
    if (SendCustomRequest(dwFunction, nullptr, 0, &dwAnswer, sizeof(dwAnswer)) != 0)
        return FALSE;
    *pdwAnswer = dwAnswer;
    return TRUE;
}

// A failed read keeps the old bytes, so each record is read into a scratch
// copy first: a driver that fails may still have written part of the reply.
DWORD CSndHw::ReadHwInfo()
{
    // The scratch copy starts from the cache, not from zeros, so a successful but shorter reply
    // keeps the old values in the bytes it does not cover.
    tagHW_INFO hwInfo = m_HwInfo;
    DWORD dwStatus = SendMixerRequest(IOCTL_SNDHW_GET_HW_INFO, 0, 0, &hwInfo, sizeof(hwInfo));
    if (dwStatus == 0)
        m_HwInfo = hwInfo;
    return dwStatus;
}

DWORD CSndHw::ReadInstanceData()
{
    // This record also contains the model area where derived cards such as CPavo keep their
    // settings, so a successful read replaces those too.
    tagCUST_HW_INSTANCE_DATA instanceData = m_InstanceData;
    DWORD dwStatus = SendCustomRequest(CUST_GET_INSTANCE_DATA, nullptr, 0, &instanceData, sizeof(instanceData));
    if (dwStatus == 0)
        m_InstanceData = instanceData;
    return dwStatus;
}

DWORD CSndHw::ResyncOnFailure(DWORD dwStatus)
{
    // The driver may hold something other than what the setter asked for, so the cache is read
    // again. The setter's own failure is returned, whatever the re-read gives.
    if (dwStatus != 0)
        (void)ReadHwInfo();
    return dwStatus;
}

// --- Records ---

void CSndHw::UpdateHwInfo()
{
    (void)RefreshRecords();
}

DWORD CSndHw::RefreshRecords()
{
    // Both reads run before either status is looked at, so a failure of the first does not keep
    // the second record stale. If both fail, the first status is returned.
    const DWORD dwHwInfo = ReadHwInfo();
    const DWORD dwInstance = ReadInstanceData();
    return dwHwInfo != 0 ? dwHwInfo : dwInstance;
}

// Answers from the copy read once in the constructor and sends no request.
DWORD CSndHw::GetDriverVersion(VERSION_INFO_STRUC* pVersion)
{
    *pVersion = m_Version;
    return 0;
}

DWORD CSndHw::GetCorvoConfig(tagCUST_HW_INSTANCE_DATA* pData)
{
    // If the refresh fails, the copy below holds the last good data and the result is still 0.
    // RefreshRecords is the call that reports the status.
    UpdateHwInfo();
    *pData = m_InstanceData;
    return 0;
}

void CSndHw::GetProductName(char* pszBuffer, int nLength)
{
    // A length of at least 1 is needed for the terminator written at nLength - 1 below.
    if (!pszBuffer || nLength <= 0)
        return;
    if (SendCustomRequest(CUST_GET_PRODUCT_NAME, nullptr, 0, pszBuffer, static_cast<DWORD>(nLength)) != 0) {
        ShowHardwareMessage(HARDWARE_NOT_ENABLED_TEXT, nullptr);
        return;
    }
    pszBuffer[nLength - 1] = '\0';   // the caller gets a terminated text whatever the driver wrote
}

int CSndHw::GetSubsystemID()
{
    // The identifier is not cached: each call asks the driver, and a closed object ends in the -1
    // branch.
    DWORD dwAnswer = 0;
    if (!QueryCustomDword(CUST_GET_SUBSYSTEM_ID, &dwAnswer)) {
        Trace(TraceChannel::Api, "GetSubsystemID() returns ERROR!");
        return -1;
    }
    int nID = static_cast<int>(dwAnswer & 0xFFFF);
    Trace(TraceChannel::Api, "GetSubsystemID() returns %04x", nID);
    return nID;
}

// These six read the tagHW_INFO cache and give 0 until a read of it has succeeded.
int CSndHw::GetNumProInCodec() { return m_HwInfo.nProInCodecs; }
int CSndHw::GetNumProOutCodec() { return m_HwInfo.nProOutCodecs; }
int CSndHw::GetSpdifInCodec() { return m_HwInfo.lSpdifInCodec; }
int CSndHw::GetSpdifOutCodec() { return m_HwInfo.lSpdifOutCodec; }
int CSndHw::GetMpuPort0Avail() { return m_HwInfo.lMpuPort0Avail; }
int CSndHw::GetMpuPort1Avail() { return m_HwInfo.lMpuPort1Avail; }

// --- Messages ---

const char* CSndHw::GetErrorText(DWORD dwStatus)
{
    switch (dwStatus) {
    case SNDHW_ERR_BUF_LATENCY:
        return "Invalid buffer latency settings.";
    case SNDHW_ERR_MUTE:
        return "Invalid mute settings.";
    case SNDHW_ERR_DRIVER_BUSY:
        return "Another application has opened the drivers.\n"
               "This operation requires the drivers to be closed before it can proceed.\n"
               "Please shut down all applications using the audio hardware.";
    case SNDHW_ERR_MASTER_CLOCK:
        return "Cannot change the master clock settings.\n"
               "Please check if an application has opened the wave drivers.\n"
               "If so close the application and try again.";
    // Ordinary last-error values, SNDHW_ERR_NOT_OPEN and SNDHW_ERR_BAD_PARAM also end here. The
    // texts are literals, so the caller must not free them.
    default:
        return "Unknown error while talking to the hardware.\nPlease restart the machine.";
    }
}

void CSndHw::DisplayErrMsg(DWORD dwStatus)
{
    // The status is traced as a signed number, so 0xE00000FF appears as -536870657.
    Trace(TraceChannel::Api, "DisplayErrMsg(%d)", static_cast<int>(dwStatus));
    ShowHardwareMessage(GetErrorText(dwStatus), "Hardware error");
}
