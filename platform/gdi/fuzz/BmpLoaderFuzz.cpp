// Hostile bytes for the bitmap file reader: every input either loads into a
// bitmap that can be drawn and deleted, or is refused; nothing is read or
// written out of bounds (the sanitizer builds check that).
#include <platform/gdi_files.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (UINT flags : {0u, UINT(LR_CREATEDIBSECTION), UINT(LR_MONOCHROME)}) {
        HBITMAP hBitmap = platform::gdi::LoadBitmapFromMemory(data, size, flags);
        if (!hBitmap)
            continue;
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hdc, hBitmap);
        GetPixel(hdc, 0, 0);
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        DeleteObject(hBitmap);
    }
    return 0;
}
