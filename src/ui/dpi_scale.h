// Lengths of the window layout at the screen's dots per inch. The layout is
// designed at 96 DPI (100 %); at 144 DPI (150 %) every length is half as
// long again.
#pragma once

namespace kavex {

inline constexpr int kDesignDpi = 96;

// `length` designed at 96 DPI, in pixels at `dpi`, rounded to the nearest
// pixel (halves away from zero, as MulDiv rounds), so that a negative font
// height scales like its positive twin.
constexpr int ScaleToDpi(int length, int dpi) {
  const long long product = static_cast<long long>(length) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                       : -((-product + half) / kDesignDpi));
}

// A pixel position at `dpi` back in the designed 96 DPI units, rounded
// down: the pixel of a picture drawn at its designed size that a screen
// pixel of the stretched picture shows.
constexpr int UnscaleFromDpi(int pixels, int dpi) {
  if (dpi <= 0) return pixels;
  const long long product = static_cast<long long>(pixels) * kDesignDpi;
  return static_cast<int>(product >= 0 ? product / dpi : -((-product + dpi - 1) / dpi));
}

}  // namespace kavex
