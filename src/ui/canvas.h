// The drawing surface of an image of the main window, with the semantics of
// a Windows device context: a current pen position and colour, a brush, a
// font colour and size. What the window logic draws goes through here, so
// that the same drawing can land on a GDI bitmap, a software raster or a
// recording for tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavex {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colours the program draws with, under their usual names.
namespace colors {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Gray{128, 128, 128};
inline constexpr Rgb Aqua{0, 255, 255};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb White{255, 255, 255};
}  // namespace colors

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Size of the bitmap in pixels. Pixel (0, 0) is the top-left corner.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Solid pen, one pixel wide unless SetPenWidth says otherwise. LineTo draws from the current position to (x, y)
  // without setting the pixel (x, y) itself, and makes (x, y) the current
  // position, so that joined lines do not set their joints twice.
  virtual void SetPenColor(Rgb color) = 0;
  // The pen's width in the picture's pixels (designed at 96 DPI), 1 at the
  // start: a wider pen draws a band of about that width centred on the
  // line, at least one pixel of the surface wide.
  virtual void SetPenWidth(double pixels) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;

  // Solid brush. FillRect fills columns left .. right - 1 and rows
  // top .. bottom - 1. Ellipse draws the ellipse inscribed in the same
  // rectangle, outlined with the pen and filled with the brush.
  virtual void SetBrushColor(Rgb color) = 0;
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;

  // Text in the font colour and size (points) with its top-left corner at
  // (x, y), on an opaque cell painted in the brush colour. UTF-8.
  virtual void SetFont(Rgb color, int points) = 0;
  virtual void TextOut(int x, int y, std::string_view text) = 0;
};

}  // namespace kavex
