/*
 * Turns the identifiers the driver reports into fixed names for display. Both lookups return a
 * string literal for every input, so the result is never null, stays valid after the call and must
 * not be freed.
 */
#include "CardDescription.h"

const char* ModelName(int nSubsystemID)
{
    switch (nSubsystemID) {
    case VANTOR_SUBSYSTEM_ID: return "Vantor";
    case CORVEX_SUBSYSTEM_ID: return "Corvex";
    case DORVEX_SUBSYSTEM_ID: return "Dorvex";
    case TERVEX_SUBSYSTEM_ID: return "Tervex";
    case LUMEN_SUBSYSTEM_ID: return "Lumen";
    case PAVO_SUBSYSTEM_ID: return "Pavo";
    default: return "unknown model";
    }
}

const char* ExtensionName(DWORD dwExtension)
{
    switch (dwExtension) {
    case VANTOR_EXT_BOXWOOD: return "Boxwood";
    case VANTOR_EXT_ALDER: return "Alder";
    case VANTOR_EXT_ROWAN: return "Rowan";
    case VANTOR_EXT_ROWAN_96K: return "Rowan (96 kHz)";
    case VANTOR_EXT_HAZEL: return "Hazel";
    default: return "Sorrel";   // also what a failed query reads as
    }
}
