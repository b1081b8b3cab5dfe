// Bitmap files beyond LoadImageA: reading a bitmap file's bytes (as the
// module loader finds them in resources) and writing BMP and PNG files.
#pragma once

#include <windef.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform::gdi {

// A bitmap from the bytes of a BMP file, as LoadImageA makes it: a 32-bit
// bitmap, a DIB section with LR_CREATEDIBSECTION, monochrome with
// LR_MONOCHROME. NULL with ERROR_INVALID_DATA for bytes that are not a
// bitmap file it reads.
HBITMAP LoadBitmapFromMemory(const void* data, size_t size, UINT flags);

// Writes the bitmap as a BMP file of 24 or 32 bits (monochrome bitmaps as
// 1 bit); the file appears whole or not at all.
BOOL SaveBitmapFile(HBITMAP bitmap, const char* path, int bitsPerPixel = 24);
// Writes the bitmap as an RGB PNG file, whole or not at all.
BOOL SavePngFile(HBITMAP bitmap, const char* path);
// Writes `width` x `height` top-down pixels (bytes B, G, R, unused) as an
// RGB PNG file at a host path, whole or not at all (screenshots).
BOOL SavePngPixels(const std::string& hostPath, int width, int height, const std::vector<DWORD>& pixels);

} // namespace platform::gdi
