/*
 * Merges a rectangle of one DC's bitmap into another. Both public functions check their arguments,
 * then hand Compose a lambda that merges one source pixel into one destination pixel. Compose does
 * the shared work: it maps both areas to bitmap coordinates, finds which source pixel each
 * destination pixel samples, and runs the lambda row by row through CRasterPainter.
 */
#include "ImageBlender.h"

#include "RasterPainter.h"
#include "Sampling.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::gdi {

namespace {

// Calls combine(sourcePixel, destPixel&) for every destination pixel of the
// area whose sample lies in the source bitmap.
template <typename F>
void Compose(CDeviceContext& dest, const tagBLIT_AREA& destArea, CDeviceContext& source,
             const tagBLIT_AREA& sourceArea, F combine)
{
    const RECT rcDest = dest.LogicalToBitmap(RECT{destArea.x, destArea.y,
                                                  ClampCoordinate(LONGLONG(destArea.x) + destArea.nWidth),
                                                  ClampCoordinate(LONGLONG(destArea.y) + destArea.nHeight)});
    const POINT ptSource = source.LogicalToBitmap(POINT{sourceArea.x, sourceArea.y});
    const CBitmapObject& bitmap = source.Bitmap();
    // Drawing into the bitmap that is read: sample a copy.
    std::shared_ptr<CBitmapObject> spSnapshot;
    const CBitmapObject* pSource = &bitmap;
    // Without the copy, a pixel already written could be sampled again further on. Copying through
    // Row() keeps the rows in order even when the original is a bottom-up DIB section and the
    // snapshot is top-down.
    if (&bitmap == &dest.Bitmap()) {
        spSnapshot = CBitmapObject::Create(bitmap.Width(), bitmap.Height(), bitmap.BitsPerPixel());
        if (!spSnapshot)
            return;
        for (int y = 0; y < bitmap.Height(); ++y)
            std::copy_n(bitmap.Row(y), bitmap.WidthBytes(), spSnapshot->Row(y));
        pSource = spSnapshot.get();
    }
    // Samples only for the destination pixels inside the bitmap.
    tagVISIBLE_SAMPLES samples;
    if (!SampleVisible(rcDest, destArea.nWidth, destArea.nHeight, dest.Bitmap().Width(), dest.Bitmap().Height(),
                       ptSource, sourceArea.nWidth, sourceArea.nHeight, &samples))
        return;
    CRasterPainter painter(dest);
    for (int y = samples.yFrom; y < samples.yTo; ++y) {
        const int sy = samples.vecRows[static_cast<size_t>(y - samples.yFrom)];
        if (sy < 0 || sy >= pSource->Height())
            continue;
        // A run starts at column x, while vecColumns starts at xFrom, hence the index x + i -
        // xFrom. Samples outside the source leave the destination pixel as it was.
        painter.ModifyRow(y, samples.xFrom, samples.xTo, [&](int x, DWORD* pixels, int nCount) {
            for (int i = 0; i < nCount; ++i) {
                const int sx = samples.vecColumns[static_cast<size_t>(x + i - samples.xFrom)];
                if (sx >= 0 && sx < pSource->Width())
                    combine(painter.SourceColor(*pSource, sx, sy), pixels[i]);
            }
        });
    }
}

// Rounds to nearest for the products of two bytes used here: 127 gives 0, 128 gives 1.
inline DWORD Divide255(DWORD value) { return (value + 127) / 255; }

bool SourceAreaInside(CDeviceContext& source, const tagBLIT_AREA& area)
{
    // Expects non-negative sizes, which AlphaBlend tests first. The sums are 64-bit so that a huge
    // width cannot wrap round and pass.
    const POINT pt = source.LogicalToBitmap(POINT{area.x, area.y});
    return pt.x >= 0 && pt.y >= 0 && LONGLONG(pt.x) + area.nWidth <= source.Bitmap().Width() &&
           LONGLONG(pt.y) + area.nHeight <= source.Bitmap().Height();
}

} // namespace

BOOL CImageBlender::AlphaBlend(CDeviceContext& dest, const tagBLIT_AREA& destArea, CDeviceContext& source,
                               const tagBLIT_AREA& sourceArea, BLENDFUNCTION blend)
{
    const bool bPerPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (destArea.nWidth < 0 || destArea.nHeight < 0 || sourceArea.nWidth < 0 || sourceArea.nHeight < 0 ||
        blend.BlendOp != AC_SRC_OVER || !SourceAreaInside(source, sourceArea) ||
        (bPerPixel && source.Bitmap().IsMonochrome())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Tested after the validation, so an empty blend with a bad operation still fails.
    if (destArea.nWidth == 0 || destArea.nHeight == 0 || sourceArea.nWidth == 0 || sourceArea.nHeight == 0)
        return TRUE;
    const DWORD constantAlpha = blend.SourceConstantAlpha;
    Compose(dest, destArea, source, sourceArea, [&](DWORD s, DWORD& d) {
        DWORD result = 0;
        if (bPerPixel) {
            // Premultiplied source: D = S' + D (1 - S'.alpha), S' = S x constant.
            const DWORD sourceAlpha = Divide255((s >> 24) * constantAlpha);
            // The alpha byte is blended like the colours. With source 100, alpha 128, constant 128
            // and destination 200: sourceAlpha is 64, sc is 50, the destination keeps 150, and the
            // result is 200.
            for (int shift = 0; shift < 32; shift += 8) {
                const DWORD sc = Divide255(((s >> shift) & 0xFF) * constantAlpha);
                const DWORD dc = (d >> shift) & 0xFF;
                // The cap matters when a source channel exceeds its alpha: the sum could pass 255
                // and spill into the next channel.
                result |= std::min<DWORD>(sc + Divide255(dc * (255 - sourceAlpha)), 255) << shift;
            }
        } else {
            for (int shift = 0; shift < 32; shift += 8) {
                const DWORD sc = (s >> shift) & 0xFF;
                const DWORD dc = (d >> shift) & 0xFF;
                // The weights add up to 255, so no cap is needed. Source 200 over 100 at constant
                // 64 gives 125.
                result |= Divide255(sc * constantAlpha + dc * (255 - constantAlpha)) << shift;
            }
        }
        d = result;
    });
    return TRUE;
}

BOOL CImageBlender::TransparentBlt(CDeviceContext& dest, const tagBLIT_AREA& destArea, CDeviceContext& source,
                                   const tagBLIT_AREA& sourceArea, COLORREF crTransparent)
{
    // Zero sizes are an error here, whereas AlphaBlend accepts them as nothing to do.
    if (destArea.nWidth <= 0 || destArea.nHeight <= 0 || sourceArea.nWidth <= 0 || sourceArea.nHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The key is put into pixel byte order once, so the loop compares directly: RGB(255, 0, 0)
    // becomes 0x00FF0000. The unused high byte is ignored on both sides.
    const DWORD key = ColorToPixel(crTransparent & 0x00FFFFFF);
    Compose(dest, destArea, source, sourceArea, [key](DWORD s, DWORD& d) {
        if ((s & 0x00FFFFFF) != key)
            d = s;
    });
    return TRUE;
}

} // namespace platform::gdi
