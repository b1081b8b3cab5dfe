// A logical font: what CreateFontA asked for. Glyphs are found and drawn by
// the font cache when text is drawn with it.
#pragma once

#include "GdiObject.h"

#include <wingdi.h>

namespace platform::gdi {

class CFontObject : public CGdiObject {
public:
    explicit CFontObject(const LOGFONTA& logFont) : CGdiObject(OBJ_FONT), m_logFont(logFont) {}

    const LOGFONTA& Logical() const { return m_logFont; }

private:
    LOGFONTA m_logFont;
};

} // namespace platform::gdi
