// The pins of a filter as a list, each with a reference (release them with
// ReleasePins): for code that walks a filter's pins more than once.
#pragma once

#include <strmif.h>

#include <vector>

namespace platform::media {

inline std::vector<IPin*> PinsOf(IBaseFilter* filter)
{
    std::vector<IPin*> pins;
    IEnumPins* enumerator = nullptr;
    if (FAILED(filter->EnumPins(&enumerator)))
        return pins;
    IPin* pin = nullptr;
    while (enumerator->Next(1, &pin, nullptr) == S_OK)
        pins.push_back(pin);
    enumerator->Release();
    return pins;
}

inline void ReleasePins(std::vector<IPin*>& pins)
{
    for (IPin* pin : pins)
        pin->Release();
    pins.clear();
}

} // namespace platform::media
