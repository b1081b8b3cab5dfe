/*
 * Converts colours between RGB and the integer hue, luminance and saturation scale, and holds the
 * basic palette. Both directions calculate in fractions from 0 to 1 and round when they store a
 * result, so a trip there and back can shift a channel slightly. FromHls brings numbers outside
 * the scale into range before it uses them.
 */
#include "CColorSpace.h"

#include <algorithm>
#include <cmath>

namespace platform::comdlg {

namespace {

constexpr int GREY_HUE = 160;

// Reads one channel off a curve round the hue circle: it climbs from low to high in the first
// sixth, stays high until one half, falls to low by two thirds and stays there. Only one turn is
// added or taken off, so hue must lie within -1 to 2.
double HueToChannel(double low, double high, double hue)
{
    if (hue < 0)
        hue += 1;
    if (hue > 1)
        hue -= 1;
    if (hue < 1.0 / 6)
        return low + (high - low) * 6 * hue;
    if (hue < 0.5)
        return high;
    if (hue < 2.0 / 3)
        return low + (high - low) * (2.0 / 3 - hue) * 6;
    return low;
}

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

// Rows from light to dark; columns round the hues, then the greys.
const COLORREF BASIC[BASIC_COLUMNS * BASIC_ROWS] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255),
};

} // namespace

CHls ToHls(COLORREF colour)
{
    const double red = GetRValue(colour) / 255.0;
    const double green = GetGValue(colour) / 255.0;
    const double blue = GetBValue(colour) / 255.0;
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    const double luminance = (high + low) / 2;
    CHls hls;
    hls.m_nLuminance = Round(luminance * HLS_MAX);
    // Leaving here keeps the zero spread out of the divisions below; saturation stays at its
    // default of 0.
    if (high == low) {
        hls.m_nHue = GREY_HUE;
        return hls;
    }
    const double spread = high - low;
    const double saturation = luminance <= 0.5 ? spread / (high + low) : spread / (2 - high - low);
    double hue = 0;
    if (red == high)
        hue = (green - blue) / spread;
    else if (green == high)
        hue = 2 + (blue - red) / spread;
    else
        hue = 4 + (red - green) / spread;
    hue *= HUE_STEPS / 6.0;
    // Hues between magenta and red come out negative: RGB(128, 0, 128) gives -1, scaled to -40,
    // which becomes 200.
    if (hue < 0)
        hue += HUE_STEPS;
    // Rounding can reach 240, which is hue 0 again: RGB(255, 0, 1) gives 239.84, rounds to 240 and
    // is stored as 0.
    hls.m_nHue = Round(hue) % HUE_STEPS;
    hls.m_nSaturation = Round(saturation * HLS_MAX);
    return hls;
}

COLORREF FromHls(const CHls& hls)
{
    const double luminance = std::clamp(hls.m_nLuminance, 0, HLS_MAX) / static_cast<double>(HLS_MAX);
    const double saturation = std::clamp(hls.m_nSaturation, 0, HLS_MAX) / static_cast<double>(HLS_MAX);
    if (saturation == 0) {
        const int grey = Round(luminance * 255);
        return RGB(grey, grey, grey);
    }
    // The remainder of a negative number is negative in C++, hence the second step: -40 becomes
    // 200.
    const double hue = (((hls.m_nHue % HUE_STEPS) + HUE_STEPS) % HUE_STEPS) / static_cast<double>(HUE_STEPS);
    const double high = luminance <= 0.5 ? luminance * (1 + saturation) : luminance + saturation - luminance * saturation;
    const double low = 2 * luminance - high;
    // Red, green and blue read the same curve a third of a turn apart.
    return RGB(Round(HueToChannel(low, high, hue + 1.0 / 3) * 255), Round(HueToChannel(low, high, hue) * 255),
               Round(HueToChannel(low, high, hue - 1.0 / 3) * 255));
}

COLORREF BasicColour(int index)
{
    return BASIC[std::clamp(index, 0, BASIC_COLUMNS * BASIC_ROWS - 1)];
}

} // namespace platform::comdlg
