// Antialiased drawing into a coverage mask: lines of any width with round
// ends, and paths filled by the non-zero rule. What the pictures exported
// as PNG are drawn with; one ink colour over one background.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/vec.h"
#include "ui/canvas.h"

namespace kavex {

class CoverageMask {
 public:
  // A mask of width x height pixels, nothing covered. Pixel (x, y) is the
  // square from (x, y) to (x + 1, y + 1).
  CoverageMask(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // A line from a to b, `width` pixels wide, with round ends: each pixel
  // covered by the part of it the band across the line overlaps.
  void Line(Vec2 a, Vec2 b, double width);

  // The polygons filled by the non-zero rule, sampled on 16 lines per row
  // and exactly along each.
  void Fill(const std::vector<std::vector<Vec2>>& contours);

  // How much of the pixel is covered, 0 .. 1.
  double At(int x, int y) const;

  // The pixels as R, G, B bytes, rows top to bottom: `ink` over
  // `background` by the coverage.
  std::vector<std::uint8_t> RgbBytes(Rgb background, Rgb ink) const;
  // The same in grey, one byte a pixel.
  std::vector<std::uint8_t> GreyBytes(std::uint8_t background, std::uint8_t ink) const;

 private:
  void Cover(int x, int y, double coverage);

  int width_;
  int height_;
  std::vector<std::uint8_t> mask_;  // coverage in 1/255
};

}  // namespace kavex
