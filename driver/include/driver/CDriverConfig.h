// The simulated card's settings: how many cards of which models, their
// extension module and external input, which device name the driver answers
// to, whether another application holds the wave drivers, the signal each
// input produces, and injected faults for tests.
//
// The same option names serve the registry values under
// HKEY_LOCAL_MACHINE\Software\Korvane\Vantor Driver\Settings and the
// daemon's command line ("--Cards=vantor,corvex"), so every path can be set
// up from either.
#pragma once

#include <windef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

enum class ECardModel { Vantor, Corvex, Dorvex, Tervex, Lumen, Pavo };

// Which device name the driver answers to.
enum class EDeviceFamily { NT, Win95, Absent };

enum class ESignalKind { Silence, Sine, Noise, WavFile };

// What one input side produces. Levels in dB below full scale.
struct tagSIGNAL_SPEC {
    ESignalKind eKind = ESignalKind::Silence;
    double dFrequencyHz = 0.0;
    double dLevelDb = 0.0;
    std::string strWavPath;

    bool operator==(const tagSIGNAL_SPEC&) const = default;
};

// A request made to fail with a status, or to stall before it is answered.
struct tagFAULT {
    DWORD dwCode = 0;        // request code
    DWORD dwFunction = 0;    // custom function when dwCode is IOCTL_SNDHW_CUSTOM, else 0
    DWORD dwStatus = 0;      // 0: answer normally (after the stall)
    DWORD dwStallMs = 0;     // real milliseconds to hold the request first
};

struct tagCARD_CONFIG {
    ECardModel eModel = ECardModel::Vantor;
    DWORD dwExtension = 0x10000;  // extension module code (CUST_GET_EXTENSION)
    LONG lExternalRate = 0;       // 0 no signal, 1 no sync, otherwise Hz
};

class CDriverConfig {
public:
    // One product card on the NT device name, silent inputs.
    static CDriverConfig Default();

    // Default() with the values found in the registry's machine part applied.
    // A value that does not parse is an error naming it.
    static std::optional<CDriverConfig> LoadFromRegistry(std::string* pstrError);

    // Applies one named option. Names are case-insensitive:
    //   Cards             "vantor,corvex,..." (1..8 cards, models by name)
    //   Extension         module code, e.g. "0x20000" (every card)
    //   ExternalRate      "none", "nosync" or a rate in Hz (every card)
    //   DeviceName        "nt", "95" or "none"
    //   DigitalSourceLine 0 or 1: the Windows mixer offers a digital source line
    //   WaveDriversHeld   0 or 1: another application holds the wave drivers
    //   Signal            "6=sine:1000:-6,7L=noise:-20,0R=wav:/path/a.wav,5=silence"
    //                     (channel index 0..9 with optional side L/R)
    //   Fault             "IOCTL_SNDHW_SET_VOLUME=0xE0000002,CUST_VANTOR_LINE_IN_SOURCE=stall:500"
    //   OutputTap         a WAV file that receives the card's six outputs ("" for none);
    //                     further cards write beside it with "-2", "-3"... before the extension
    //   ExtensiblePrimary 0 or 1: DirectSound's primary buffer takes WAVEFORMATEXTENSIBLE
    //   HostOutput        an ALSA device that plays the card's outputs ("" for none)
    [[nodiscard]] bool ApplyOption(std::string_view name, std::string_view value, std::string* pstrError);

    std::vector<tagCARD_CONFIG> m_aCards;
    EDeviceFamily m_eFamily = EDeviceFamily::NT;
    BOOL m_bDigitalSourceLine = TRUE;
    BOOL m_bWaveDriversHeld = FALSE;
    tagSIGNAL_SPEC m_aSignals[10][2]; // [channel index][0 left, 1 right]
    std::vector<tagFAULT> m_aFaults;
    std::string m_strOutputTap;
    std::string m_strHostOutput;
    BOOL m_bExtensiblePrimary = TRUE;
};

// The subsystem identifier a model reports, and the model of an identifier.
DWORD SubsystemIdOf(ECardModel model);
std::optional<ECardModel> ModelOfSubsystemId(DWORD id);
const char* ModelName(ECardModel model);

// "IOCTL_SNDHW_GET_HW_INFO" -> {code, 0}; "CUST_VANTOR_PHONO_MODE" -> {IOCTL_SNDHW_CUSTOM, 90}.
std::optional<tagFAULT> RequestByName(std::string_view name);

// The registry key of the driver's settings and saved state.
inline constexpr const char* DRIVER_REGISTRY_KEY = "Software\\Korvane\\Vantor Driver";

} // namespace driver
