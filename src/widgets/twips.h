#pragma once

// The window is designed in twips; the screen shows 15 twips to a pixel.

#include <cmath>

namespace cadenzor {

inline constexpr int kScreenTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kScreenTwipsPerPixel));
}

inline int PixelsToTwips(int pixels) { return pixels * kScreenTwipsPerPixel; }

}  // namespace cadenzor
