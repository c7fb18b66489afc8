// A canvas on a software raster in memory: the drawing of the window logic
// without a window, for the command-line tool, tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ui/canvas.h"

namespace kavex {

class RasterCanvas : public Canvas {
 public:
  // A black bitmap; each side is limited to 0 .. kMaxSide pixels. The pen
  // starts black at (0, 0), the brush white, the font black at 10 points,
  // as on a fresh device context.
  RasterCanvas(int width, int height);

  static constexpr int kMaxSide = 16384;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetPenColor(Rgb color) override { pen_ = Pack(color); }
  void SetPenWidth(double pixels) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetBrushColor(Rgb color) override { brush_ = Pack(color); }
  void FillRect(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void SetFont(Rgb color, int points) override;
  void TextOut(int x, int y, std::string_view text) override;

  // The pixel at (x, y); black outside the bitmap.
  Rgb Pixel(int x, int y) const;
  // All pixels as R, G, B bytes, rows top to bottom.
  std::vector<std::uint8_t> RgbBytes() const;
  bool WritePng(const std::filesystem::path& path) const;

 private:
  using Packed = std::uint32_t;
  static Packed Pack(Rgb c) { return Packed{c.r} | Packed{c.g} << 8 | Packed{c.b} << 16; }
  void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Packed color);
  void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
            Packed color);

  int width_;
  int height_;
  std::vector<Packed> pixels_;
  Packed pen_ = Pack(colors::Black);
  Packed brush_ = Pack(colors::White);
  Packed font_ = Pack(colors::Black);
  int points_ = 10;
  int penWidth_ = 1;  // whole pixels
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace kavex
