// A small 5 x 7 pixel font for the software raster: digits, capital
// letters (small letters are drawn as capitals), blank and the signs that
// numbers and labels use. Any other character is drawn as a hollow box.
#pragma once

#include <cstdint>

namespace kavex {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Seven rows, top first; bit 4 of a row is its leftmost pixel.
struct Glyph {
  std::uint8_t rows[kGlyphHeight];
};

const Glyph& GlyphFor(char32_t c);

}  // namespace kavex
