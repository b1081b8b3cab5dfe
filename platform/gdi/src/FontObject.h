// A logical font: what CreateFontA asked for. Glyphs are found and drawn by
// the font cache when text is drawn with it.
#pragma once

#include "GdiObject.h"
#include "RealizedFont.h"

#include <wingdi.h>

#include <memory>
#include <mutex>

namespace platform::gdi {

class CFontObject : public CGdiObject {
public:
    explicit CFontObject(const LOGFONTA& logFont) : CGdiObject(OBJ_FONT), m_logFont(logFont) {}

    const LOGFONTA& Logical() const { return m_logFont; }
    // The face and glyphs, found when text first needs them.
    CRealizedFont& Realized()
    {
        std::call_once(m_realizeOnce, [this] { m_spRealized = CRealizedFont::For(m_logFont); });
        return *m_spRealized;
    }

private:
    LOGFONTA m_logFont;
    std::once_flag m_realizeOnce;
    std::shared_ptr<CRealizedFont> m_spRealized;
};

} // namespace platform::gdi
