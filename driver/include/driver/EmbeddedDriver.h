// The driver as it runs inside the opening process (the embedded
// transport, VANTOR_DEVICE_MODE=embedded): one driver per process, started
// on the first open with the settings from the registry's machine part. A
// driver that keeps its state claims it first (CCardStateOwner): while a
// daemon or another program's embedded card owns it, the open fails with
// ERROR_SHARING_VIOLATION and a line on standard error. Tests replace its
// settings here.
#pragma once

#include <driver/CSimulatedDriver.h>

#include <memory>

namespace driver {

// Replaces the embedded driver's settings and restarts it with them, and
// makes this program open the device embedded (platform/device_mode.h);
// handles opened before keep talking to the driver they opened. `persist` =
// false keeps the new driver's state out of the registry.
void ConfigureEmbeddedDriver(const CDriverConfig& config, bool persist = true);

// Forgets a configuration given above: the next start reads the registry
// again, and the program's device mode is VANTOR_DEVICE_MODE's again.
void ResetEmbeddedDriver();

// The running embedded driver (started now if needed); nullptr when its
// settings cannot be read.
std::shared_ptr<CSimulatedDriver> EmbeddedDriver();

} // namespace driver
