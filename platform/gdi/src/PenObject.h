// A cosmetic pen: a style, a width in pixels and a colour.
#pragma once

#include "GdiObject.h"

#include <wingdi.h>

namespace platform::gdi {

class CPenObject : public CGdiObject {
public:
    explicit CPenObject(const LOGPEN& logPen) : CGdiObject(OBJ_PEN), m_logPen(logPen) {}

    const LOGPEN& Logical() const { return m_logPen; }
    UINT Style() const { return m_logPen.lopnStyle & PS_STYLE_MASK; }
    BOOL IsNull() const { return Style() == PS_NULL; }
    // Width 0 draws one pixel wide, as width 1 does. Wider than
    // MAX_DRAWN_WIDTH draws that wide: such pens cover any screen anyway, and
    // the bound keeps a hostile width from costing unbounded time.
    static constexpr LONG MAX_DRAWN_WIDTH = 1024;
    int Width() const
    {
        const LONG lWidth = m_logPen.lopnWidth.x;
        return lWidth < 1 ? 1 : lWidth > MAX_DRAWN_WIDTH ? MAX_DRAWN_WIDTH : lWidth;
    }
    COLORREF Color() const { return m_logPen.lopnColor; }

private:
    LOGPEN m_logPen;
};

} // namespace platform::gdi
