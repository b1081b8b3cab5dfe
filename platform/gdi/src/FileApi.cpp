// Bitmap files: LoadImageA for bitmap files, and writing BMP and PNG files.
#include "BitmapObject.h"
#include "BmpCodec.h"
#include "PngWriter.h"
#include "RasterPainter.h"

#include <platform/atomic_file.h>
#include <platform/gdi_files.h>
#include <platform/path.h>
#include <wingdi.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform::gdi {

// Files larger than this cannot be bitmaps this reader takes (32767 x 32767
// at 32 bits is 4 GB; 256 MB is the bitmap limit).
constexpr std::streamoff MAX_FILE_BYTES = std::streamoff(300) << 20;

namespace {

// Collects the bitmap into one array in which pixel (x, y) sits at y * width + x. A monochrome
// bitmap gives its raw values from GetRaw, not colours, so a caller that needs colours has to
// expand them, as SavePngFile does.
std::vector<DWORD> TopDownPixels(const CBitmapObject& bitmap)
{
    // Both sides are widened before the multiplication, so the pixel count is not worked out in
    // int.
    std::vector<DWORD> vecPixels(static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            vecPixels[static_cast<size_t>(y) * bitmap.Width() + x] =
                bitmap.IsMonochrome() ? bitmap.GetRaw(x, y) : bitmap.Row32(y)[x];
    return vecPixels;
}

// Turns decoded pixels into a bitmap object. A failed creation comes back as a null pointer, and
// setting the error is left to the caller.
std::shared_ptr<CBitmapObject> MakeBitmap(const tagDECODED_IMAGE& image, UINT flags)
{
    // LR_MONOCHROME is tested first, so it wins when LR_CREATEDIBSECTION is given as well. Each
    // pixel is reduced to the result of IsLightColor.
    if (flags & LR_MONOCHROME) {
        auto spBitmap = CBitmapObject::Create(image.nWidth, image.nHeight, 1);
        if (spBitmap)
            for (int y = 0; y < image.nHeight; ++y)
                for (int x = 0; x < image.nWidth; ++x)
                    spBitmap->SetRaw(x, y, IsLightColor(PixelToColor(image.vecPixels[size_t(y) * image.nWidth + x])));
        return spBitmap;
    }
    // A DIB section keeps the row order of the file, because its memory can be exposed to the
    // caller. The copy below goes through Row32(y), so it is the same for both layouts.
    auto spBitmap = (flags & LR_CREATEDIBSECTION)
                        ? CBitmapObject::CreateDibSection(image.nWidth, image.nHeight,
                                                          image.bBottomUp ? CBitmapObject::Layout::BottomUp
                                                                          : CBitmapObject::Layout::TopDown)
                        : CBitmapObject::Create(image.nWidth, image.nHeight, 32);
    if (spBitmap)
        for (int y = 0; y < image.nHeight; ++y)
            std::copy_n(image.vecPixels.data() + size_t(y) * image.nWidth, image.nWidth, spBitmap->Row32(y));
    return spBitmap;
}

} // namespace

HBITMAP LoadBitmapFromMemory(const void* data, size_t size, UINT flags)
{
    const auto image = CBmpCodec::Decode(static_cast<const BYTE*>(data), size);
    if (!image) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto spBitmap = MakeBitmap(*image, flags);
    if (!spBitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HBITMAP>(RegisterObject(std::move(spBitmap)));
}

// The depth argument has to be 24 or 32 even for a monochrome bitmap, which then ignores it and is
// written at 1 bit.
BOOL SaveBitmapFile(HBITMAP bitmap, const char* path, int bitsPerPixel)
{
    auto spBitmap = LookupObjectAs<CBitmapObject>(bitmap);
    if (!spBitmap || !path || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int nBits = spBitmap->IsMonochrome() ? 1 : bitsPerPixel;
    const auto vecFile = CBmpCodec::Encode(spBitmap->Width(), spBitmap->Height(), nBits, TopDownPixels(*spBitmap));
    if (platform::files::WriteWholeFile(path::ResolveHost(path), vecFile.data(), vecFile.size()) != 0) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

// Follows the same path as SaveBitmapFile, but the writer takes only colours, so monochrome values
// are converted first.
BOOL SavePngFile(HBITMAP bitmap, const char* path)
{
    auto spBitmap = LookupObjectAs<CBitmapObject>(bitmap);
    if (!spBitmap || !path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto vecPixels = TopDownPixels(*spBitmap);
    // Raw monochrome values become full black or white. Left as it is, a 1 would be written as the
    // colour (0, 0, 1), which is almost black.
    if (spBitmap->IsMonochrome())
        for (DWORD& dw : vecPixels)
            dw = dw ? 0x00FFFFFF : 0;
    if (!CPngWriter::Write(path::ResolveHost(path), spBitmap->Width(), spBitmap->Height(), vecPixels)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

// The path is used as given, without ResolveHost. A pixel count other than width * height makes
// the writer fail, and this too is reported as ERROR_WRITE_FAULT.
BOOL SavePngPixels(const std::string& hostPath, int width, int height, const std::vector<DWORD>& pixels)
{
    if (!CPngWriter::Write(hostPath, width, height, pixels)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

} // namespace platform::gdi

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    (void)instance;
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || !name) {
        // Resource images belong to the module loader; only files are read here.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Opening at the end lets tellg give the file size straight away.
    std::ifstream file(platform::path::ResolveHost(name), std::ios::binary | std::ios::ate);
    if (!file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const std::streamoff nSize = file.tellg();
    // A failed tellg returns -1, so this test catches it together with the empty file.
    if (nSize <= 0 || nSize > platform::gdi::MAX_FILE_BYTES) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<BYTE> vecBytes(static_cast<size_t>(nSize));
    // The open left the position at the end, so reading has to go back to the start.
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(vecBytes.data()), nSize)) {
        SetLastError(ERROR_READ_FAULT);
        return nullptr;
    }
    HBITMAP hBitmap = platform::gdi::LoadBitmapFromMemory(vecBytes.data(), vecBytes.size(), flags);
    if (!hBitmap || (width == 0 && height == 0))
        return hBitmap;
    // A requested size stretches the image to it; zero keeps that side.
    BITMAP bm;
    // With a buffer of exactly this size GetObjectA fills a plain BITMAP, for a DIB section too.
    GetObjectA(hBitmap, sizeof(bm), &bm);
    // A 64 x 32 file asked for with width 32 and height 0 becomes 32 x 32.
    const int nWidth = width ? width : bm.bmWidth;
    const int nHeight = height ? height : bm.bmHeight;
    if (nWidth == bm.bmWidth && nHeight == bm.bmHeight)
        return hBitmap;
    HDC hSource = CreateCompatibleDC(nullptr);
    HDC hDest = CreateCompatibleDC(nullptr);
    HGDIOBJ hOldSource = SelectObject(hSource, hBitmap);
    // The loaded bitmap has to be in hSource by now. A fresh memory DC holds a monochrome bitmap,
    // and the new one would take that depth.
    HBITMAP hSized = CreateCompatibleBitmap(hSource, nWidth, nHeight);
    HGDIOBJ hOldDest = SelectObject(hDest, hSized);
    StretchBlt(hDest, 0, 0, nWidth, nHeight, hSource, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    // Both bitmaps leave their DCs before the cleanup: DeleteObject refuses a bitmap that is still
    // selected, and hSized goes to the caller unselected.
    SelectObject(hDest, hOldDest);
    SelectObject(hSource, hOldSource);
    DeleteDC(hDest);
    DeleteDC(hSource);
    DeleteObject(hBitmap);
    return hSized;
}
