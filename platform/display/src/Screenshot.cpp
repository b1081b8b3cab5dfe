// PNG screenshots of the desktop's frame buffer.
#include <platform/desktop.h>
#include <platform/gdi_files.h>
#include <platform/presenter.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::display {

bool SaveScreenshot(const std::string& path, const RECT& area)
{
    const SIZE screen = platform::desktop::ScreenSize();
    // The area is cut to the screen, so the image can be smaller than asked: {-10, -10, 20, 30}
    // gives 20 x 30 pixels starting at screen pixel (0, 0).
    const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, screen.cx),
                       std::min<LONG>(area.bottom, screen.cy)};
    // An empty, inverted or wholly off-screen area stops here, before a negative size could be
    // cast to size_t.
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return false;
    const int width = clipped.right - clipped.left;
    const int height = clipped.bottom - clipped.top;
    std::vector<DWORD> part(static_cast<size_t>(width) * static_cast<size_t>(height));
    const uint32_t* pixels = platform::desktop::ScreenPixels();
    for (int y = 0; y < height; ++y) {
        // Rows are screen.cx pixels apart in the frame buffer, but packed at width in part.
        const uint32_t* row = pixels + static_cast<size_t>(clipped.top + y) * screen.cx + clipped.left;
        std::copy(row, row + width, part.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return platform::gdi::SavePngPixels(path, width, height, part) != FALSE;
}

bool SaveScreenshot(const std::string& path)
{
    const SIZE screen = platform::desktop::ScreenSize();
    return SaveScreenshot(path, RECT{0, 0, screen.cx, screen.cy});
}

} // namespace platform::display
