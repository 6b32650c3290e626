#pragma once

#include <cmath>

// Window geometry is stored in twips; the screen has 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;

inline int twips_to_px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
inline int px_to_twips(int px) {
    return px * kTwipsPerPixel;
}
