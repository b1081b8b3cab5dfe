/*
 * Builds the fixed set of stock pens, brushes and fonts and a default bitmap, and hands out shared
 * pointers to them. The first call of Instance runs the constructor, which fills the array by
 * stock index and then registers each filled slot with the handle table. The accessors only read
 * that array afterwards, so callers share the same objects and can recognise one by its address.
 */
#include "StockObjects.h"

#include "FontObject.h"

#include <cstring>

namespace platform::gdi {

namespace {

std::shared_ptr<CGdiObject> SolidBrush(COLORREF cr, UINT uStyle = BS_SOLID)
{
    return std::make_shared<CBrushObject>(LOGBRUSH{uStyle, cr, 0});
}

std::shared_ptr<CGdiObject> Pen(UINT uStyle, COLORREF cr)
{
    return std::make_shared<CPenObject>(LOGPEN{uStyle, POINT{1, 0}, cr});
}

std::shared_ptr<CGdiObject> Font(const char* pszFace, LONG lHeight, LONG lWeight, BYTE bPitch)
{
    LOGFONTA logFont;
    // The zeroed structure also supplies the face name's terminator, since the copy below writes
    // at most LF_FACESIZE - 1 characters.
    std::memset(&logFont, 0, sizeof(logFont));
    logFont.lfHeight = lHeight;
    logFont.lfWeight = lWeight;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfPitchAndFamily = bPitch;
    std::strncpy(logFont.lfFaceName, pszFace, LF_FACESIZE - 1);
    return std::make_shared<CFontObject>(logFont);
}

} // namespace

CStockObjects& CStockObjects::Instance()
{
    static CStockObjects* s_pStock = new CStockObjects; // stock objects are never destroyed
    return *s_pStock;
}

CStockObjects::CStockObjects()
{
    m_aspObjects[WHITE_BRUSH] = SolidBrush(RGB(255, 255, 255));
    m_aspObjects[LTGRAY_BRUSH] = SolidBrush(RGB(192, 192, 192));
    m_aspObjects[GRAY_BRUSH] = SolidBrush(RGB(128, 128, 128));
    m_aspObjects[DKGRAY_BRUSH] = SolidBrush(RGB(64, 64, 64));
    m_aspObjects[BLACK_BRUSH] = SolidBrush(RGB(0, 0, 0));
    m_aspObjects[NULL_BRUSH] = SolidBrush(0, BS_NULL);
    m_aspObjects[WHITE_PEN] = Pen(PS_SOLID, RGB(255, 255, 255));
    m_aspObjects[BLACK_PEN] = Pen(PS_SOLID, RGB(0, 0, 0));
    m_aspObjects[NULL_PEN] = Pen(PS_NULL, 0);
    m_aspObjects[OEM_FIXED_FONT] = Font("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    m_aspObjects[ANSI_FIXED_FONT] = Font("Courier", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    m_aspObjects[ANSI_VAR_FONT] = Font("MS Sans Serif", 12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    m_aspObjects[SYSTEM_FONT] = Font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    m_aspObjects[DEVICE_DEFAULT_FONT] = Font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    m_aspObjects[SYSTEM_FIXED_FONT] = Font("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    // A negative height asks for the character height without internal leading; the positive
    // heights above are whole cell heights.
    m_aspObjects[DEFAULT_GUI_FONT] = Font("MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    m_aspObjects[DC_BRUSH] = SolidBrush(RGB(255, 255, 255));
    m_aspObjects[DC_PEN] = Pen(PS_SOLID, RGB(0, 0, 0));
    // Slots that no line above fills, such as 9 and 15, stay null and are skipped here; Get then
    // returns nullptr for them.
    for (auto& spObject : m_aspObjects)
        if (spObject)
            CGdiHandleTable::Instance().Register(spObject, TRUE);

    m_spDefaultBitmap = CBitmapObject::Create(1, 1, 1);
    CGdiHandleTable::Instance().Register(m_spDefaultBitmap, TRUE);
}

std::shared_ptr<CGdiObject> CStockObjects::Get(int nIndex) const
{
    // The size is cast to int so that a negative index is compared as a signed number.
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(m_aspObjects)))
        return nullptr;
    return m_aspObjects[nIndex];
}

std::shared_ptr<CPenObject> CStockObjects::DefaultPen() const
{
    // The cast is unchecked and relies on the constructor putting a CPenObject in this slot.
    return std::static_pointer_cast<CPenObject>(m_aspObjects[BLACK_PEN]);
}

std::shared_ptr<CBrushObject> CStockObjects::DefaultBrush() const
{
    return std::static_pointer_cast<CBrushObject>(m_aspObjects[WHITE_BRUSH]);
}

std::shared_ptr<CGdiObject> CStockObjects::DefaultFont() const { return m_aspObjects[SYSTEM_FONT]; }

// Compares addresses, not colours: WHITE_BRUSH starts with the same white but is not the DC brush.
BOOL CStockObjects::IsDcBrush(const CGdiObject* pObject) const { return pObject == m_aspObjects[DC_BRUSH].get(); }

BOOL CStockObjects::IsDcPen(const CGdiObject* pObject) const { return pObject == m_aspObjects[DC_PEN].get(); }

} // namespace platform::gdi
