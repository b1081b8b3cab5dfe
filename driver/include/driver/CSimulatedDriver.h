// The simulated card's driver: one device (the NT or the 95-family device
// name) with its cards. It answers the requests that need no card
// (enumeration, version), routes the others to the card named by the card
// handle in word 1 of the request, applies injected faults, and keeps the
// cards' state in the registry's machine part: a request that changes a
// card's state is answered only once the change is written there.
#pragma once

#include <driver/CDriverConfig.h>

#include <platform/device_driver.h>
#include <sndhw/SndHw.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

// The simulated card's own request, outside the card's contract: the system
// was restarted (the device layer sends it to a driver in the daemon when a
// program restarts the system), so the cards restart.
#define IOCTL_SIMULATED_SYSTEM_RESTART SNDHW_CTL_CODE(0xF00)

namespace driver {

class CCardStateOwner;
class CSimulatedCard;
struct tagDEVICE_REQUEST;

class CSimulatedDriver {
public:
    // Starts the cards of the configuration and takes over the state they
    // saved at their last stop. `persist` = false keeps the registry out of
    // it (tests that want a fresh card every time).
    explicit CSimulatedDriver(CDriverConfig config, bool persist = true);
    CSimulatedDriver(const CSimulatedDriver&) = delete;
    CSimulatedDriver& operator=(const CSimulatedDriver&) = delete;
    ~CSimulatedDriver();

    // Whether every input signal of a configuration can be made (WAV files
    // readable); otherwise the error names the file. Unusable signals stay
    // silent in a running driver.
    [[nodiscard]] static bool CheckSignals(const CDriverConfig& config, std::string* pstrError);

    const CDriverConfig& Config() const { return m_Config; }

    // Whether the driver answers to a device name (case-insensitive).
    bool AnswersTo(const char* deviceName) const;
    // The device name it answers to, or nullptr when absent.
    const char* DeviceName() const;
    static const char* DeviceNameOf(EDeviceFamily family);

    // What the device layer must do with some requests before they get
    // here: CUST_BURN_EEPROM names the caller's bytes by address, and the
    // layer carries the bytes after the request block instead.
    static std::vector<DEVICE_REQUEST_RULE> RequestRules();

    // One request; 0 or the failure status. pdwReturned gets the reply size.
    DWORD Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength, DWORD* pdwReturned);

    int CardCount() const { return static_cast<int>(m_apCards.size()); }
    CSimulatedCard& Card(int index) { return *m_apCards.at(static_cast<size_t>(index)); }
    static DWORD CardHandleOf(int index);
    // --- What tests and the card's other faces (its Windows mixer) use ---
    tagHW_INFO HwInfo(int index);
    tagCUST_HW_INSTANCE_DATA InstanceData(int index);
    // The bytes a card's EEPROM was last burnt with.
    std::vector<BYTE> EepromImage(int index);
    // Another application takes or releases the wave drivers (every card).
    void SetWaveDriversHeld(BOOL bHeld);
    // The signal at a card's external input: 0 none, 1 no sync, else Hz.
    void SetExternalRate(int index, LONG lRate);
    // What one input side (channel 0..9, side 0 left / 1 right) produces.
    [[nodiscard]] bool SetSignal(int index, int channel, int side, const tagSIGNAL_SPEC& spec, std::string* pstrError);

    // Writes the state of every card that changed since it was last kept
    // (each request's change is kept before its answer, so only changes made
    // outside requests are left); nothing for a driver made without
    // persistence. False when a write failed.
    bool SaveState();
    // Restarts every card: settings that wait for a restart take effect.
    void Restart();

    // Holds the claim on the cards' state for as long as this driver lives.
    void AdoptStateOwner(std::unique_ptr<CCardStateOwner> owner);

private:
    CSimulatedCard* FindCard(DWORD handle);
    // Enters the cards' wave devices in the registry, where the multimedia
    // system looks for them.
    void PublishWaveDevices();
    const tagFAULT* FindFault(DWORD code, const void* in, DWORD inLength) const;

    // Renders the cards every few milliseconds while one plays on the host's
    // sound device: a real card plays whether or not anyone asks it.
    void RenderLoop();

    CDriverConfig m_Config;
    std::thread m_RenderThread;
    std::atomic<bool> m_bStopRendering{false};
    bool m_bPersist;
    std::vector<std::unique_ptr<CSimulatedCard>> m_apCards;
    std::unique_ptr<CCardStateOwner> m_pStateOwner;
};

} // namespace driver
