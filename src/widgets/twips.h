#pragma once

// The windows are designed in twips; the screen shows 15 twips to a pixel.

#include <QWidget>
#include <cmath>

namespace cadenzor {

inline constexpr int kScreenTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kScreenTwipsPerPixel));
}

inline int PixelsToTwips(int pixels) { return pixels * kScreenTwipsPerPixel; }

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// For labels, which are as wide as their caption needs.
inline void PlaceTwipsSized(QWidget* widget, int left, int top) {
    widget->adjustSize();
    widget->move(TwipsToPixels(left), TwipsToPixels(top));
}

}  // namespace cadenzor
