#pragma once

namespace platform::detail {

// Unicode of bytes 0x80..0xFF; bytes below 0x80 are ASCII in both.
extern const char16_t kCodePage1252[128];
extern const char16_t kCodePage1250[128];

} // namespace platform::detail
