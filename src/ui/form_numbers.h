// Numbers of the main window: integer text, the fixed and shortest decimal
// texts, and the safe truncation of reals to pixels and integer fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavex {

// A decimal integer with blanks (bytes up to U+0020) allowed around it and
// an optional sign; nothing for any other text or a number outside the
// 32-bit range.
std::optional<std::int32_t> TextToInt(std::string_view text);

// The real as a whole number ("%.0f"), halves rounded away from zero:
// 150.6 gives "151", 18.43 gives "18". A non-finite real gives "0".
std::string FormatWhole(double v);

// The shortest text that reads back as the same double, with the given
// decimal separator: 200 gives "200", 150.6 gives "150.6" (or "150,6").
std::string FormatShortest(double v, char decimalSeparator);

// Reals to integers by truncation toward zero. NaN gives 0; values beyond
// the range are clamped to it. TruncPixel keeps to +-2^30 so that sums of
// a few pixel values stay inside int.
inline constexpr int kPixelLimit = 1 << 30;
std::int32_t TruncInt32(double v);

inline int TruncPixel(double v) {
  if (!(v > -kPixelLimit)) return v < 0 ? -kPixelLimit : 0;  // NaN gives 0
  if (v >= kPixelLimit) return kPixelLimit;
  return static_cast<int>(v);
}

}  // namespace kavex
