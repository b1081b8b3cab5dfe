/*
 * Packs the pixels into RGB bytes, encodes them to PNG in memory with libpng's simplified API and
 * passes the finished bytes to WriteWholeFile. An encoding error therefore leaves the disk
 * untouched.
 */
#include "PngWriter.h"

#include <platform/atomic_file.h>

#include <png.h>

namespace platform::gdi {

bool CPngWriter::Write(const std::string& strHostPath, int nWidth, int nHeight, const std::vector<DWORD>& vecPixels)
{
    if (nWidth <= 0 || nHeight <= 0 || vecPixels.size() != size_t(nWidth) * size_t(nHeight))
        return false;
    std::vector<BYTE> vecRgb(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 3);
    // The pixel 0x00112233 becomes the bytes 11, 22, 33; the top byte is dropped.
    for (size_t i = 0; i < vecPixels.size(); ++i) {
        vecRgb[3 * i] = static_cast<BYTE>(vecPixels[i] >> 16);
        vecRgb[3 * i + 1] = static_cast<BYTE>(vecPixels[i] >> 8);
        vecRgb[3 * i + 2] = static_cast<BYTE>(vecPixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(nWidth);
    image.height = static_cast<png_uint_32>(nHeight);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t nBytes = 0;
    // With no buffer this call only works out the size needed. A row stride of 0 means tightly
    // packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &nBytes, 0, vecRgb.data(), 0, nullptr))
        return false;
    std::vector<BYTE> vecFile(nBytes);
    if (!png_image_write_to_memory(&image, vecFile.data(), &nBytes, 0, vecRgb.data(), 0, nullptr))
        return false;
    // The second call stores the number of bytes really written.
    vecFile.resize(nBytes);
    return platform::files::WriteWholeFile(strHostPath, vecFile.data(), vecFile.size()) == 0;
}

} // namespace platform::gdi
