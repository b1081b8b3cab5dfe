// Human names of what the driver reports about a card.
#pragma once

#include <vantorapi/VantorApi.h>

// The family model of a subsystem identifier ("Vantor", "Corvex", ...), or
// "unknown model".
const char* ModelName(int nSubsystemID);
// The product card's front module, as the control panel names it.
const char* ExtensionName(DWORD dwExtension);
