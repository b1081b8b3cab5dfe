// Applying a driver's request rules in the caller's process.
#pragma once

#include "CDeviceTransport.h"

#include <vector>

namespace platform::device {

// DEVICE_RULE_CARRY_CALLER_BYTES: the block with the caller's bytes after
// it and the address words zeroed, in *carried; 0 or the status that fails
// the request.
DWORD CarryCallerBytes(const DEVICE_REQUEST_RULE& rule, const void* in, DWORD inLength, std::vector<BYTE>* carried);

} // namespace platform::device
