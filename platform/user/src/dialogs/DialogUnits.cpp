// GetDialogBaseUnits, MapDialogRect and the measuring behind them.
#include "dialogs/DialogUnits.h"

#include "dialogs/CDialogState.h"

namespace platform::user {

SIZE FontBaseUnits(HFONT font)
{
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(nullptr);
    // A null font is measured as the system font.
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    // A width of 338 for the 52 letters gives 338 / 26 = 13, then (13 + 1) / 2 = 7 for an average
    // of 6.5.
    GetTextExtentPoint32A(dc, ALPHABET, 52, &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The caller's font must leave the DC before the release, as GDI does not delete a font that
    // is still selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // (width / 26 + 1) / 2: the average of 52 letters, rounded half up.
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

SIZE SystemBaseUnits()
{
    // Measured on the first call and kept for the life of the process.
    static const SIZE units = FontBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return units;
}

RECT DialogUnitsToPixels(const RECT& units, SIZE baseUnits)
{
    // MulDiv rounds to the nearest: 7 units at a base width of 6 are 42 / 4 = 10.5, so 11 pixels.
    return RECT{MulDiv(units.left, baseUnits.cx, 4), MulDiv(units.top, baseUnits.cy, 8),
                MulDiv(units.right, baseUnits.cx, 4), MulDiv(units.bottom, baseUnits.cy, 8)};
}

} // namespace platform::user

using namespace platform::user;

extern "C" {

LONG WINAPI GetDialogBaseUnits()
{
    const SIZE units = SystemBaseUnits();
    return MAKELONG(units.cx, units.cy);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    const CDialogState* state = CDialogState::Find(dialog);
    if (!state || !IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = DialogUnitsToPixels(*rect, state->m_baseUnits);
    return TRUE;
}

} // extern "C"
