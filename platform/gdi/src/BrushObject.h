// A brush: solid, null, hatched or a repeated pattern bitmap.
#pragma once

#include "BitmapObject.h"
#include "GdiObject.h"

#include <wingdi.h>

#include <memory>

namespace platform::gdi {

class CBrushObject : public CGdiObject {
public:
    explicit CBrushObject(const LOGBRUSH& logBrush);
    // A pattern brush keeps its own copy of the pattern, so the bitmap may be
    // deleted once the brush exists.
    CBrushObject(const LOGBRUSH& logBrush, std::shared_ptr<CBitmapObject> spPattern);

    const LOGBRUSH& Logical() const { return m_logBrush; }
    UINT Style() const { return m_logBrush.lbStyle; }
    BOOL IsNull() const { return m_logBrush.lbStyle == BS_NULL; }
    COLORREF Color() const { return m_logBrush.lbColor; }
    // The 8 x 8 hatch as one bit per pixel, bit 7 of each row leftmost; a
    // set bit is a hatch line.
    const BYTE* HatchRows() const;
    const CBitmapObject* Pattern() const { return m_spPattern.get(); }

private:
    LOGBRUSH m_logBrush;
    std::shared_ptr<CBitmapObject> m_spPattern;
};

} // namespace platform::gdi
