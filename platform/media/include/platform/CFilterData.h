// The "FilterData" value the filter mapper keeps per registered filter:
// merit, pins and their media types in a versioned little-endian layout.
// The value is outside input (any program may write the registry), so the
// parser bounds every count and length it reads.
#pragma once

#include <strmif.h>

#include <string>
#include <vector>

#define FILTER_DATA_VERSION 2
#define FILTER_DATA_MAX_PINS 64
#define FILTER_DATA_MAX_TYPES 256
#define FILTER_DATA_MAX_NAME 128

#define FILTER_PIN_RENDERED 0x1
#define FILTER_PIN_OUTPUT 0x2
#define FILTER_PIN_ZERO 0x4
#define FILTER_PIN_MANY 0x8

struct tagFILTER_DATA_HEADER {
    DWORD dwVersion;
    DWORD dwMerit;
    DWORD cPins;
    DWORD dwReserved;
};
static_assert(sizeof(tagFILTER_DATA_HEADER) == 16, "stored in the registry");

// Followed by cchName and cchConnectsToPin UTF-16 units, then cTypes pairs
// of GUIDs (major type, subtype).
struct tagFILTER_DATA_PIN {
    DWORD dwFlags;
    DWORD cTypes;
    GUID clsConnectsToFilter;
    DWORD cchName;
    DWORD cchConnectsToPin;
};
static_assert(sizeof(tagFILTER_DATA_PIN) == 32, "stored in the registry");

struct tagREGISTERED_PIN {
    std::u16string name;
    DWORD dwFlags = 0;
    CLSID connectsToFilter{};
    std::u16string connectsToPin;
    std::vector<std::pair<GUID, GUID>> types; // major type, subtype; GUID_NULL matches any
};

struct tagREGISTERED_FILTER {
    CLSID clsid{};
    std::string friendlyName;
    DWORD dwMerit = 0;
    std::vector<tagREGISTERED_PIN> pins;
};

class CFilterData {
public:
    // The value for a registration; false when the registration has more
    // pins, types or longer names than the layout allows.
    [[nodiscard]] static bool Serialize(const REGFILTER2& filter, std::vector<BYTE>* data);
    // Reads merit and pins; false for anything malformed or truncated.
    [[nodiscard]] static bool Parse(const BYTE* data, size_t size, tagREGISTERED_FILTER* filter);
};
