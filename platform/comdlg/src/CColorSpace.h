// Hue, luminance and saturation as the colour chooser shows them: hue
// 0..239 round the circle (0 red, 80 green, 160 blue), luminance and
// saturation 0..240.
#pragma once

#include <windows.h>

namespace platform::comdlg {

constexpr int HLS_MAX = 240;
constexpr int HUE_STEPS = 240;   // hues 0 .. HUE_STEPS - 1

struct CHls {
    int m_nHue = 0;
    int m_nLuminance = 0;
    int m_nSaturation = 0;
    bool operator==(const CHls&) const = default;
};

// Greys have no hue; they report the hue of blue (160), as the platform does.
CHls ToHls(COLORREF colour);
COLORREF FromHls(const CHls& hls);

// The chooser's 48 basic colours, 8 to a row.
constexpr int BASIC_COLUMNS = 8;
constexpr int BASIC_ROWS = 6;
COLORREF BasicColour(int index);

} // namespace platform::comdlg
