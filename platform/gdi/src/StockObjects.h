// The platform's stock pens, brushes, fonts and the default bitmap of a
// memory DC: created once, never deleted.
#pragma once

#include "BitmapObject.h"
#include "BrushObject.h"
#include "GdiObject.h"
#include "PenObject.h"

#include <memory>

namespace platform::gdi {

class CStockObjects {
public:
    static CStockObjects& Instance();

    // The object of a GetStockObject index, or nullptr for an unknown one.
    std::shared_ptr<CGdiObject> Get(int nIndex) const;
    std::shared_ptr<CBitmapObject> DefaultBitmap() const { return m_spDefaultBitmap; }
    std::shared_ptr<CPenObject> DefaultPen() const;
    std::shared_ptr<CBrushObject> DefaultBrush() const;
    std::shared_ptr<CGdiObject> DefaultFont() const;
    // DC_BRUSH and DC_PEN take their colour from the DC they are selected in.
    BOOL IsDcBrush(const CGdiObject* pObject) const;
    BOOL IsDcPen(const CGdiObject* pObject) const;

private:
    CStockObjects();
    std::shared_ptr<CGdiObject> m_aspObjects[20];
    std::shared_ptr<CBitmapObject> m_spDefaultBitmap;
};

} // namespace platform::gdi
