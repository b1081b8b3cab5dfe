// Where the cards keep their state between starts: one binary value per
// card under HKEY_LOCAL_MACHINE\Software\Korvane\Vantor Driver\Card<N>.
#pragma once

#include "CSimulatedCard.h"

#include <optional>

namespace driver {

class CCardStateStore {
public:
    // The state card `index` saved last, if any (a value of the wrong size
    // or format counts as none).
    static std::optional<tagCARD_STATE> Load(int index);
    // Writes the state whole, in one registry call; false when it failed.
    [[nodiscard]] static bool Save(int index, const tagCARD_STATE& state);
};

} // namespace driver
