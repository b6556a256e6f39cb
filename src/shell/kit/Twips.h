#pragma once

#include <cmath>

// Positions and sizes are designed in twips: 15 twips are one pixel at the
// standard screen resolution.
namespace Twips {
constexpr int PerPixel = 15;

inline int ToPixels(double twips) { return static_cast<int>(std::lround(twips / PerPixel)); }
inline double FromPixels(int pixels) { return static_cast<double>(pixels) * PerPixel; }
}
