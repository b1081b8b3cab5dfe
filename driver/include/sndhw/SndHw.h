// The driver contract in one include: request codes, status values, records
// and the family's subsystem identifiers.
#pragma once

#include "SndHwRecords.h"
#include "SndHwRequests.h"
#include "SndHwSubsystems.h"
