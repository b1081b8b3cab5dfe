// The custom functions of IOCTL_SNDHW_CUSTOM: those every model answers,
// then the product card's, the Corvex family's (which the Tervex and the
// product card share in part) and the remaining models'. A function that
// the card's model does not have fails with ERROR_NOT_SUPPORTED.
#include "CSimulatedCard.h"

#include <cstring>

namespace driver {

namespace {

// Counts tenths of a decibel, so a request may ask for 0 to 180; negative gains are refused for
// this card.
constexpr LONG CODEC_GAIN_MAX = 180;        // 18.0 dB on the product card's inputs
// Both Corvex gain limits are inclusive and signed, and the Tervex is held to the same pair.
constexpr LONG CORVEX_GAIN_MIN = -1440;
constexpr LONG CORVEX_GAIN_MAX = 1800;
// With eight channels, one bit for each fits the single byte that holds the Corvex input level
// switches. The Tervex uses a smaller count, chosen in CorvexFunction.
constexpr DWORD CORVEX_CODEC_CHANNELS = 8;
constexpr DWORD CORVEX_CODECS = 4;

// Returns a string literal, so the pointer stays valid and nobody frees it. The text after the
// switch serves a model value that has no case.
const char* ProductName(ECardModel model)
{
    switch (model) {
    case ECardModel::Vantor: return "Vantor PCI";
    case ECardModel::Corvex: return "Corvex PCI";
    case ECardModel::Dorvex: return "Dorvex PCI";
    case ECardModel::Tervex: return "Tervex PCI";
    case ECardModel::Lumen: return "Lumen PCI";
    case ECardModel::Pavo: return "Pavo PCI";
    }
    return "PCI audio";
}

// Inherits the checks of Reply: a caller's buffer shorter than four bytes gives
// ERROR_INSUFFICIENT_BUFFER.
DWORD ReplyDword(tagDEVICE_REQUEST& request, DWORD value) { return Reply(request, &value, sizeof value); }

// Used where the accepted values are named constants that need not be consecutive, so that a range
// check would not do.
bool IsOneOf(DWORD value, std::initializer_list<DWORD> allowed)
{
    for (DWORD a : allowed) {
        if (a == value)
            return true;
    }
    return false;
}

} // namespace

// Checks the block's size, then offers the function to CommonFunction and only afterwards to the
// handler of the current model. The model is read afresh for each request, because
// CUST_SET_SUBSYSTEM_ID can change it.
DWORD CSimulatedCard::CustomRequest(tagDEVICE_REQUEST& request)
{
    // The whole fixed block must be there before it is copied; a shorter one would make the copy
    // read past the caller's buffer.
    if (request.cbIn < sizeof(tagCUSTOM_REQUEST) || !request.pbIn)
        return ERROR_INVALID_PARAMETER;
    tagCUSTOM_REQUEST custom;
    // Copied because the input is a plain byte pointer with no promise of alignment for a
    // structure of DWORDs.
    std::memcpy(&custom, request.pbIn, sizeof custom);
    const DWORD function = custom.dwFunction;
    // Must come before the exact size test below, which would refuse the image bytes that follow
    // the block.
    if (function == CUST_BURN_EEPROM)
        return BurnEeprom(custom, request);
    // Only the EEPROM request carries bytes beyond the block.
    if (request.cbIn != sizeof(tagCUSTOM_REQUEST))
        return ERROR_INVALID_PARAMETER;
    // ERROR_INVALID_FUNCTION serves here as the sign for "not a common function" and does not
    // reach the caller. A case in CommonFunction must therefore not return it as a real failure,
    // or the request would go on to the model's handler.
    const DWORD status = CommonFunction(function, custom, request);
    if (status != ERROR_INVALID_FUNCTION)
        return status;
    switch (m_eModel) {
    case ECardModel::Vantor:
        return VantorFunction(function, custom, request);
    case ECardModel::Corvex:
    case ECardModel::Tervex:
        return CorvexFunction(function, custom);
    default:
        return OtherModelFunction(function, custom, request);
    }
}

// --- Every model ---

DWORD CSimulatedCard::CommonFunction(DWORD function, const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request)
{
    // A reference into the card's live state: assignments through it take effect at once, so each
    // case has to finish its checks first.
    tagCUST_HW_INSTANCE_DATA& inst = m_State.Instance;
    const DWORD p1 = custom.adwParam[0];
    const DWORD p2 = custom.adwParam[1];
    switch (function) {
    case CUST_SET_RATE_LOCKED:
        if (p1 > 1)
            return ERROR_INVALID_PARAMETER;
        inst.lRateLocked = static_cast<LONG>(p1);
        return ERROR_SUCCESS;
    case CUST_GET_PRODUCT_NAME: {
        const char* name = ProductName(m_eModel);
        // The length includes the terminating zero: "Vantor PCI" has 10 characters and returns 11
        // bytes.
        return Reply(request, name, static_cast<DWORD>(std::strlen(name) + 1));
    }
    case CUST_GET_INSTANCE_DATA:
        return Reply(request, &inst, sizeof inst);
    // Acknowledged without touching the card's state.
    case CUST_RESET_AC97:
        return ERROR_SUCCESS;
    case CUST_GET_EXTENSION:
        return ReplyDword(request, m_Config.dwExtension);
    case CUST_SET_GSIF_MULTICLIENT:
        // The block is stored as it comes and handed back unchanged by CUST_GET_GSIF_MULTICLIENT.
        std::memcpy(&m_State.Gsif, custom.abParam, sizeof m_State.Gsif);
        return ERROR_SUCCESS;
    case CUST_GET_GSIF_MULTICLIENT:
        return Reply(request, &m_State.Gsif, sizeof m_State.Gsif);
    case CUST_GET_SLOT_NO:
        // Slots count from 1 while card indexes count from 0, so the first card reports slot 1.
        return ReplyDword(request, static_cast<DWORD>(m_nIndex + 1));
    case CUST_SET_CLOCK_MODE:
        if (p1 > 2)
            return ERROR_INVALID_PARAMETER;
        // While the wave drivers are busy, only a real change is refused. Setting the mode already
        // in force still succeeds, so a caller may repeat its settings during playback.
        if (WaveDriversBusy() && p1 != m_State.dwClockMode)
            return SNDHW_ERR_MASTER_CLOCK;
        m_State.dwClockMode = p1;
        return ERROR_SUCCESS;
    case CUST_GET_CLOCK_MODE:
        return ReplyDword(request, m_State.dwClockMode);
    case CUST_IS_MASTER_DEVICE:
    case CUST_RESCAN_MASTER_SLAVE:
        // The first card drives the shared clock; the others follow it.
        return ReplyDword(request, m_nIndex == 0 ? 1 : 0);
    case CUST_SET_SUBSYSTEM_ID: {
        // An identifier that belongs to no known model is refused before the state is touched.
        const auto model = ModelOfSubsystemId(p1);
        if (!model)
            return ERROR_INVALID_PARAMETER;
        // The identifier and the model must change together: the identifier is what gets saved,
        // while the model selects the handler for the next request. After a change from a Vantor
        // to a Corvex identifier, Vantor functions are no longer reached.
        m_State.dwSubsystemId = p1;
        m_eModel = *model;
        return ERROR_SUCCESS;
    }
    case CUST_GET_SUBSYSTEM_ID:
        return ReplyDword(request, m_State.dwSubsystemId);
    case CUST_SET_DIGITAL_MIXER_INFO:
        std::memcpy(&inst.DigitalMixer, custom.abParam, sizeof inst.DigitalMixer);
        return ERROR_SUCCESS;
    case CUST_SET_SPDIF_STATUS: {
        // The status is five bytes long: four come from the first parameter and the fifth from the
        // second, which therefore has to fit a byte.
        if (p2 > 0xFF)
            return ERROR_INVALID_PARAMETER;
        BYTE bytes[5];
        // Keeps the parameter's byte order in memory. On a little-endian machine 0x04030201 with a
        // second parameter of 5 is stored as 01 02 03 04 05.
        std::memcpy(bytes, &p1, 4);
        bytes[4] = static_cast<BYTE>(p2);
        std::memcpy(&inst.SpdifStatus, bytes, sizeof bytes);
        return ERROR_SUCCESS;
    }
    case CUST_GET_SPDIF_STATUS:
        return Reply(request, &inst.SpdifStatus, sizeof inst.SpdifStatus);
    case CUST_GET_EXTERNAL_RATE:
        // The signed rate travels as the same 32 bits; the caller has to read it as signed again.
        return ReplyDword(request, static_cast<DWORD>(inst.lExternalRate));
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

// The bytes follow the request block; the address words are not looked at.
DWORD CSimulatedCard::BurnEeprom(const tagCUSTOM_REQUEST& custom, const tagDEVICE_REQUEST& request)
{
    const DWORD size = custom.adwParam[1];
    // An empty image is refused. The upper limit is tested before the sum, so a huge size cannot
    // wrap it round, and the exact match ensures that the copy below finds all its bytes.
    if (size == 0 || size > SNDHW_EEPROM_BYTES || request.cbIn != sizeof(tagCUSTOM_REQUEST) + size)
        return ERROR_INVALID_PARAMETER;
    // A shorter image replaces only the start of the array. Bytes behind it keep their old
    // content, and cbEeprom tells how many count.
    std::memcpy(m_State.abEeprom, request.pbIn + sizeof(tagCUSTOM_REQUEST), size);
    m_State.cbEeprom = size;
    return ERROR_SUCCESS;
}

// --- The product card ---

DWORD CSimulatedCard::VantorFunction(DWORD function, const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request)
{
    // The area lies inside the instance data, so what is stored here shows up in the next
    // CUST_GET_INSTANCE_DATA reply.
    tagVANTOR_MODEL_AREA& area = m_State.Instance.Vantor;
    const DWORD p1 = custom.adwParam[0];
    const DWORD p2 = custom.adwParam[1];
    switch (function) {
    case CUST_VANTOR_LINE_IN_SOURCE:
        if (!IsOneOf(p1, {VANTOR_SRC34_INTERNAL, VANTOR_SRC34_FRONT, VANTOR_SRC34_REAR, VANTOR_SRC34_WAVETABLE}))
            return ERROR_INVALID_PARAMETER;
        area.lLineInSource = static_cast<LONG>(p1);
        return ERROR_SUCCESS;
    case CUST_VANTOR_MIC_IN_SOURCE:
        if (!IsOneOf(p1, {VANTOR_SRC56_PHONO, VANTOR_SRC56_MIC}))
            return ERROR_INVALID_PARAMETER;
        area.lMicInSource = static_cast<LONG>(p1);
        return ERROR_SUCCESS;
    case CUST_VANTOR_DIG_IN_SOURCE:
        if (!IsOneOf(p1, {VANTOR_SRCDIG_INTERNAL, VANTOR_SRCDIG_COAXIAL, VANTOR_SRCDIG_OPTICAL}))
            return ERROR_INVALID_PARAMETER;
        area.lDigInSource = static_cast<LONG>(p1);
        return ERROR_SUCCESS;
    case CUST_VANTOR_RECORD_SOURCE:
        if (!IsOneOf(p1, {VANTOR_REC_CD, VANTOR_REC_LINE, VANTOR_REC_PHONO_MIC, VANTOR_REC_DIGITAL, VANTOR_REC_MIX}))
            return ERROR_INVALID_PARAMETER;
        area.lRecordSource = static_cast<LONG>(p1);
        return ERROR_SUCCESS;
    case CUST_VANTOR_SPEAKER_CONFIG:
        if (!IsOneOf(p1, {VANTOR_SPEAKERS_2, VANTOR_SPEAKERS_4, VANTOR_SPEAKERS_5_1}))
            return ERROR_INVALID_PARAMETER;
        area.dwSpeakerConfig = p1;
        return ERROR_SUCCESS;
    case CUST_VANTOR_SENSAURA_STEREO:
        // Takes effect at the card's next start; until then the instance
        // data keeps reporting the setting in force.
        m_State.bPendingSensaura = static_cast<BYTE>(p1);
        return ERROR_SUCCESS;
    case CUST_VANTOR_PHONO_MODE:
        if (p1 > 1)
            return ERROR_INVALID_PARAMETER;
        area.lPhonoMode = static_cast<LONG>(p1);
        return ERROR_SUCCESS;
    case CUST_VANTOR_SOURCE_POS_2D:
        // Only bits 0 to 7 and 16 to 23 may be set, one byte in each half: 0x00400020 passes,
        // 0x00000100 fails.
        if (p1 & 0xFF00FF00u)
            return ERROR_INVALID_PARAMETER;
        area.dwSourcePos2D = p1;
        return ERROR_SUCCESS;
    case CUST_VANTOR_SURROUND_MIX:
        return SetSurroundMix(custom, request);
    // The product card answers this Corvex code itself, with six channels and its own gain range,
    // since its requests do not get to CorvexFunction.
    case CUST_CORVEX_CODEC_IN_VOLUME:
        // The cast lets a negative gain be seen as such: 0xFFFFFFFF becomes -1 and is refused. The
        // channel test guards the array index below.
        if (p1 > 5 || static_cast<LONG>(p2) < 0 || static_cast<LONG>(p2) > CODEC_GAIN_MAX)
            return ERROR_INVALID_PARAMETER;
        area.alCodecInVolume[p1] = static_cast<LONG>(p2);
        return ERROR_SUCCESS;
    default:
        return ERROR_NOT_SUPPORTED;
    }
}

// Reads or replaces the whole surround record; in both cases the caller gets the record back.
DWORD CSimulatedCard::SetSurroundMix(const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request)
{
    tagSURROUND_MIXER record;
    std::memcpy(&record, custom.abParam, sizeof record);
    tagSURROUND_MIXER& current = m_State.Instance.Vantor.Surround;
    // Tested before anything is stored: if only the final Reply found the buffer too small, the
    // request would fail with the mixer already changed.
    if (request.cbOut < sizeof record || !request.pbOut)
        return ERROR_INSUFFICIENT_BUFFER;
    if (record.lOperation == SURROUND_OP_READ) {
        // Works on a copy because the stored record carries the operation of the last apply; the
        // answer should say read without altering what is stored.
        tagSURROUND_MIXER answer = current;
        answer.lOperation = SURROUND_OP_READ;
        return Reply(request, &answer, sizeof answer);
    }
    if (record.lOperation != SURROUND_OP_APPLY)
        return ERROR_INVALID_PARAMETER;
    const LONG levels[] = {record.lMasterLevel, record.lFrontLeft, record.lFrontRight, record.lRearLeft,
                           record.lRearRight,   record.lCentre,    record.lLfe};
    const LONG mutes[] = {record.lMasterMute,   record.lFrontLeftMute, record.lFrontRightMute, record.lRearLeftMute,
                          record.lRearRightMute, record.lCentreMute,    record.lLfeMute};
    // A level runs from SURROUND_LEVEL_MIN up to 0, both included. All seven levels and then all
    // seven mutes are tested before the assignment, so one bad value keeps the old record whole.
    for (LONG level : levels) {
        if (level > 0 || level < SURROUND_LEVEL_MIN)
            return ERROR_INVALID_PARAMETER;
    }
    for (LONG mute : mutes) {
        if (mute != 0 && mute != 1)
            return ERROR_INVALID_PARAMETER;
    }
    current = record;
    return Reply(request, &current, sizeof current);
}

// --- Corvex and Tervex (the Tervex reuses the Corvex requests) ---

DWORD CSimulatedCard::CorvexFunction(DWORD function, const tagCUSTOM_REQUEST& custom)
{
    tagCORVEX_MODEL_AREA& corvex = m_State.Instance.Corvex;
    tagTERVEX_MODEL_AREA& tervex = m_State.Instance.Tervex;
    const bool isTervex = m_eModel == ECardModel::Tervex;
    const DWORD p1 = custom.adwParam[0];
    const DWORD p2 = custom.adwParam[1];
    // This count bounds the channel index in the cases below. The Tervex has two channels, so
    // channel 2 is valid on a Corvex and refused on a Tervex.
    const DWORD channels = isTervex ? 2 : CORVEX_CODEC_CHANNELS;
    switch (function) {
    case CUST_CORVEX_IO_BOARD_PRESENT:
        // The answer is the status itself; no bytes are returned. A non-zero extension in the
        // configuration counts as a connected board.
        return m_Config.dwExtension != 0 ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
    case CUST_CORVEX_RESET_IO_BOARD:
        return m_Config.dwExtension != 0 ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
    case CUST_CORVEX_RESET_CODEC:
        return p1 < CORVEX_CODECS ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    case CUST_CORVEX_CODEC_IN_VOLUME: {
        // Read as signed before the comparison, since the lower limit is negative.
        const LONG gain = static_cast<LONG>(p2);
        if (p1 >= channels || gain < CORVEX_GAIN_MIN || gain > CORVEX_GAIN_MAX)
            return ERROR_INVALID_PARAMETER;
        (isTervex ? tervex.alCodecInVolume : corvex.alCodecInVolume)[p1] = gain;
        return ERROR_SUCCESS;
    }
    case CUST_CORVEX_CODEC_OUT_VOLUME:
        if (p1 >= channels || p2 > 127)
            return ERROR_INVALID_PARAMETER;
        (isTervex ? tervex.abCodecOutAttenuation : corvex.abCodecOutAttenuation)[p1] = static_cast<BYTE>(p2);
        return ERROR_SUCCESS;
    case CUST_CORVEX_INPUT_LEVEL_SWITCH:
        if (p1 >= channels || p2 > 1)
            return ERROR_INVALID_PARAMETER;
        // The Tervex keeps one switch for both channels, so either channel number sets the same
        // byte.
        if (isTervex) {
            tervex.bInputLevelSwitch = static_cast<BYTE>(p2);
            return ERROR_SUCCESS;
        }
        // Clears the channel's bit and then puts in the new value, leaving the other channels
        // alone. With switches 0x05, channel 1 set to 1 gives 0x07; channel 2 set to 0 would give
        // 0x01. This relies on the second parameter being 0 or 1.
        corvex.bInputLevelSwitches = static_cast<BYTE>((corvex.bInputLevelSwitches & ~(1u << p1)) | (p2 << p1));
        return ERROR_SUCCESS;
    case CUST_CORVEX_OUTPUT_LEVEL_SWITCH:
        if (p1 > 1)
            return ERROR_INVALID_PARAMETER;
        (isTervex ? tervex.bOutputLevelSwitch : corvex.bAllOutputLevelSwitch) = static_cast<BYTE>(p1);
        return ERROR_SUCCESS;
    case CUST_CORVEX_SOFTWARE_STATE:
        if (isTervex)
            return ERROR_NOT_SUPPORTED;
        // Instance-data bytes 300..311 as the library keeps them.
        std::memcpy(m_State.Instance.abModelArea, custom.adwParam, 12);
        return ERROR_SUCCESS;
    default:
        return ERROR_NOT_SUPPORTED;
    }
}

// --- Dorvex, Lumen and Pavo ---

DWORD CSimulatedCard::OtherModelFunction(DWORD function, const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request)
{
    tagCUST_HW_INSTANCE_DATA& inst = m_State.Instance;
    const DWORD p1 = custom.adwParam[0];
    if (m_eModel == ECardModel::Dorvex) {
        // The switch only picks the byte to set, so the range check and the store are written once
        // for all four functions.
        BYTE* target = nullptr;
        bool binary = true;
        switch (function) {
        case CUST_DORVEX_DIG_IN_SOURCE: target = &inst.Dorvex.bDigInSource; break;
        case CUST_DORVEX_DIG_OUT_SOURCE: target = &inst.Dorvex.bDigOutSource; break;
        case CUST_DORVEX_EXT_MASTER_CLOCK: target = &inst.Dorvex.bExtMasterClock; break;
        case CUST_DORVEX_ADAT_THRU: target = &inst.Dorvex.bAdatThru; binary = false; break;
        default: return ERROR_NOT_SUPPORTED;
        }
        // The three on/off settings take 0 or 1. CUST_DORVEX_ADAT_THRU takes any byte value, and
        // 0x100 is refused because the cast would turn it into 0.
        if ((binary && p1 > 1) || p1 > 0xFF)
            return ERROR_INVALID_PARAMETER;
        *target = static_cast<BYTE>(p1);
        return ERROR_SUCCESS;
    }
    if (m_eModel == ECardModel::Lumen) {
        if (function != CUST_LUMEN_POWER_SWITCH && function != CUST_LUMEN_MIC_INPUT)
            return ERROR_NOT_SUPPORTED;
        if (p1 > 0xFF)
            return ERROR_INVALID_PARAMETER;
        (function == CUST_LUMEN_POWER_SWITCH ? inst.Lumen.bPowerSwitch : inst.Lumen.bMicInput) = static_cast<BYTE>(p1);
        return ERROR_SUCCESS;
    }
    if (m_eModel == ECardModel::Pavo) {
        tagPAVO_MODEL_AREA& pavo = inst.Pavo;
        switch (function) {
        case CUST_PAVO_ROUTE: {
            // The high word names the output and the low word its source. 0x00050003 means output
            // 5, which is the second ADAT output, set to source 3.
            const DWORD destination = p1 >> 16;
            const LONG source = static_cast<LONG>(p1 & 0xFFFF);
            if (destination > PAVO_DEST_SPDIF)
                return ERROR_INVALID_PARAMETER;
            // Outputs 0 to 3 are link, 4 to 7 ADAT and 8 to 11 line; subtracting the group's first
            // number gives the index in its array.
            if (destination < 4)
                pavo.alLinkOutSource[destination] = source;
            else if (destination < 8)
                pavo.alAdatOutSource[destination - 4] = source;
            else if (destination < 12)
                pavo.alLineOutSource[destination - 8] = source;
            else
                pavo.lSpdifOutSource = source;
            return ERROR_SUCCESS;
        }
        case CUST_PAVO_CLOCK_SOURCE:
            pavo.lClockSource = static_cast<LONG>(p1);
            return ERROR_SUCCESS;
        case CUST_PAVO_DIGITAL_OUT:
            pavo.lDigitalOut = static_cast<LONG>(p1);
            return ERROR_SUCCESS;
        case CUST_PAVO_CLOCK_STATE:
            // Bit 0: locked to an external clock with a signal.
            return ReplyDword(request, inst.lExternalRate > SNDHW_EXTERNAL_NO_SYNC ? 1 : 0);
        default:
            return ERROR_NOT_SUPPORTED;
        }
    }
    // Reached when the model is none of the three handled above.
    return ERROR_NOT_SUPPORTED;
}

} // namespace driver
