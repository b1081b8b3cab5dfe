// CVantor: the product card. Adds the card's own controls (surround mixer,
// input selectors, record source, speakers, Sensaura, phono mode, 2D source
// position, codec input gains, front extension module) to CSndHw. It has no
// data of its own: its state is the model area of the instance-data cache,
// stored there only after the driver accepted a setting.
#pragma once

#include <vantorapi/SndHw.h>

class CVantor : public CSndHw
{
public:
    CVantor(HANDLE hDevice, DWORD dwCardHandle);

    // Sends the record and receives the driver's answer into it: operation
    // word 2 reads the current settings, 0 applies the record.
    DWORD SetSurroundMix(tagSURROUND_MIXER* pMixer);
    // The front module's code (VANTOR_EXT_*); 0 when the request fails.
    DWORD Vantor_GetExtension();
    // The same with the request's status: 0 and the code, or the status.
    DWORD Vantor_ReadExtension(DWORD* pdwExtension);

    DWORD Vantor_SetInputForLineIn(tagVANTOR_SRC_34 eSource);
    tagVANTOR_SRC_34 Vantor_GetInputForLineIn();
    DWORD Vantor_SetInputForMicIn(tagVANTOR_SRC_56 eSource);
    tagVANTOR_SRC_56 Vantor_GetInputForMicIn();
    DWORD Vantor_SetInputForDigIn(tagVANTOR_SRC_DIG eSource);
    tagVANTOR_SRC_DIG Vantor_GetInputForDigIn();
    DWORD Vantor_SetRecordSource(tagVANTOR_REC_SOURCE eSource);
    tagVANTOR_REC_SOURCE Vantor_GetRecordSource();
    DWORD Vantor_SetSpeakerConfig(DWORD dwSpeakerMask);
    DWORD Vantor_GetSpeakerConfig();
    DWORD Vantor_UseSensauraForStereo(BOOL bUse);
    BOOL Vantor_GetSensauraForStereo();
    DWORD Vantor_SetPhonoMode(BOOL bPhono);
    BOOL Vantor_GetPhonoMode();
    DWORD Vantor_SetSourcePos2D(unsigned char nFirst, unsigned char nSecond);
    // The cached position: first coordinate x 65536 + second.
    DWORD Vantor_GetSourcePos2D();
    // Gain in 0.1 dB of analog input 0..5; re-reads the instance data after.
    DWORD Vantor_SetCodecInputVolume(unsigned char nInput, LONG lGain);
    // The cached gain; SNDHW_ERR_BAD_PARAM for an input above 5.
    LONG Vantor_GetCodecInputVolume(unsigned char nInput);
};
