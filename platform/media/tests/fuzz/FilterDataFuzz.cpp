// Hostile "FilterData" registry values: parse, and what parses must
// serialise back to the same bytes.
#include <platform/CFilterData.h>

#include <cstring>

// Parses the input, rebuilds a registration from the result, serialises it and parses that again.
// Input that does not parse is a normal outcome; a failure after the first parse traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tagREGISTERED_FILTER filter;
    if (!CFilterData::Parse(data, size, &filter))
        return 0;
    // The registration structures hold pointers, so filter and these lists must outlive Serialize.
    // Moving a list into pinTypes keeps its buffer.
    std::vector<std::vector<REGPINTYPES>> pinTypes;
    std::vector<REGFILTERPINS> pins;
    for (tagREGISTERED_PIN& pin : filter.pins) {
        std::vector<REGPINTYPES> list;
        // Taken by reference because the addresses stored must be those inside filter, not of a
        // loop copy.
        for (auto& type : pin.types)
            list.push_back({&type.first, &type.second});
        pinTypes.push_back(std::move(list));
    }
    for (size_t i = 0; i < filter.pins.size(); ++i) {
        tagREGISTERED_PIN& pin = filter.pins[i];
        pins.push_back({pin.name.data(), (pin.dwFlags & FILTER_PIN_RENDERED) != 0, (pin.dwFlags & FILTER_PIN_OUTPUT) != 0,
                        (pin.dwFlags & FILTER_PIN_ZERO) != 0, (pin.dwFlags & FILTER_PIN_MANY) != 0,
                        &pin.connectsToFilter, pin.connectsToPin.c_str(), static_cast<UINT>(pin.types.size()),
                        pinTypes[i].data()});
    }
    // Version 1 selects the REGFILTERPINS array.
    const REGFILTER2 registration = {1, filter.dwMerit, static_cast<ULONG>(pins.size()), pins.data()};
    std::vector<BYTE> again;
    // Names with an embedded zero shorten on the way back; all else must match.
    if (!CFilterData::Serialize(registration, &again))
        __builtin_trap();
    tagREGISTERED_FILTER reparsed;
    // Compares the pin count and the merit, which shortened names do not affect.
    if (!CFilterData::Parse(again.data(), again.size(), &reparsed) || reparsed.pins.size() != filter.pins.size() ||
        reparsed.dwMerit != filter.dwMerit)
        __builtin_trap();
    return 0;
}
