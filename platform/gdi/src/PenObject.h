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
    // Width 0 draws one pixel wide, as width 1 does.
    int Width() const { return m_logPen.lopnWidth.x < 1 ? 1 : m_logPen.lopnWidth.x; }
    COLORREF Color() const { return m_logPen.lopnColor; }

private:
    LOGPEN m_logPen;
};

} // namespace platform::gdi
