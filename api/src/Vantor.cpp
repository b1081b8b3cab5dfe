// CVantor: the product card's own controls, kept in the model area of the
// instance data. Single-value setters store their value only after the driver
// accepted it, so a refused setting leaves the getter at the card's value.
#include <vantorapi/Vantor.h>

namespace {

// Turns calls on one card into driver requests and answers questions from the object's own copy of
// the settings. The selector, speaker, mode and position controls come in pairs: the setter goes
// through SendCached with a field of m_InstanceData.Vantor, and the getter reads that field
// without asking the driver. A getter therefore does not by itself notice a change made through
// another object. The surround mix and the extension word use no such field and pass between
// caller and driver directly.
constexpr unsigned char VANTOR_ANALOG_INPUTS = 6;

} // namespace

CVantor::CVantor(HANDLE hDevice, DWORD dwCardHandle) : CSndHw(hDevice, dwCardHandle) {}

DWORD CVantor::SetSurroundMix(tagSURROUND_MIXER* pMixer)
{
    if (!pMixer)
        return SNDHW_ERR_BAD_PARAM;
    // The caller's record serves as both input and output buffer, so it must be writable and may
    // come back changed.
    return SendCustomRecord(CUST_VANTOR_SURROUND_MIX, pMixer, sizeof(*pMixer), pMixer, sizeof(*pMixer));
}

DWORD CVantor::Vantor_GetExtension()
{
    DWORD dwExtension = 0;
    // A failed read and an extension word of 0 look the same here; call Vantor_ReadExtension when
    // the status matters.
    return Vantor_ReadExtension(&dwExtension) == 0 ? dwExtension : 0;
}

// The result is zeroed before the request, so the caller's variable starts from a known value
// whatever it held. The pointer is not checked and must be valid.
DWORD CVantor::Vantor_ReadExtension(DWORD* pdwExtension)
{
    *pdwExtension = 0;
    return SendCustomRequest(CUST_GET_EXTENSION, nullptr, 0, pdwExtension, sizeof(*pdwExtension));
}

// --- Input selectors and record source ---

DWORD CVantor::Vantor_SetInputForLineIn(tagVANTOR_SRC_34 eSource)
{
    return SendCached(CUST_VANTOR_LINE_IN_SOURCE, static_cast<DWORD>(eSource), m_InstanceData.Vantor.lLineInSource);
}

tagVANTOR_SRC_34 CVantor::Vantor_GetInputForLineIn()
{
    return static_cast<tagVANTOR_SRC_34>(m_InstanceData.Vantor.lLineInSource);
}

DWORD CVantor::Vantor_SetInputForMicIn(tagVANTOR_SRC_56 eSource)
{
    return SendCached(CUST_VANTOR_MIC_IN_SOURCE, static_cast<DWORD>(eSource), m_InstanceData.Vantor.lMicInSource);
}

tagVANTOR_SRC_56 CVantor::Vantor_GetInputForMicIn()
{
    return static_cast<tagVANTOR_SRC_56>(m_InstanceData.Vantor.lMicInSource);
}

DWORD CVantor::Vantor_SetInputForDigIn(tagVANTOR_SRC_DIG eSource)
{
    return SendCached(CUST_VANTOR_DIG_IN_SOURCE, static_cast<DWORD>(eSource), m_InstanceData.Vantor.lDigInSource);
}

tagVANTOR_SRC_DIG CVantor::Vantor_GetInputForDigIn()
{
    return static_cast<tagVANTOR_SRC_DIG>(m_InstanceData.Vantor.lDigInSource);
}

DWORD CVantor::Vantor_SetRecordSource(tagVANTOR_REC_SOURCE eSource)
{
    return SendCached(CUST_VANTOR_RECORD_SOURCE, static_cast<DWORD>(eSource), m_InstanceData.Vantor.lRecordSource);
}

tagVANTOR_REC_SOURCE CVantor::Vantor_GetRecordSource()
{
    return static_cast<tagVANTOR_REC_SOURCE>(m_InstanceData.Vantor.lRecordSource);
}

// --- Speakers, Sensaura, phono, position ---

DWORD CVantor::Vantor_SetSpeakerConfig(DWORD dwSpeakerMask)
{
    return SendCached(CUST_VANTOR_SPEAKER_CONFIG, dwSpeakerMask, m_InstanceData.Vantor.dwSpeakerConfig);
}

DWORD CVantor::Vantor_GetSpeakerConfig() { return m_InstanceData.Vantor.dwSpeakerConfig; }

DWORD CVantor::Vantor_UseSensauraForStereo(BOOL bUse)
{
    return SendCached(CUST_VANTOR_SENSAURA_STEREO, static_cast<DWORD>(bUse), m_InstanceData.Vantor.bSensauraStereo);
}

BOOL CVantor::Vantor_GetSensauraForStereo() { return m_InstanceData.Vantor.bSensauraStereo; }

DWORD CVantor::Vantor_SetPhonoMode(BOOL bPhono)
{
    return SendCached(CUST_VANTOR_PHONO_MODE, static_cast<DWORD>(bPhono), m_InstanceData.Vantor.lPhonoMode);
}

BOOL CVantor::Vantor_GetPhonoMode() { return m_InstanceData.Vantor.lPhonoMode; }

DWORD CVantor::Vantor_SetSourcePos2D(unsigned char nFirst, unsigned char nSecond)
{
    // The first coordinate goes into the upper 16 bits and the second into the lower ones: 3 and 7
    // give 3 * 65536 + 7 = 0x00030007. Both are bytes, so the parts cannot overlap.
    DWORD dwPosition = static_cast<DWORD>(nFirst) * 65536u + nSecond;
    return SendCached(CUST_VANTOR_SOURCE_POS_2D, dwPosition, m_InstanceData.Vantor.dwSourcePos2D);
}

DWORD CVantor::Vantor_GetSourcePos2D() { return m_InstanceData.Vantor.dwSourcePos2D; }

// --- Codec input gains ---

// The product card's analog inputs sit on the family's codec request.
DWORD CVantor::Vantor_SetCodecInputVolume(unsigned char nInput, LONG lGain)
{
    // Inputs 0 to 5 pass; 6 and above are refused before any request is made.
    if (nInput >= VANTOR_ANALOG_INPUTS)
        return SNDHW_ERR_BAD_PARAM;
    return Corvex_SetCodecInputVolume(nInput, lGain);
}

LONG CVantor::Vantor_GetCodecInputVolume(unsigned char nInput)
{
    if (nInput >= VANTOR_ANALOG_INPUTS)
        return static_cast<LONG>(SNDHW_ERR_BAD_PARAM);
    return m_InstanceData.Vantor.alCodecInVolume[nInput];
}
