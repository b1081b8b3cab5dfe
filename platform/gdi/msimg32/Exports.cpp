// The entry points of the image-blending module, found by GetProcAddress.
#include "GradientPainter.h"
#include "ImageBlender.h"

#include <wingdi.h>

using namespace platform::gdi;

extern "C" {

// Paints a mesh of triangles or rectangles whose corners are indices into the vertex array. Each
// element's indices are checked just before it is painted, so a bad index ends the call with FALSE
// while the elements before it stay drawn.
__attribute__((visibility("default"))) BOOL WINAPI GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG vertexCount,
                                                                 PVOID mesh, ULONG meshCount, ULONG mode)
{
    auto spDC = LookupDC(hdc);
    if (!spDC)
        return FALSE;
    // A null mesh passes only with a count of zero; the call then draws nothing and returns TRUE.
    if (!vertices || (!mesh && meshCount) || mode > GRADIENT_FILL_TRIANGLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CGradientPainter painter(*spDC);
    if (mode == GRADIENT_FILL_TRIANGLE) {
        const auto* pTriangles = static_cast<const GRADIENT_TRIANGLE*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i) {
            const GRADIENT_TRIANGLE& t = pTriangles[i];
            // The indices are unsigned, so one comparison covers the whole range: with 4 vertices,
            // 0 to 3 pass and 4 is refused.
            if (t.Vertex1 >= vertexCount || t.Vertex2 >= vertexCount || t.Vertex3 >= vertexCount) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            painter.FillTriangle(vertices[t.Vertex1], vertices[t.Vertex2], vertices[t.Vertex3]);
        }
        return TRUE;
    }
    const auto* pRects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        const GRADIENT_RECT& r = pRects[i];
        if (r.UpperLeft >= vertexCount || r.LowerRight >= vertexCount) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Triangles have returned above, so the mode is one of the two rectangle modes here and a
        // single flag tells them apart.
        painter.FillRect(vertices[r.UpperLeft], vertices[r.LowerRight], mode == GRADIENT_FILL_RECT_V);
    }
    return TRUE;
}

// Both handles must resolve before any blending starts. Each side gets its own area, so the source
// and destination sizes can differ; the result is the blender's own.
__attribute__((visibility("default"))) BOOL WINAPI AlphaBlend(HDC dest, int x, int y, int width, int height,
                                                               HDC source, int xSource, int ySource,
                                                               int sourceWidth, int sourceHeight,
                                                               BLENDFUNCTION blend)
{
    auto spDest = LookupDC(dest);
    auto spSource = LookupDC(source);
    if (!spDest || !spSource)
        return FALSE;
    return CImageBlender::AlphaBlend(*spDest, tagBLIT_AREA{x, y, width, height}, *spSource,
                                     tagBLIT_AREA{xSource, ySource, sourceWidth, sourceHeight}, blend);
}

// Takes the same path as AlphaBlend, with a key colour in place of the blend function.
__attribute__((visibility("default"))) BOOL WINAPI TransparentBlt(HDC dest, int x, int y, int width, int height,
                                                                   HDC source, int xSource, int ySource,
                                                                   int sourceWidth, int sourceHeight,
                                                                   UINT transparent)
{
    auto spDest = LookupDC(dest);
    auto spSource = LookupDC(source);
    if (!spDest || !spSource)
        return FALSE;
    return CImageBlender::TransparentBlt(*spDest, tagBLIT_AREA{x, y, width, height}, *spSource,
                                         tagBLIT_AREA{xSource, ySource, sourceWidth, sourceHeight}, transparent);
}

} // extern "C"
