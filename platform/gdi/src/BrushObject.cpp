/*
 * Builds a brush from its LOGBRUSH, with an optional shared pattern bitmap, and supplies the 8 x 8
 * bit rows of a hatched one.
 */
#include "BrushObject.h"

namespace platform::gdi {

namespace {
const BYTE HATCHES[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};
} // namespace

CBrushObject::CBrushObject(const LOGBRUSH& logBrush) : CGdiObject(OBJ_BRUSH), m_logBrush(logBrush) {}

CBrushObject::CBrushObject(const LOGBRUSH& logBrush, std::shared_ptr<CBitmapObject> spPattern)
    : CGdiObject(OBJ_BRUSH), m_logBrush(logBrush), m_spPattern(std::move(spPattern))
{
}

const BYTE* CBrushObject::HatchRows() const
{
    // lbHatch is unsigned, so the one upper bound keeps the index within 0 to 5; a larger value,
    // such as 9, becomes the horizontal hatch.
    const ULONG_PTR nHatch = m_logBrush.lbHatch <= HS_DIAGCROSS ? m_logBrush.lbHatch : HS_HORIZONTAL;
    return HATCHES[nHatch];
}

} // namespace platform::gdi
