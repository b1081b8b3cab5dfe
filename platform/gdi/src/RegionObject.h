// A region handle's object: an area made of rectangles.
#pragma once

#include "GdiObject.h"
#include "RegionData.h"

#include <wingdi.h>

namespace platform::gdi {

class CRegionObject : public CGdiObject {
public:
    explicit CRegionObject(CRegionData data) : CGdiObject(OBJ_REGION), m_data(std::move(data)) {}

    const CRegionData& Data() const { return m_data; }
    CRegionData& Data() { return m_data; }

private:
    CRegionData m_data;
};

} // namespace platform::gdi
