// Records of the driver protocol, laid out exactly as they travel: request
// blocks, replies and the card's state records. All integers little-endian.
//
// Index:
//   request blocks      tagMIXER_REQUEST, tagCUSTOM_REQUEST, tagBURN_EEPROM_PARAMS
//   small replies       tagENUM_CARDS_REPLY, VERSION_INFO_STRUC
//   channel state       tagHW_INFO, tagDIGITAL_MIXER_INFO
//   product records     tagSURROUND_MIXER, tagSPDIF_STATUS, tagGSIF_MULTICLIENT_INFO
//   instance data       tagCUST_HW_INSTANCE_DATA with one model area per card model
#pragma once

#include <windef.h>

#include <stddef.h>

// --- Request blocks ---

// Every request except IOCTL_SNDHW_CUSTOM.
typedef struct tagMIXER_REQUEST {
    DWORD dwReserved;    // zero
    DWORD dwCardHandle;
    DWORD dwChannel;     // channel identifier or output destination
    DWORD dwValue;       // volume index, pan, mute flag, source, rate, latency, gang flag
    DWORD adwReserved[2];
} MIXER_REQUEST;
static_assert(sizeof(tagMIXER_REQUEST) == 24);
static_assert(offsetof(tagMIXER_REQUEST, dwCardHandle) == 4 && offsetof(tagMIXER_REQUEST, dwChannel) == 8);
static_assert(offsetof(tagMIXER_REQUEST, dwValue) == 12);

#define SNDHW_CUSTOM_PARAM_BYTES 136

// IOCTL_SNDHW_CUSTOM: parameter words p1, p2, p3 at offsets 8, 12, 16, or a
// record copied whole at offset 8.
typedef struct tagCUSTOM_REQUEST {
    DWORD dwFunction;
    DWORD dwCardHandle;
    union {
        DWORD adwParam[SNDHW_CUSTOM_PARAM_BYTES / 4];
        BYTE abParam[SNDHW_CUSTOM_PARAM_BYTES];
    };
} CUSTOM_REQUEST;
static_assert(sizeof(tagCUSTOM_REQUEST) == 144);
static_assert(offsetof(tagCUSTOM_REQUEST, dwCardHandle) == 4 && offsetof(tagCUSTOM_REQUEST, adwParam) == 8);

// CUST_BURN_EEPROM names the caller's bytes by address. A host address is
// wider than p1, so the sender puts its low half in p1 and the whole address
// at offset 16. The device channel reads the bytes there in the caller's
// process and hands the card a request whose address words are zero and
// whose p2 data bytes follow the 144-byte block: the card never treats a
// number from a request as an address.
typedef struct tagBURN_EEPROM_PARAMS {
    DWORD dwAddressLow;     // p1: the address as the 32-bit contract has it
    DWORD dwSize;           // p2
    DWORD dwHostAddressLow; // offset 16: the whole host address
    DWORD dwHostAddressHigh;
} BURN_EEPROM_PARAMS;
static_assert(sizeof(tagBURN_EEPROM_PARAMS) == 16);
#define SNDHW_EEPROM_BYTES 4096 // capacity of the card's configuration EEPROM

// --- Small replies ---

typedef struct tagENUM_CARDS_REPLY {
    LONG nCards;           // may exceed the four handles that follow
    DWORD adwCardHandle[4];
} ENUM_CARDS_REPLY;
static_assert(sizeof(tagENUM_CARDS_REPLY) == 20);

typedef struct VERSION_INFO_STRUC {
    DWORD dwDriverKind; // 4 for the NT-family driver
    DWORD dwVersion;    // major in the high half, minor in the low half
    DWORD dwBuild;
} VERSION_INFO_STRUC;
static_assert(sizeof(VERSION_INFO_STRUC) == 12);
#define SNDHW_DRIVER_KIND_NT 4
#define SNDHW_DRIVER_KIND_95 3

// --- Channel state ---

typedef struct tagHW_CHANNEL {
    LONG lVolumeLeft;  // volume index 0..288
    LONG lVolumeRight;
    LONG lPanLeft;     // 0 = own side .. 100 = fully to the other side
    LONG lPanRight;
    LONG lMuteLeft;    // 0 sounding, 1 muted
    LONG lMuteRight;
} HW_CHANNEL;
static_assert(sizeof(tagHW_CHANNEL) == 24);

// Reply of IOCTL_SNDHW_GET_HW_INFO.
typedef struct tagHW_INFO {
    LONG lMasterVolumeLeft;
    LONG lMasterVolumeRight;
    LONG lMasterMute;
    LONG nProInCodecs;
    LONG nProOutCodecs;
    LONG lSpdifInCodec;
    LONG lSpdifOutCodec;
    tagHW_CHANNEL aChannel[10];
    LONG alOutputSource[5];
    LONG alReserved1[2];
    LONG lClockSource;
    LONG lSampleRate;     // internal rate in Hz, as last requested
    LONG lMpuPort0Avail;
    LONG lMpuPort1Avail;
    LONG lBufLatency;     // milliseconds
    LONG alReserved2[2];
} HW_INFO;
static_assert(sizeof(tagHW_INFO) == 324);
static_assert(offsetof(tagHW_INFO, lMasterMute) == 8 && offsetof(tagHW_INFO, nProInCodecs) == 12);
static_assert(offsetof(tagHW_INFO, lSpdifOutCodec) == 24 && offsetof(tagHW_INFO, aChannel) == 28);
static_assert(offsetof(tagHW_INFO, alOutputSource) == 268 && offsetof(tagHW_INFO, alReserved1) == 288);
static_assert(offsetof(tagHW_INFO, lClockSource) == 296 && offsetof(tagHW_INFO, lSampleRate) == 300);
static_assert(offsetof(tagHW_INFO, lMpuPort0Avail) == 304 && offsetof(tagHW_INFO, lMpuPort1Avail) == 308);
static_assert(offsetof(tagHW_INFO, lBufLatency) == 312 && offsetof(tagHW_INFO, alReserved2) == 316);

typedef struct tagDIGITAL_MIXER_ENTRY {
    BYTE bSoloLeft;
    BYTE bSoloRight;
    BYTE bSavedMuteLeft;
    BYTE bSavedMuteRight;
    BYTE bStereoGang;
    BYTE abReserved[3];
    LONG lGangValue;
} DIGITAL_MIXER_ENTRY;
static_assert(sizeof(tagDIGITAL_MIXER_ENTRY) == 12);

typedef struct tagDIGITAL_MIXER_INFO {
    BYTE bSoloActive;
    BYTE bDisplayPostValues; // meters after the fader instead of before
    WORD wReserved;
    tagDIGITAL_MIXER_ENTRY aEntry[11]; // channel index 0..10
} DIGITAL_MIXER_INFO;
static_assert(sizeof(tagDIGITAL_MIXER_INFO) == 136);
static_assert(offsetof(tagDIGITAL_MIXER_INFO, bDisplayPostValues) == 1 && offsetof(tagDIGITAL_MIXER_INFO, aEntry) == 4);

// --- Product records ---

typedef struct tagSURROUND_MIXER {
    LONG lMasterLevel; // 0.1 dB, 0 = 0 dB, negative = attenuation
    LONG lMasterMute;
    LONG lFrontLeft;
    LONG lFrontRight;
    LONG lRearLeft;
    LONG lRearRight;
    LONG lCentre;
    LONG lLfe;
    LONG lFrontLeftMute;
    LONG lFrontRightMute;
    LONG lRearLeftMute;
    LONG lRearRightMute;
    LONG lCentreMute;
    LONG lLfeMute;
    LONG lOperation;   // SURROUND_OP_*
} SURROUND_MIXER;
static_assert(sizeof(tagSURROUND_MIXER) == 60);
static_assert(offsetof(tagSURROUND_MIXER, lFrontLeft) == 8 && offsetof(tagSURROUND_MIXER, lFrontLeftMute) == 32);
static_assert(offsetof(tagSURROUND_MIXER, lOperation) == 56);
#define SURROUND_OP_APPLY 0
#define SURROUND_OP_READ 2
#define SURROUND_LEVEL_MIN (-1440) // -144.0 dB

typedef struct tagSPDIF_STATUS {
    BYTE bMode;      // inverse of the consumer/professional mode the library sets
    BYTE bNonAudio;
    BYTE bReserved;
    BYTE bCopyright;
    BYTE bOriginal;
} SPDIF_STATUS;
static_assert(sizeof(tagSPDIF_STATUS) == 5);

typedef struct tagGSIF_MULTICLIENT_INFO {
    DWORD adwWord[5];
} GSIF_MULTICLIENT_INFO;
static_assert(sizeof(tagGSIF_MULTICLIENT_INFO) == 20);

// Input and mode values of the product card.
enum tagVANTOR_SRC_34 { VANTOR_SRC34_INTERNAL = 0, VANTOR_SRC34_FRONT = 1, VANTOR_SRC34_REAR = 3, VANTOR_SRC34_WAVETABLE = 4 };
enum tagVANTOR_SRC_56 { VANTOR_SRC56_PHONO = 0, VANTOR_SRC56_MIC = 1 };
enum tagVANTOR_SRC_DIG { VANTOR_SRCDIG_INTERNAL = 0, VANTOR_SRCDIG_COAXIAL = 1, VANTOR_SRCDIG_OPTICAL = 2 };
enum tagVANTOR_REC_SOURCE { VANTOR_REC_CD = 0, VANTOR_REC_LINE = 1, VANTOR_REC_PHONO_MIC = 2, VANTOR_REC_DIGITAL = 4, VANTOR_REC_MIX = 5 };
#define VANTOR_SPEAKERS_2 0x03
#define VANTOR_SPEAKERS_4 0x33
#define VANTOR_SPEAKERS_5_1 0x3F

// --- Instance data and its model areas (offsets from the record's start) ---

typedef struct tagVANTOR_MODEL_AREA {   // at 300
    BYTE abOpaque1[8];
    LONG alCodecInVolume[6];            // 308: analog inputs 0..5, 0.1 dB
    BYTE abOpaque2[8];
    tagSURROUND_MIXER Surround;         // 340
    LONG lLineInSource;                 // 400: tagVANTOR_SRC_34
    LONG lMicInSource;                  // 404: tagVANTOR_SRC_56
    LONG lDigInSource;                  // 408: tagVANTOR_SRC_DIG
    LONG lRecordSource;                 // 412: tagVANTOR_REC_SOURCE
    BYTE abOpaque3[8];
    BYTE bSensauraStereo;               // 424
    BYTE abOpaque4[3];
    DWORD dwSpeakerConfig;              // 428
    LONG lPhonoMode;                    // 432
    DWORD dwSourcePos2D;                // 436: first x 65536 + second
    BYTE abOpaque5[220];
} VANTOR_MODEL_AREA;

typedef struct tagCORVEX_MODEL_AREA {   // at 300
    LONG lClipThreshold;                // 300
    LONG lAutoLevelTime;                // 304
    BYTE abCodecStereoGang[4];          // 308
    BYTE bInputLevelSwitches;           // 312: bit n = codec channel n
    BYTE abOpaque1[11];
    LONG alCodecInVolume[8];            // 324
    BYTE abCodecOutAttenuation[8];      // 356: index 0..127
    BYTE bAllOutputLevelSwitch;         // 364
    BYTE abOpaque2[295];
} CORVEX_MODEL_AREA;

typedef struct tagDORVEX_MODEL_AREA {   // at 300
    BYTE bDigInSource;
    BYTE bDigOutSource;
    BYTE bExtMasterClock;
    BYTE bAdatThru;
    BYTE abOpaque[356];
} DORVEX_MODEL_AREA;

typedef struct tagTERVEX_MODEL_AREA {   // at 300
    BYTE bInputLevelSwitch;
    BYTE abOpaque1[3];
    LONG alCodecInVolume[2];            // 304
    BYTE abCodecOutAttenuation[2];      // 312
    BYTE bOutputLevelSwitch;            // 314
    BYTE abOpaque2[345];
} TERVEX_MODEL_AREA;

typedef struct tagLUMEN_MODEL_AREA {    // at 300
    BYTE abOpaque1[72];
    BYTE bPowerSwitch;                  // 372
    BYTE bMicInput;                     // 373
    BYTE abOpaque2[286];
} LUMEN_MODEL_AREA;

typedef struct tagPAVO_MODEL_AREA {     // at 300
    BYTE abOpaque1[152];
    LONG alLinkOutSource[4];            // 452: family-link outputs 1/2 .. 7/8
    LONG alLineOutSource[4];            // 468
    LONG alAdatOutSource[4];            // 484
    LONG lSpdifOutSource;               // 500
    BYTE abOpaque2[4];
    LONG lClockSource;                  // 508: tagPAVO_CLOCK_SRC
    LONG lDigitalOut;                   // 512: tagPAVO_DIGOUT
    BYTE abOpaque3[144];
} PAVO_MODEL_AREA;

// Destinations of CUST_PAVO_ROUTE: 0..3 link pairs, 4..7 ADAT pairs, 8..11
// line pairs, PAVO_DEST_SPDIF the S/PDIF output.
#define PAVO_DEST_SPDIF 12

// Reply of CUST_GET_INSTANCE_DATA. Areas not named are the driver's own and
// travel byte for byte.
typedef struct tagCUST_HW_INSTANCE_DATA {
    BYTE abOpaque1[28];
    LONG lRateLocked;                   // 28
    BYTE abOpaque2[8];
    LONG lExternalRate;                 // 40: 0 no signal, 1 no sync, else Hz
    LONG lCurrentRate;                  // 44
    LONG lInternalRate;                 // 48: internal sample-rate setting
    BYTE abOpaque3[4];
    tagDIGITAL_MIXER_INFO DigitalMixer; // 56
    BYTE abOpaque4[100];
    tagSPDIF_STATUS SpdifStatus;        // 292
    BYTE abOpaque5[3];
    union {                             // 300: one layout per card model
        BYTE abModelArea[360];
        tagVANTOR_MODEL_AREA Vantor;
        tagCORVEX_MODEL_AREA Corvex;
        tagDORVEX_MODEL_AREA Dorvex;
        tagTERVEX_MODEL_AREA Tervex;
        tagLUMEN_MODEL_AREA Lumen;
        tagPAVO_MODEL_AREA Pavo;
    };
} CUST_HW_INSTANCE_DATA;

#define SNDHW_MODEL_AREA_OFFSET(area, field) (offsetof(tagCUST_HW_INSTANCE_DATA, abModelArea) + offsetof(area, field))

static_assert(sizeof(tagCUST_HW_INSTANCE_DATA) == 660);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, lRateLocked) == 28);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, lExternalRate) == 40);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, lCurrentRate) == 44);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, lInternalRate) == 48);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, DigitalMixer) == 56);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, SpdifStatus) == 292);
static_assert(offsetof(tagCUST_HW_INSTANCE_DATA, abModelArea) == 300);
static_assert(sizeof(tagVANTOR_MODEL_AREA) == 360 && sizeof(tagCORVEX_MODEL_AREA) == 360);
static_assert(sizeof(tagDORVEX_MODEL_AREA) == 360 && sizeof(tagTERVEX_MODEL_AREA) == 360);
static_assert(sizeof(tagLUMEN_MODEL_AREA) == 360 && sizeof(tagPAVO_MODEL_AREA) == 360);

static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, alCodecInVolume) == 308);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, Surround) == 340);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, lLineInSource) == 400);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, lMicInSource) == 404);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, lDigInSource) == 408);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, lRecordSource) == 412);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, bSensauraStereo) == 424);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, dwSpeakerConfig) == 428);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, lPhonoMode) == 432);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagVANTOR_MODEL_AREA, dwSourcePos2D) == 436);

static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, lClipThreshold) == 300);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, lAutoLevelTime) == 304);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, abCodecStereoGang) == 308);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, bInputLevelSwitches) == 312);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, alCodecInVolume) == 324);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, abCodecOutAttenuation) == 356);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagCORVEX_MODEL_AREA, bAllOutputLevelSwitch) == 364);

static_assert(SNDHW_MODEL_AREA_OFFSET(tagDORVEX_MODEL_AREA, bDigInSource) == 300);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagDORVEX_MODEL_AREA, bDigOutSource) == 301);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagDORVEX_MODEL_AREA, bExtMasterClock) == 302);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagDORVEX_MODEL_AREA, bAdatThru) == 303);

static_assert(SNDHW_MODEL_AREA_OFFSET(tagTERVEX_MODEL_AREA, bInputLevelSwitch) == 300);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagTERVEX_MODEL_AREA, alCodecInVolume) == 304);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagTERVEX_MODEL_AREA, abCodecOutAttenuation) == 312);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagTERVEX_MODEL_AREA, bOutputLevelSwitch) == 314);

static_assert(SNDHW_MODEL_AREA_OFFSET(tagLUMEN_MODEL_AREA, bPowerSwitch) == 372);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagLUMEN_MODEL_AREA, bMicInput) == 373);

static_assert(SNDHW_MODEL_AREA_OFFSET(tagPAVO_MODEL_AREA, alLinkOutSource) == 452);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagPAVO_MODEL_AREA, alLineOutSource) == 468);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagPAVO_MODEL_AREA, alAdatOutSource) == 484);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagPAVO_MODEL_AREA, lSpdifOutSource) == 500);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagPAVO_MODEL_AREA, lClockSource) == 508);
static_assert(SNDHW_MODEL_AREA_OFFSET(tagPAVO_MODEL_AREA, lDigitalOut) == 512);
