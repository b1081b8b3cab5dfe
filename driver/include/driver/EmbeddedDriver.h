// The driver as it runs inside the opening process (the embedded
// transport): one driver per process, started on the first open with the
// settings from the registry's machine part, saving its cards' state when
// the last handle closes. Tests replace its settings here.
#pragma once

#include <driver/CSimulatedDriver.h>

#include <memory>

namespace driver {

// Replaces the embedded driver's settings and restarts it with them; handles
// opened before keep talking to the driver they opened. `persist` = false
// keeps the new driver's state out of the registry.
void ConfigureEmbeddedDriver(const CDriverConfig& config, bool persist = true);

// Forgets a configuration given above: the next start reads the registry again.
void ResetEmbeddedDriver();

// The running embedded driver (started now if needed); nullptr when its
// settings cannot be read.
std::shared_ptr<CSimulatedDriver> EmbeddedDriver();

} // namespace driver
