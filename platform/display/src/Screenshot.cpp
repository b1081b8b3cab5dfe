// PNG screenshots of the desktop's frame buffer, written with libpng.
#include <platform/desktop.h>
#include <platform/presenter.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace platform::display {

namespace {

bool WritePng(const std::string& path, const RECT& area)
{
    const SIZE screen = platform::desktop::ScreenSize();
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, screen.cx),
                       std::min<LONG>(area.bottom, screen.cy)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return false;
    const int width = clipped.right - clipped.left;
    const int height = clipped.bottom - clipped.top;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const uint32_t* pixels = platform::desktop::ScreenPixels();
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const uint32_t* source = pixels + static_cast<size_t>(y) * screen.cx + clipped.left;
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(source[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace

bool SaveScreenshot(const std::string& path, const RECT& area)
{
    // Written beside the target and renamed over it: whole or not at all.
    const std::string temporary = path + ".part";
    if (!WritePng(temporary, area)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string& path)
{
    const SIZE screen = platform::desktop::ScreenSize();
    return SaveScreenshot(path, RECT{0, 0, screen.cx, screen.cy});
}

} // namespace platform::display
