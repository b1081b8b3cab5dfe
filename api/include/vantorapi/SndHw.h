// CSndHw: one card of the family, as the hardware API sees it.
//
// A card object holds the driver handle it shares with its manager (CCorvex),
// the card's handle in the driver and cached copies of the card's records.
// Getters answer from the caches, which UpdateHwInfo refreshes; every call
// that reaches the driver is one synchronous DeviceIoControl. Operations that
// talk to the driver return a status: 0 on success, SNDHW_ERR_NOT_OPEN without
// an open handle, SNDHW_ERR_BAD_PARAM for an argument out of range, otherwise
// the last-error value of the failed request (the driver's own codes arrive
// that way).
//
// Index of the operations (implemented in the sources named):
//   channel, records, messages ........ SndHw.cpp
//   mixer channels, solo, gang, meters  SndHwMixer.cpp
//   clock, rates, latency, S/PDIF ..... SndHwClock.cpp
//   Corvex, Dorvex, Tervex, Lumen ..... SndHwFamilies.cpp
#pragma once

#include <vantorapi/ApiTypes.h>

class CSndHw
{
public:
    CSndHw(HANDLE hDevice, DWORD dwCardHandle);
    CSndHw(const CSndHw&) = default;
    CSndHw& operator=(const CSndHw&) = default;
    virtual ~CSndHw();

    // --- Driver channel and records ---
    // Shows the "Hardware error" warning box with the text for a status.
    void DisplayErrMsg(DWORD dwStatus);
    // The text DisplayErrMsg shows for a status.
    static const char* GetErrorText(DWORD dwStatus);
    // Re-reads tagHW_INFO and the instance data; a failed read keeps the old bytes.
    void UpdateHwInfo();
    // UpdateHwInfo that says how it went: 0, or the status of the first read
    // that failed (for callers that must not show a value the card did not give).
    DWORD RefreshRecords();
    // The instance data as last read.
    const tagCUST_HW_INSTANCE_DATA& InstanceData() const { return m_InstanceData; }
    DWORD GetDriverVersion(VERSION_INFO_STRUC* pVersion);
    // Refreshes the caches, then copies the instance data.
    DWORD GetCorvoConfig(tagCUST_HW_INSTANCE_DATA* pData);
    void GetProductName(char* pszBuffer, int nLength);
    int GetSubsystemID();
    DWORD GetCardHandle() const { return m_dwCardHandle; }
    BOOL IsOpen() const { return m_bOpen; }
    int GetNumProInCodec();
    int GetNumProOutCodec();
    int GetSpdifInCodec();
    int GetSpdifOutCodec();
    int GetMpuPort0Avail();
    int GetMpuPort1Avail();

    // --- Mixer channels (identifiers from MakeChannelId) ---
    DWORD SetVolume(DWORD dwChannelID, int iVolIndex);
    // Volume index 0..288 (0.5 dB steps); 288 for a cached value out of range.
    int GetVolume(DWORD dwChannelID);
    DWORD SetPan(DWORD dwChannelID, int iPan);
    int GetPan(DWORD dwChannelID);
    DWORD SetMute(DWORD dwChannelID, BOOL bMute);
    BOOL GetMute(DWORD dwChannelID);
    // Mutes every other side while any side is soloed; restores the mutes
    // saved at the first solo when the last one ends. Always returns 0.
    DWORD SetSoloState(DWORD dwChannelID, BOOL bSolo);
    BOOL GetSoloState(DWORD dwChannelID);
    BOOL IsSoloOn();
    DWORD SetStereoGang(int nIndex, int nGang, int nGangValue);
    int GetStereoGang(int nIndex, int* pnGangValue);
    void SetDisplayPostValues(BOOL bPost);
    BOOL GetDisplayPostValues();
    DWORD SetOutputSrc(DWORD dwDestination, DWORD dwSource);
    DWORD GetOutputSrc(DWORD dwDestination);
    DWORD SetWaveDrvGang(BOOL bGang);
    BOOL GetWaveDrvGang();
    // Fills nLength / 4 levels in whole dB (-144 silence .. 0 full scale).
    DWORD GetPeakMeters(int* piLevels, int nLength);

    // --- Clock, sample rate, latency, S/PDIF ---
    DWORD SetClkSource(DWORD dwSource);
    int GetClkSource();
    DWORD SetInternalSampleRate(int nRateHz);
    int GetInternalSampleRate();
    int GetExternalSampleRate();
    DWORD SetRateLocked(BOOL bLocked);
    BOOL GetRateLocked();
    DWORD SetClockMode(DWORD dwMode);
    DWORD GetClockMode();
    BOOL IsMasterDevice();
    DWORD RescanMasterSlaveConfig(int* pnAnswer);
    int GetSlotNo();
    DWORD GetBufLatencyList(int* pnList, int nCount);
    DWORD SetBufLatency(int nLatencyMs);
    int GetBufLatency();
    DWORD GetAsioBufLatencyList(int* pnList, int nCount);
    DWORD SetAsioBufLatency(int nLatency);
    int GetAsioBufLatency();
    DWORD SetGsifMulticlient(tagGSIF_MULTICLIENT_INFO* pInfo);
    DWORD GetGsifMulticlient(tagGSIF_MULTICLIENT_INFO* pInfo);
    DWORD ResetAC97Codec();
    DWORD SetNonAudioMode(BOOL bNonAudio);
    BOOL GetNonAudioMode();
    DWORD SetSpdifMode(BOOL bMode);
    BOOL GetSpdifMode();
    DWORD SetSpdifCopyrightBit(BOOL bCopyright);
    BOOL GetSpdifCopyrightBit();
    DWORD SetSpdifOriginalBit(BOOL bOriginal);
    BOOL GetSpdifOriginalBit();

    // --- Corvex family ---
    LONG Corvex_GetCodecOutputVolume(unsigned char nChannel);
    LONG Corvex_GetCodecInputVolume(unsigned char nChannel);
    DWORD Corvex_SetCodecOutputVolume(unsigned char nChannel, LONG lVolume);
    DWORD Corvex_SetCodecInputVolume(unsigned char nChannel, LONG lVolume);
    BOOL Corvex_GetCodecStereogang(unsigned char nCodec);
    DWORD Corvex_SetCodecStereogang(unsigned char nCodec, BOOL bGang);
    int Corvex_GetClipThreshold();
    DWORD Corvex_SetClipThreshold(int nThreshold);
    LONG Corvex_GetAutoLevelTime();
    DWORD Corvex_SetAutoLevelTime(int nTime);
    BOOL Corvex_GetInputLevelSwitch(unsigned char nChannel);
    DWORD Corvex_SetInputLevelSwitch(unsigned char nChannel, BOOL bSwitch);
    BOOL Corvex_GetAllOutputLevelSwitch();
    DWORD Corvex_SetAllOutputLevelSwitch(BOOL bSwitch);
    BOOL Corvex_IsIoBoardPresent();
    DWORD Corvex_GetIoBoard();
    DWORD Corvex_ResetIoBoard();
    DWORD Corvex_ResetCodec(unsigned char nCodec);

    // --- Dorvex family ---
    unsigned char Dorvex_GetDigInSource();
    unsigned char Dorvex_GetDigOutSource();
    unsigned char Dorvex_GetExternalMasterClock();
    BOOL Dorvex_GetAdatThru();
    DWORD Dorvex_SetDigInSource(unsigned char nSource);
    DWORD Dorvex_SetDigOutSource(unsigned char nSource);
    DWORD Dorvex_SetExternalMasterClock(unsigned char nFlag);
    DWORD Dorvex_SetAdatThru(BOOL bThru);

    // --- Tervex family ---
    LONG Tervex_GetCodecOutputVolume(unsigned char nChannel);
    LONG Tervex_GetCodecInputVolume(unsigned char nChannel);
    BOOL Tervex_GetInputLevelSwitch();
    BOOL Tervex_GetOutputLevelSwitch();
    DWORD Tervex_SetCodecInputVolume(unsigned char nChannel, LONG lVolume);
    DWORD Tervex_SetCodecOutputVolume(unsigned char nChannel, LONG lVolume);
    DWORD Tervex_SetInputLevelSwitch(BOOL bSwitch);
    DWORD Tervex_SetOutputLevelSwitch(BOOL bSwitch);

    // --- Lumen family ---
    DWORD LumenSetPowerSwitch(int nSwitch);
    DWORD LumenSetMicInput(int nSelection);
    int LumenGetPowerSwitch();
    int LumenGetMicInput();

    // --- Whole family ---
    // Only the family's own subsystem identifiers; 0xFFFFFFFF for any other.
    DWORD SetSubsystemID(unsigned short wSubsystemID);
    DWORD BurnEeprom(unsigned char* pData, int nSize);

protected:
    DWORD SendDriverMessage(DWORD dwCode, void* pRequest, DWORD dwRequestLength, void* pReply,
                            DWORD dwReplyLength, DWORD* pdwBytesReturned);
    DWORD SetCustomDriverDword(DWORD dwFunction, DWORD dwValue);
    DWORD MakeChannelId(int nIndex, int nSide);

    // Request helpers shared by the operations: a fixed request with the
    // channel and value words, and a custom request with up to three words.
    DWORD SendMixerRequest(DWORD dwCode, DWORD dwChannel, DWORD dwValue, void* pReply = nullptr,
                           DWORD dwReplyLength = 0);
    DWORD SendCustomRequest(DWORD dwFunction, const DWORD* pdwParams, int nParams, void* pReply = nullptr,
                            DWORD dwReplyLength = 0);
    DWORD SendCustomRecord(DWORD dwFunction, const void* pRecord, DWORD dwRecordLength, void* pReply,
                           DWORD dwReplyLength);
    // A 4-byte answer of a custom function; FALSE when the request failed.
    BOOL QueryCustomDword(DWORD dwFunction, DWORD* pdwAnswer);
    // Re-reads one cache from the driver and returns that read's status.
    DWORD ReadHwInfo();
    DWORD ReadInstanceData();
    // A fixed setter's tail: on failure the tagHW_INFO cache is re-read.
    DWORD ResyncOnFailure(DWORD dwStatus);

    // A custom setter of one cached value: stored only when the driver took
    // it. A refusal reports the driver's status, or with ReadInstanceData
    // re-reads the instance data and reports that read's status.
    enum class SwitchFailure { ReportStatus, ReadInstanceData };
    template <typename T>
    DWORD SendCached(DWORD dwFunction, const DWORD* pdwParams, int nParams, T& rField, T value,
                     SwitchFailure eFailure = SwitchFailure::ReportStatus)
    {
        DWORD dwStatus = SendCustomRequest(dwFunction, pdwParams, nParams);
        if (dwStatus != 0)
            return eFailure == SwitchFailure::ReadInstanceData ? ReadInstanceData() : dwStatus;
        rField = value;
        return 0;
    }
    template <typename T> DWORD SendCached(DWORD dwFunction, DWORD dwValue, T& rField)
    {
        return SendCached(dwFunction, &dwValue, 1, rField, static_cast<T>(dwValue));
    }

    // The card's state as last read or set; derived card classes keep theirs
    // in their model area of the instance data.
    BOOL m_bOpen;
    HANDLE m_hDevice;
    DWORD m_dwCardHandle;
    tagHW_INFO m_HwInfo;
    tagCUST_HW_INSTANCE_DATA m_InstanceData;
    VERSION_INFO_STRUC m_Version;
    DWORD m_dwAsioLatency;   // the last ASIO latency read or set

private:
    DWORD m_SetHwVolume(DWORD dwChannelID, int iVolIndex);
    DWORD m_SetHwMute(DWORD dwChannelID, BOOL bMute);
    DWORD SetDigitalMixerInfo();
    DWORD SetChannelStatus(int nField, unsigned char nValue);
    DWORD Corvex_SetSoftwareState();
};
