// PCI subsystem identifiers of the card family. The driver reports one per
// card (CUST_GET_SUBSYSTEM_ID); the library chooses the card class by it and
// accepts only these six for CUST_SET_SUBSYSTEM_ID.
#pragma once

#include <windef.h>

#define VANTOR_SUBSYSTEM_ID 0x5A10 // the product card
#define CORVEX_SUBSYSTEM_ID 0x5A11
#define DORVEX_SUBSYSTEM_ID 0x5A12
#define TERVEX_SUBSYSTEM_ID 0x5A13
#define LUMEN_SUBSYSTEM_ID 0x5A14
#define PAVO_SUBSYSTEM_ID 0x5A15

inline constexpr WORD SNDHW_FAMILY_SUBSYSTEM_IDS[6] = {
    VANTOR_SUBSYSTEM_ID, CORVEX_SUBSYSTEM_ID, DORVEX_SUBSYSTEM_ID,
    TERVEX_SUBSYSTEM_ID, LUMEN_SUBSYSTEM_ID,  PAVO_SUBSYSTEM_ID,
};

inline constexpr bool IsFamilySubsystemId(DWORD id)
{
    for (WORD known : SNDHW_FAMILY_SUBSYSTEM_IDS) {
        if (known == id)
            return true;
    }
    return false;
}

// Extension modules of the product card (CUST_GET_EXTENSION).
#define VANTOR_EXT_BOXWOOD 0x10000
#define VANTOR_EXT_ALDER 0x20000
#define VANTOR_EXT_ROWAN 0x40000
#define VANTOR_EXT_ROWAN_96K 0x80000
#define VANTOR_EXT_SORREL 0x100000
#define VANTOR_EXT_HAZEL 0x200000
