// The angle constants of the whole program, in one place. The double
// factors are the ones the projection has always used; the long double ones
// serve the extended-precision geometry of drawing points.
#pragma once

#include <numbers>

namespace kavex {

// Double precision.
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2;
inline constexpr double kThreeHalfPi = std::numbers::pi * 3 / 2;
// Degrees to radians, the factor the whole program uses (pi / 180).
inline constexpr double kDegToRad = 0.017453292519943295;
// Radians to degrees (180 / pi).
inline constexpr double kRadToDeg = 57.29577951308232;

// Extended precision.
inline constexpr long double kPiL = 3.141592653589793238462643383279502884L;
inline constexpr long double kHalfPiL = kPiL / 2;
inline constexpr long double kThreeHalfPiL = kPiL * 3 / 2;
inline constexpr long double kTwoPiL = kPiL * 2;
inline constexpr long double kDegToRadL = kPiL / 180;
inline constexpr long double kRadToDegL = 180 / kPiL;

}  // namespace kavex
