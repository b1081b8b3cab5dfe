// Creating, inspecting and deleting pens, brushes and bitmaps.
#include "BitmapObject.h"
#include "BrushObject.h"
#include "DeviceContext.h"
#include "FontObject.h"
#include "PenObject.h"
#include "RegionObject.h"
#include "StockObjects.h"

#include <wingdi.h>

#include <algorithm>
#include <cstring>

using namespace platform::gdi;

namespace {

// Implements the size rules of GetObjectA: a null buffer asks for the full size, and a short
// buffer gets only the leading bytes. With size 8, a 16-byte LOGPEN gives its first 8 bytes and
// the result is 8.
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer)
{
    if (!buffer)
        return sizeof(T);
    // Comparing as int keeps a negative size negative, so it ends in the zero return below instead
    // of turning into a huge count.
    const int nCopied = std::min<int>(size, sizeof(T));
    if (nCopied <= 0)
        return 0;
    std::memcpy(buffer, &value, static_cast<size_t>(nCopied));
    return nCopied;
}

// Copies the caller's rows (bmWidthBytes apart) into the bitmap.
void CopyBitsIn(CBitmapObject& bitmap, const void* bits, size_t nSourceBytes)
{
    const BYTE* pSource = static_cast<const BYTE*>(bits);
    const size_t nRowBytes = static_cast<size_t>(bitmap.WidthBytes());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const size_t nOffset = static_cast<size_t>(y) * nRowBytes;
        // Stopping here also keeps the subtraction below from wrapping. With 16-byte rows and 40
        // source bytes, rows 0 and 1 are copied whole, row 2 gets 8 bytes, and row 3 at offset 48
        // ends the loop.
        if (nOffset >= nSourceBytes)
            break;
        std::memcpy(bitmap.Row(y), pSource + nOffset, std::min(nRowBytes, nSourceBytes - nOffset));
    }
}

// Creation functions pass their result here unchecked, so a bitmap that could not be created
// becomes ERROR_INVALID_PARAMETER in one place.
HBITMAP RegisterBitmap(std::shared_ptr<CBitmapObject> spBitmap)
{
    if (!spBitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBITMAP>(RegisterObject(std::move(spBitmap)));
}

} // namespace

extern "C" {

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    auto spObject = LookupObject(object);
    // DCs share the handle table but are not deleted through this function.
    if (!spObject || spObject->Type() == OBJ_DC || spObject->Type() == OBJ_MEMDC)
        return FALSE;
    if (spObject->IsStock())
        return TRUE; // deleting a stock object is harmless and does nothing
    if (spObject->SelectionCount() > 0)
        return FALSE;
    // spObject still holds a reference, so the object is destroyed at the earliest when this
    // function returns, after the table's mutex has been released.
    return CGdiHandleTable::Instance().Remove(object);
}

HGDIOBJ WINAPI GetStockObject(int index)
{
    auto spObject = CStockObjects::Instance().Get(index);
    return spObject ? spObject->Handle() : nullptr;
}

DWORD WINAPI GetObjectType(HGDIOBJ object)
{
    auto spObject = LookupObject(object);
    return spObject ? spObject->Type() : 0;
}

// The object type picks the structure that is copied out. The casts rely on Type() matching the
// class of the object.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    auto spObject = LookupObject(object);
    if (!spObject)
        return 0;
    switch (spObject->Type()) {
    case OBJ_BITMAP: {
        auto& bitmap = static_cast<CBitmapObject&>(*spObject);
        // A DIB section is described in full only if the buffer has room for it or the caller is
        // asking for the size. A smaller buffer gets the plain BITMAP instead of a cut-off
        // DIBSECTION.
        if (bitmap.IsDibSection() && (size >= static_cast<int>(sizeof(DIBSECTION)) || !buffer)) {
            DIBSECTION section;
            // Only two members are filled below; the rest reach the caller as zeros.
            std::memset(&section, 0, sizeof(section));
            bitmap.FillHeader(section.dsBm);
            bitmap.FillDibHeader(section.dsBmih);
            return CopyOut(section, size, buffer);
        }
        BITMAP header;
        bitmap.FillHeader(header);
        return CopyOut(header, size, buffer);
    }
    case OBJ_PEN: return CopyOut(static_cast<CPenObject&>(*spObject).Logical(), size, buffer);
    case OBJ_BRUSH: return CopyOut(static_cast<CBrushObject&>(*spObject).Logical(), size, buffer);
    case OBJ_FONT: return CopyOut(static_cast<CFontObject&>(*spObject).Logical(), size, buffer);
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

// The bits come without a length, so the caller's buffer has to cover every row of the new bitmap,
// WidthBytes() apart.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero size gives the platform's 1 x 1 monochrome stock bitmap.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(CStockObjects::Instance().DefaultBitmap()->Handle());
    auto spBitmap = CBitmapObject::Create(width, height, static_cast<int>(bitsPerPixel));
    if (spBitmap && bits)
        CopyBitsIn(*spBitmap, bits, spBitmap->MemorySize());
    return RegisterBitmap(std::move(spBitmap));
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bitmap->bmWidth == 0 || bitmap->bmHeight == 0)
        return static_cast<HBITMAP>(CStockObjects::Instance().DefaultBitmap()->Handle());
    auto spBitmap = CBitmapObject::Create(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmBitsPixel);
    // A failed creation and a wrong plane count share one error. The bitmap is not registered yet,
    // so returning here simply frees it.
    if (!spBitmap || bitmap->bmPlanes != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bitmap->bmBits) {
        // The caller's rows are bmWidthBytes apart; a row shorter than ours is refused.
        if (bitmap->bmWidthBytes < spBitmap->WidthBytes()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const BYTE* pSource = static_cast<const BYTE*>(bitmap->bmBits);
        // The source advances by the caller's stride while only our row length is copied, so extra
        // padding is skipped. With 12-byte rows and a stride of 16, row 2 is read from offset 32.
        for (int y = 0; y < spBitmap->Height(); ++y)
            std::memcpy(spBitmap->Row(y), pSource + static_cast<size_t>(y) * static_cast<size_t>(bitmap->bmWidthBytes),
                        static_cast<size_t>(spBitmap->WidthBytes()));
    }
    return RegisterBitmap(std::move(spBitmap));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    // Compatible with the bitmap the DC holds: a fresh memory DC holds a
    // monochrome one, so its compatible bitmaps are monochrome too.
    int nBitsPerPixel = 32;
    // Without a DC the bitmap gets 32 bits per pixel. A bad DC handle fails even when the size is
    // zero.
    if (hdc) {
        auto spDC = LookupDC(hdc);
        if (!spDC)
            return nullptr;
        nBitsPerPixel = spDC->Bitmap().BitsPerPixel();
    }
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(CStockObjects::Instance().DefaultBitmap()->Handle());
    return RegisterBitmap(CBitmapObject::Create(width, height, nBitsPerPixel));
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset)
{
    (void)hdc;
    // Cleared before the first check, so each failing path leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    // Pixels live only in memory the bitmap itself provides; a file mapping section or an offset
    // into one is refused.
    if (!info || section || offset || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The sign of biHeight gives the row order, so negative heights are accepted. INT32_MIN is
    // excluded because it has no positive counterpart and negating it below would overflow.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 || header.biPlanes != 1 ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (header.biCompression == BI_BITFIELDS) {
        // Only the standard masks of the 32-bit layout.
        const DWORD* pMasks = reinterpret_cast<const DWORD*>(info->bmiColors);
        // With BI_BITFIELDS the red, green and blue masks stand where the colour table would
        // begin.
        if (pMasks[0] != 0x00FF0000 || pMasks[1] != 0x0000FF00 || pMasks[2] != 0x000000FF) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    const bool bTopDown = header.biHeight < 0;
    auto spBitmap = CBitmapObject::CreateDibSection(header.biWidth, bTopDown ? -header.biHeight : header.biHeight,
                                                    bTopDown ? CBitmapObject::Layout::TopDown
                                                             : CBitmapObject::Layout::BottomUp);
    if (!spBitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // This has to come before the return, which moves spBitmap away and leaves it null.
    if (bits)
        *bits = spBitmap->Memory();
    return RegisterBitmap(std::move(spBitmap));
}

// A null buffer asks for the total size. Otherwise at most size bytes are copied, row by row
// through Row(y), so the last row may be partial; the result is the number of bytes copied.
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits)
{
    auto spBitmap = LookupObjectAs<CBitmapObject>(bitmap);
    if (!spBitmap || size < 0)
        return 0;
    const size_t nRowBytes = static_cast<size_t>(spBitmap->WidthBytes());
    const size_t nTotal = nRowBytes * static_cast<size_t>(spBitmap->Height());
    if (!bits)
        return static_cast<LONG>(nTotal);
    const size_t nWanted = std::min(nTotal, static_cast<size_t>(size));
    BYTE* pOut = static_cast<BYTE*>(bits);
    for (int y = 0; y < spBitmap->Height(); ++y) {
        const size_t nOffset = static_cast<size_t>(y) * nRowBytes;
        // Once the wanted bytes are used up the loop has to end, or the unsigned subtraction below
        // would wrap.
        if (nOffset >= nWanted)
            break;
        std::memcpy(pOut + nOffset, spBitmap->Row(y), std::min(nRowBytes, nWanted - nOffset));
    }
    return static_cast<LONG>(nWanted);
}

LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    auto spBitmap = LookupObjectAs<CBitmapObject>(bitmap);
    // Stock bitmaps are shared: CreateBitmap hands out the same default bitmap for each zero size,
    // so writing to it would change it for all its holders.
    if (!spBitmap || !bits || spBitmap->IsStock())
        return 0;
    const size_t nTotal = spBitmap->MemorySize();
    const size_t nCopied = std::min(nTotal, static_cast<size_t>(size));
    CopyBitsIn(*spBitmap, bits, nCopied);
    return static_cast<LONG>(nCopied);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen)
{
    // Only the style bits are compared, so other bits in lopnStyle do not cause a refusal.
    if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(RegisterObject(std::make_shared<CPenObject>(*pen)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    // A negative width is stored as 0, which CPenObject::Width() reports as one pixel.
    const LOGPEN pen{static_cast<UINT>(style), POINT{width < 0 ? 0 : width, 0}, color};
    return CreatePenIndirect(&pen);
}

// The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle for
// BS_PATTERN. Styles not listed here end in the error at the bottom.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_NULL: return static_cast<HBRUSH>(RegisterObject(std::make_shared<CBrushObject>(*brush)));
    case BS_HATCHED:
        // lbHatch is unsigned, so a negative hatch passed to CreateHatchBrush arrives as a very
        // large number and is refused by this one test.
        if (brush->lbHatch > HS_DIAGCROSS)
            break;
        return static_cast<HBRUSH>(RegisterObject(std::make_shared<CBrushObject>(*brush)));
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color)
{
    const LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&brush);
}

// The brush gets its own copy of the pixels, so the caller may change or delete the bitmap
// afterwards.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap)
{
    auto spBitmap = LookupObjectAs<CBitmapObject>(bitmap);
    if (!spBitmap)
        return nullptr;
    auto spCopy = CBitmapObject::Create(spBitmap->Width(), spBitmap->Height(), spBitmap->BitsPerPixel());
    if (!spCopy) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Copying by row index keeps the picture upright even if the source is a DIB section stored
    // bottom-up.
    for (int y = 0; y < spBitmap->Height(); ++y)
        std::memcpy(spCopy->Row(y), spBitmap->Row(y), static_cast<size_t>(spBitmap->WidthBytes()));
    // The handle is kept as a plain number for GetObjectA to report; it does not keep the bitmap
    // alive.
    const LOGBRUSH brush{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return static_cast<HBRUSH>(RegisterObject(std::make_shared<CBrushObject>(brush, std::move(spCopy))));
}

} // extern "C"
