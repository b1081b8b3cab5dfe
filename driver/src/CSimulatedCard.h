// One simulated card: its state records, the requests that read and change
// them, and its audio engine. Requests to one card are serialised by its
// lock, as a kernel driver serialises them per device.
//
// Every set request is checked whole before anything changes, so a request
// either takes effect and succeeds or fails and leaves the card as it was.
#pragma once

#include "CAudioEngine.h"

#include <driver/CDriverConfig.h>
#include <sndhw/SndHw.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace driver {

// One request as the device channel hands it over.
struct tagDEVICE_REQUEST {
    DWORD dwCode = 0;
    const BYTE* pbIn = nullptr;
    DWORD cbIn = 0;
    BYTE* pbOut = nullptr;
    DWORD cbOut = 0;
    DWORD cbReturned = 0;
};

// What the card keeps across a restart (saved in the registry's machine part).
struct tagCARD_STATE {
    DWORD dwFormat;
    DWORD dwSubsystemId;
    tagHW_INFO HwInfo;
    tagCUST_HW_INSTANCE_DATA Instance;
    BYTE bPendingSensaura;   // Sensaura for stereo, in force from the next start
    BYTE bWaveGang;
    BYTE abReserved[2];
    LONG lAsioLatency;
    DWORD dwClockMode;
    tagGSIF_MULTICLIENT_INFO Gsif;
    DWORD cbEeprom;
    BYTE abEeprom[SNDHW_EEPROM_BYTES];
};
static_assert(sizeof(tagCARD_STATE) == 4 + 4 + 324 + 660 + 4 + 4 + 4 + 20 + 4 + SNDHW_EEPROM_BYTES);
inline constexpr DWORD CARD_STATE_FORMAT = 1;

class CWaveDevice;

// Keeps a card's state where its next start finds it: 0, or the status of
// the failure (the change is then taken back and the request fails with it).
using CardStateKeeper = std::function<DWORD(int index, const tagCARD_STATE& state)>;

class CSimulatedCard {
public:
    CSimulatedCard(int index, DWORD cardHandle, const tagCARD_CONFIG& config, const CDriverConfig& driverConfig);
    ~CSimulatedCard();
    CSimulatedCard(const CSimulatedCard&) = delete;
    CSimulatedCard& operator=(const CSimulatedCard&) = delete;

    DWORD CardHandle() const { return m_dwCardHandle; }

    // Answers one per-card request; returns 0 or the status of the failure.
    // A request that changed the state has it kept (SetKeeper) before it
    // returns: no acknowledged change is lost when the process dies.
    DWORD Control(tagDEVICE_REQUEST& request);

    // Who keeps the state after every change; none keeps it in memory only.
    void SetKeeper(CardStateKeeper keeper);
    // Keeps the state when it differs from what was kept last (changes made
    // outside requests: a restart); 0 or the keeper's status.
    DWORD KeepIfChanged();

    // --- For the driver's owner and for tests ---
    tagHW_INFO HwInfo();
    tagCUST_HW_INSTANCE_DATA InstanceData();
    DWORD SubsystemId();
    void SetWaveDriversHeld(BOOL bHeld);
    void SetExternalRate(LONG lRate);
    [[nodiscard]] bool SetSignal(int channel, int side, const tagSIGNAL_SPEC& spec, std::string* pstrError);
    tagCARD_STATE SaveState();
    // Takes over a saved state as a card start does: settings that wait for
    // a restart come into force. A state of another model is ignored.
    void LoadState(const tagCARD_STATE& state);
    // A restart of the card with its current state.
    void Restart();
    // Renders every sample due (for a card that plays on the host).
    void RenderNow();
    bool HasHostOutput() const;

private:
    // --- Fixed requests (CSimulatedCard.cpp) ---
    DWORD FixedRequest(tagDEVICE_REQUEST& request, const tagMIXER_REQUEST& mixer);
    DWORD SetMute(DWORD channel, DWORD value);
    DWORD SetVolume(DWORD channel, DWORD value);
    DWORD SetPan(DWORD channel, DWORD value);
    DWORD SetSampleRate(DWORD rate);
    DWORD SetClockSource(DWORD source);
    void UpdateCurrentRate();
    // Another application holds the wave drivers, or a wave stream is open.
    bool WaveDriversBusy() const;
    tagMIX_PARAMS MixParams() const;
    void ResetToDefaults();

    // --- Custom functions (CSimulatedCardCustom.cpp) ---
    DWORD CustomRequest(tagDEVICE_REQUEST& request);
    DWORD CommonFunction(DWORD function, const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request);
    DWORD VantorFunction(DWORD function, const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request);
    DWORD CorvexFunction(DWORD function, const tagCUSTOM_REQUEST& custom);
    DWORD OtherModelFunction(DWORD function, const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request);
    DWORD BurnEeprom(const tagCUSTOM_REQUEST& custom, const tagDEVICE_REQUEST& request);
    DWORD SetSurroundMix(const tagCUSTOM_REQUEST& custom, tagDEVICE_REQUEST& request);

    // Takes back a request's change that could not be kept.
    void RevertTo(const tagCARD_STATE& state, ECardModel model);

    std::mutex m_mutex;
    CardStateKeeper m_keeper;
    tagCARD_STATE m_Kept{};   // what the keeper holds (or the state at the start)
    const int m_nIndex;
    const DWORD m_dwCardHandle;
    ECardModel m_eModel;
    const tagCARD_CONFIG m_Config;
    BOOL m_bWaveDriversHeld;
    tagCARD_STATE m_State{};
    std::unique_ptr<CWaveDevice> m_pWave;
    CAudioEngine m_Engine;
};

// Copies a reply into the caller's buffer: ERROR_INSUFFICIENT_BUFFER when it
// does not fit, otherwise 0 with the bytes returned set.
DWORD Reply(tagDEVICE_REQUEST& request, const void* data, DWORD size);

} // namespace driver
