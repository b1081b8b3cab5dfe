// CSndHw: the operations of the family's other models (Corvex, Dorvex,
// Tervex, Lumen) and the family-wide subsystem and EEPROM requests. Each
// model's state is its own layout of the instance data's model area; custom
// setters cache a value only after the driver accepted it.
#include <vantorapi/SndHw.h>

#include <platform/trace.h>

#include <cstdint>

#include "CodecAttenuation.h"

namespace {

// Bounds abCodecStereoGang. Corvex_SetSoftwareState packs one byte per codec into a 32-bit word,
// so four is also the most that word can hold.
constexpr int CORVEX_CODECS = 4;
constexpr int TERVEX_CODEC_CHANNELS = 2;

// A codec channel's cached values; 0 for a channel the model does not have.
template <size_t N> LONG OutputLevelOf(const BYTE (&abAttenuation)[N], unsigned char nChannel)
{
    // N is deduced from the array itself, so the bound follows the model's layout. The cache holds
    // attenuation, and the conversion to a level happens on each read.
    return nChannel < N ? CodecAttenuationToLevel(abAttenuation[nChannel]) : 0;
}

template <size_t N> LONG InputVolumeOf(const LONG (&alVolume)[N], unsigned char nChannel)
{
    // Input volumes are cached in the unit they are returned in, so no conversion is needed here.
    return nChannel < N ? alVolume[nChannel] : 0;
}

// The Dorvex selectors are two-way switches.
bool IsBinary(unsigned char nValue) { return nValue == 0 || nValue == 1; }

} // namespace

// --- Corvex ---

LONG CSndHw::Corvex_GetCodecOutputVolume(unsigned char nChannel)
{
    return OutputLevelOf(m_InstanceData.Corvex.abCodecOutAttenuation, nChannel);
}

LONG CSndHw::Corvex_GetCodecInputVolume(unsigned char nChannel)
{
    return InputVolumeOf(m_InstanceData.Corvex.alCodecInVolume, nChannel);
}

// The codec request's own status is not reported: the re-read shows what the
// codec took, and its status is the answer.
DWORD CSndHw::Corvex_SetCodecOutputVolume(unsigned char nChannel, LONG lVolume)
{
    // The request takes the channel, then the volume as its 32-bit pattern: -1 travels as
    // 0xFFFFFFFF. The cached attenuation is not written here but comes back with the re-read.
    DWORD adwParams[2] = {nChannel, static_cast<DWORD>(lVolume)};
    (void)SendCustomRequest(CUST_CORVEX_CODEC_OUT_VOLUME, adwParams, 2);
    return ReadInstanceData();
}

DWORD CSndHw::Corvex_SetCodecInputVolume(unsigned char nChannel, LONG lVolume)
{
    DWORD adwParams[2] = {nChannel, static_cast<DWORD>(lVolume)};
    (void)SendCustomRequest(CUST_CORVEX_CODEC_IN_VOLUME, adwParams, 2);
    return ReadInstanceData();
}

BOOL CSndHw::Corvex_GetCodecStereogang(unsigned char nCodec)
{
    // nCodec is unsigned, so the upper bound is the only check the array access needs.
    if (nCodec >= CORVEX_CODECS)
        return FALSE;
    return m_InstanceData.Corvex.abCodecStereoGang[nCodec];
}

DWORD CSndHw::Corvex_SetCodecStereogang(unsigned char nCodec, BOOL bGang)
{
    if (nCodec >= CORVEX_CODECS)
        return SNDHW_ERR_BAD_PARAM;
    // The cache must be written first, because Corvex_SetSoftwareState builds its request from the
    // cache and takes no arguments. In the other order the old gang would be sent.
    m_InstanceData.Corvex.abCodecStereoGang[nCodec] = static_cast<BYTE>(bGang);
    (void)Corvex_SetSoftwareState();
    return 0;
}

int CSndHw::Corvex_GetClipThreshold() { return m_InstanceData.Corvex.lClipThreshold; }

DWORD CSndHw::Corvex_SetClipThreshold(int nThreshold)
{
    // Stored before the call for the same reason as the stereo gang: the request is packed from
    // this field.
    m_InstanceData.Corvex.lClipThreshold = nThreshold;
    (void)Corvex_SetSoftwareState();
    return 0;
}

LONG CSndHw::Corvex_GetAutoLevelTime() { return m_InstanceData.Corvex.lAutoLevelTime; }

DWORD CSndHw::Corvex_SetAutoLevelTime(int nTime)
{
    m_InstanceData.Corvex.lAutoLevelTime = nTime;
    (void)Corvex_SetSoftwareState();
    return 0;
}

// Threshold, auto-level time and all the gangs go out in one request, so changing one resends the
// others from the cache. The Corvex area must therefore hold current values before a setter runs.
DWORD CSndHw::Corvex_SetSoftwareState()
{
    const tagCORVEX_MODEL_AREA& corvex = m_InstanceData.Corvex;
    DWORD dwGangs = 0;
    // Codec i takes byte i of the word: gangs 1, 0, 1, 0 pack to 0x00010001.
    for (int i = 0; i < CORVEX_CODECS; ++i)
        dwGangs |= static_cast<DWORD>(corvex.abCodecStereoGang[i]) << (8 * i);
    DWORD adwParams[3] = {static_cast<DWORD>(corvex.lClipThreshold), static_cast<DWORD>(corvex.lAutoLevelTime),
                          dwGangs};
    return SendCustomRequest(CUST_CORVEX_SOFTWARE_STATE, adwParams, 3);
}

BOOL CSndHw::Corvex_GetInputLevelSwitch(unsigned char nChannel)
{
    DWORD dwSwitches = m_InstanceData.Corvex.bInputLevelSwitches;
    // The mask keeps the shift count below 32, since a larger shift of a 32-bit value is
    // undefined. With switches 0x05, channel 2 shifts to 1 and reads TRUE, while channel 1 shifts
    // to 2 and reads FALSE.
    return (dwSwitches >> (nChannel & 31)) & 1;
}

DWORD CSndHw::Corvex_SetInputLevelSwitch(unsigned char nChannel, BOOL bSwitch)
{
    DWORD adwParams[2] = {nChannel, static_cast<DWORD>(bSwitch)};
    DWORD dwSwitches = m_InstanceData.Corvex.bInputLevelSwitches;
    DWORD dwBit = 1u << (nChannel & 31);
    // The new mask is worked out on a copy, so the cached switches stay unchanged if the request
    // fails. From 0x05, setting channel 1 gives 0x07 and clearing channel 2 gives 0x01.
    dwSwitches = bSwitch ? (dwSwitches | dwBit) : (dwSwitches & ~dwBit);
    // The driver is sent one channel and its switch, but the cache receives the whole new mask, so
    // the two values are passed separately.
    return SendCached(CUST_CORVEX_INPUT_LEVEL_SWITCH, adwParams, 2, m_InstanceData.Corvex.bInputLevelSwitches,
                      static_cast<BYTE>(dwSwitches), SwitchFailure::ReadInstanceData);
}

BOOL CSndHw::Corvex_GetAllOutputLevelSwitch() { return m_InstanceData.Corvex.bAllOutputLevelSwitch; }

DWORD CSndHw::Corvex_SetAllOutputLevelSwitch(BOOL bSwitch)
{
    DWORD dwSwitch = static_cast<DWORD>(bSwitch);
    return SendCached(CUST_CORVEX_OUTPUT_LEVEL_SWITCH, &dwSwitch, 1, m_InstanceData.Corvex.bAllOutputLevelSwitch,
                      static_cast<BYTE>(bSwitch), SwitchFailure::ReadInstanceData);
}

BOOL CSndHw::Corvex_IsIoBoardPresent()
{
    // The request's status is itself the answer and no data comes back, so any failure reads as an
    // absent board.
    return SendCustomRequest(CUST_CORVEX_IO_BOARD_PRESENT, nullptr, 0) == 0;
}

DWORD CSndHw::Corvex_GetIoBoard()
{
    DWORD dwBoard = 0;
    // All ones marks a failed query, which keeps 0 usable as a board value.
    return QueryCustomDword(CUST_GET_EXTENSION, &dwBoard) ? dwBoard : 0xFFFFFFFFu;
}

DWORD CSndHw::Corvex_ResetIoBoard()
{
    return SendCustomRequest(CUST_CORVEX_RESET_IO_BOARD, nullptr, 0);
}

DWORD CSndHw::Corvex_ResetCodec(unsigned char nCodec)
{
    return SetCustomDriverDword(CUST_CORVEX_RESET_CODEC, nCodec);
}

// --- Dorvex ---

unsigned char CSndHw::Dorvex_GetDigInSource() { return m_InstanceData.Dorvex.bDigInSource; }
unsigned char CSndHw::Dorvex_GetDigOutSource() { return m_InstanceData.Dorvex.bDigOutSource; }
unsigned char CSndHw::Dorvex_GetExternalMasterClock() { return m_InstanceData.Dorvex.bExtMasterClock; }
BOOL CSndHw::Dorvex_GetAdatThru() { return m_InstanceData.Dorvex.bAdatThru; }

DWORD CSndHw::Dorvex_SetDigInSource(unsigned char nSource)
{
    // Checked before sending, so only 0 or 1 reaches the driver or the cached selector.
    if (!IsBinary(nSource))
        return SNDHW_ERR_BAD_PARAM;
    // This form of SendCached takes one value for both the request and the cache. The Corvex
    // switches use the longer form, where the words sent and the byte cached can differ.
    return SendCached(CUST_DORVEX_DIG_IN_SOURCE, nSource, m_InstanceData.Dorvex.bDigInSource);
}

DWORD CSndHw::Dorvex_SetDigOutSource(unsigned char nSource)
{
    if (!IsBinary(nSource))
        return SNDHW_ERR_BAD_PARAM;
    return SendCached(CUST_DORVEX_DIG_OUT_SOURCE, nSource, m_InstanceData.Dorvex.bDigOutSource);
}

DWORD CSndHw::Dorvex_SetExternalMasterClock(unsigned char nFlag)
{
    if (!IsBinary(nFlag))
        return SNDHW_ERR_BAD_PARAM;
    return SendCached(CUST_DORVEX_EXT_MASTER_CLOCK, nFlag, m_InstanceData.Dorvex.bExtMasterClock);
}

DWORD CSndHw::Dorvex_SetAdatThru(BOOL bThru)
{
    return SendCached(CUST_DORVEX_ADAT_THRU, static_cast<DWORD>(bThru), m_InstanceData.Dorvex.bAdatThru);
}

// --- Tervex: its setters are the Corvex requests ---

LONG CSndHw::Tervex_GetCodecOutputVolume(unsigned char nChannel)
{
    // The same helper as for Corvex, but over the Tervex array, whose own length sets the channel
    // limit.
    return OutputLevelOf(m_InstanceData.Tervex.abCodecOutAttenuation, nChannel);
}

LONG CSndHw::Tervex_GetCodecInputVolume(unsigned char nChannel)
{
    return InputVolumeOf(m_InstanceData.Tervex.alCodecInVolume, nChannel);
}

BOOL CSndHw::Tervex_GetInputLevelSwitch() { return m_InstanceData.Tervex.bInputLevelSwitch; }
BOOL CSndHw::Tervex_GetOutputLevelSwitch() { return m_InstanceData.Tervex.bOutputLevelSwitch; }

DWORD CSndHw::Tervex_SetCodecInputVolume(unsigned char nChannel, LONG lVolume)
{
    // The check belongs here because the Corvex method called below sends whatever channel it is
    // given.
    if (nChannel >= TERVEX_CODEC_CHANNELS)
        return SNDHW_ERR_BAD_PARAM;
    // The status returned is that of the instance data re-read inside the Corvex method.
    return Corvex_SetCodecInputVolume(nChannel, lVolume);
}

// The Tervex codec takes its output level through the input-volume request.
DWORD CSndHw::Tervex_SetCodecOutputVolume(unsigned char nChannel, LONG lVolume)
{
    return Tervex_SetCodecInputVolume(nChannel, lVolume);
}

// The single input switch is sent as channel 0 of the Corvex per-channel request.
DWORD CSndHw::Tervex_SetInputLevelSwitch(BOOL bSwitch) { return Corvex_SetInputLevelSwitch(0, bSwitch); }
DWORD CSndHw::Tervex_SetOutputLevelSwitch(BOOL bSwitch) { return Corvex_SetAllOutputLevelSwitch(bSwitch); }

// --- Lumen ---

DWORD CSndHw::LumenSetPowerSwitch(int nSwitch)
{
    DWORD dwValue = static_cast<DWORD>(nSwitch);
    // The driver gets the full 32-bit value while the cache keeps its low byte, which is what
    // LumenGetPowerSwitch returns.
    return SendCached(CUST_LUMEN_POWER_SWITCH, &dwValue, 1, m_InstanceData.Lumen.bPowerSwitch,
                      static_cast<BYTE>(nSwitch), SwitchFailure::ReadInstanceData);
}

DWORD CSndHw::LumenSetMicInput(int nSelection)
{
    DWORD dwValue = static_cast<DWORD>(nSelection);
    return SendCached(CUST_LUMEN_MIC_INPUT, &dwValue, 1, m_InstanceData.Lumen.bMicInput,
                      static_cast<BYTE>(nSelection), SwitchFailure::ReadInstanceData);
}

int CSndHw::LumenGetPowerSwitch() { return m_InstanceData.Lumen.bPowerSwitch; }
int CSndHw::LumenGetMicInput() { return m_InstanceData.Lumen.bMicInput; }

// --- Whole family ---

DWORD CSndHw::SetSubsystemID(unsigned short wSubsystemID)
{
    // An ID outside the family is refused before any request is sent, with all ones as the answer.
    if (!IsFamilySubsystemId(wSubsystemID))
        return 0xFFFFFFFFu;
    DWORD dwStatus = SetCustomDriverDword(CUST_SET_SUBSYSTEM_ID, wSubsystemID);
    Trace(TraceChannel::Api, "SetSubsystemID(%d) returns %d", wSubsystemID, static_cast<int>(dwStatus));
    return dwStatus;
}

// The request names the caller's bytes by address: the low half where the
// 32-bit contract has it and the whole host address beside it. The device
// channel carries the bytes themselves to the card.
DWORD CSndHw::BurnEeprom(unsigned char* pData, int nSize)
{
    DWORD dwStatus;
    // A size of 0 with a null pointer passes this check and still goes to the driver. A negative
    // size must stop here, before the cast to DWORD makes it huge.
    if (nSize < 0 || (nSize > 0 && !pData)) {
        dwStatus = SNDHW_ERR_BAD_PARAM;
    } else {
        // Widened to 64 bits so that the shift by 32 below is defined even where pointers are 32
        // bits wide; the high half is then 0.
        uint64_t qwAddress = reinterpret_cast<uintptr_t>(pData);
        tagBURN_EEPROM_PARAMS params{};
        // The low half is stored twice, here and in dwHostAddressLow. Address 0x112345678 gives
        // 0x12345678 in both fields and 1 in the high half.
        params.dwAddressLow = static_cast<DWORD>(qwAddress);
        params.dwSize = static_cast<DWORD>(nSize);
        params.dwHostAddressLow = static_cast<DWORD>(qwAddress);
        params.dwHostAddressHigh = static_cast<DWORD>(qwAddress >> 32);
        // Only the address travels in the record, so pData must stay valid and unchanged until
        // this call returns.
        dwStatus = SendCustomRecord(CUST_BURN_EEPROM, &params, sizeof(params), nullptr, 0);
    }
    // Both branches meet here, so calls refused for bad parameters are traced as well.
    Trace(TraceChannel::Api, "BurnEeprom(Size = %d) returns %d", nSize, static_cast<int>(dwStatus));
    return dwStatus;
}
