// Decoding the platform's resource formats. Every length and offset is
// checked against the data; damaged data gives a failure, never a read
// outside it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::user {

// A 32-bit top-down DIB section; `pixels` receives its 0x00RRGGBB values.
HBITMAP MakeDibSection(int width, int height, uint32_t** pixels);
// Entry `index` (0..15) of a string block: 16 counted UTF-16 strings.
bool StringFromBlock(const BYTE* data, DWORD size, UINT index, std::u16string& text);
// A bitmap (32-bit DIB section) from a packed DIB: BITMAPINFOHEADER, colour
// table, pixels of 1, 4, 8, 24 or 32 bits.
HBITMAP BitmapFromDib(const BYTE* data, DWORD size);
// A menu from a standard menu template; NULL when damaged.
HMENU MenuFromTemplate(const BYTE* data, DWORD size);
// An icon or cursor image (RT_ICON / RT_CURSOR data). A shared icon is the
// module's (DestroyIcon leaves it); otherwise the caller destroys it.
HICON IconFromImage(const BYTE* data, DWORD size, bool cursor, bool shared);
// The id of the image in a group (RT_GROUP_ICON / RT_GROUP_CURSOR) that
// fits `wantedSize` best; 0 when the group is damaged or empty.
WORD BestImageInGroup(const BYTE* data, DWORD size, bool cursor, int wantedSize);
// An icon (or cursor): one of the system's shapes (NULL instance, integer
// name) or a module's resource by group name.
HICON LoadIconResource(HINSTANCE instance, LPCSTR name, bool cursor);

// The entries of an accelerator table resource.
bool AcceleratorsFromTable(const BYTE* data, DWORD size, std::vector<ACCEL>& entries);

} // namespace platform::user
