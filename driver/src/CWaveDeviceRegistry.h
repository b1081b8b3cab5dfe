// The registry entries by which the multimedia system finds the cards' wave
// devices: one subkey of the media class per card, rewritten at every
// start so that it names the cards that run now.
#pragma once

#include <driver/CDriverConfig.h>

#include <string>
#include <vector>

namespace driver {

struct tagWAVE_DEVICE_ENTRY {
    std::string strFriendlyName;
    DWORD dwSubsystemId;
    std::string strDevicePath; // "\\.\NAME"
    DWORD dwInstance;          // the card handle
};

class CWaveDeviceRegistry {
public:
    // Writes the entries in order and removes entries of this driver that
    // no card answers for any more; false when the registry refused.
    [[nodiscard]] static bool Publish(const std::vector<tagWAVE_DEVICE_ENTRY>& entries);
    static std::string FriendlyNameOf(ECardModel model);
};

} // namespace driver
