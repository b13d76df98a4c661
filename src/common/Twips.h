#pragma once

#include <cmath>

namespace norvane {

// Lengths of the original forms are in twips; on screen 15 twips make one
// pixel.
inline constexpr int kTwipsPorPixel = 15;

// Nearest integer, halves to the even one (the rounding of the original's
// arithmetic).
inline double RedondeoBancario(double v)
{
    return std::nearbyint(v);
}

inline int Pixeles(double twips)
{
    return static_cast<int>(RedondeoBancario(twips / kTwipsPorPixel));
}

inline int Twips(int pixeles)
{
    return pixeles * kTwipsPorPixel;
}

} // namespace norvane
