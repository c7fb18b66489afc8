// The software raster keeps a device context's rules: the last pixel of a
// line is not set, rectangles exclude their right and bottom edges, the
// ellipse is outlined with the pen and filled with the brush, text cells
// are opaque.
#include "ui/raster_canvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <utility>

#include "form_fixture.h"

namespace kavex::test {
namespace {

constexpr Rgb kRed{255, 0, 0};

std::set<std::pair<int, int>> Lit(const RasterCanvas& c, Rgb color) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y) == color) out.insert({x, y});
  return out;
}

// The pixels of a line straight from its definition: step i of n along the
// major axis has the minor offset floor((2 i m + n) / (2 n)); the end pixel
// (step n) is left out; only steps on the bitmap are looked at.
std::set<std::pair<int, int>> Reference(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                        std::int64_t y1, int w, int h) {
  std::set<std::pair<int, int>> out;
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t m = xMajor ? std::abs(dy) : std::abs(dx);
  const int sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
  const int aSize = xMajor ? w : h;
  for (std::int64_t a = 0; a < aSize; ++a) {
    const std::int64_t i = (a - a0) * sa;
    if (i < 0 || i >= n) continue;
    const std::int64_t b = b0 + sb * ((2 * i * m + n) / (2 * n));
    const std::int64_t x = xMajor ? a : b, y = xMajor ? b : a;
    if (x >= 0 && x < w && y >= 0 && y < h) out.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return out;
}

TEST(RasterCanvas, ALineLeavesItsEndPixelAndContinuesFromIt) {
  RasterCanvas c(10, 10);
  c.SetPenColor(kRed);
  c.MoveTo(2, 2);
  c.LineTo(7, 2);
  c.LineTo(7, 5);
  c.LineTo(7, 5);  // zero length: nothing
  EXPECT_EQ(Lit(c, kRed), (std::set<std::pair<int, int>>{
                              {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {7, 3}, {7, 4}}));
}

TEST(RasterCanvas, LinesMatchTheirDefinitionAlsoFarOutside) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> near(-60, 160), far(-(1 << 27), 1 << 27);
  for (int k = 0; k < 3000; ++k) {
    const bool huge = k % 3 == 0;
    auto pick = [&] { return huge ? far(rng) : near(rng); };
    const int x0 = pick(), y0 = pick(), x1 = near(rng), y1 = pick();
    RasterCanvas c(100, 80);
    c.SetPenColor(kRed);
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
    ASSERT_EQ(Lit(c, kRed), Reference(x0, y0, x1, y1, 100, 80))
        << x0 << "," << y0 << " -> " << x1 << "," << y1;
  }
}

TEST(RasterCanvas, CoordinatesBeyondTheDeviceRangeAreHeldAtIt) {
  RasterCanvas c(50, 50);
  c.SetPenColor(kRed);
  c.MoveTo(INT32_MIN, 10);
  c.LineTo(INT32_MAX, 10);
  EXPECT_EQ(Lit(c, kRed).size(), 50u);
  EXPECT_EQ(Lit(c, kRed), Reference(-(1 << 27), 10, 1 << 27, 10, 50, 50));
}

TEST(RasterCanvas, FillRectLeavesOutItsRightAndBottomEdges) {
  RasterCanvas c(6, 6);
  c.SetBrushColor(kRed);
  c.FillRect(1, 1, 4, 3);
  c.FillRect(5, 5, 2, 2);  // reversed: nothing
  c.FillRect(-100, 5, 1, 1000);
  EXPECT_EQ(Lit(c, kRed), (std::set<std::pair<int, int>>{
                              {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {0, 5}}));
}

TEST(RasterCanvas, EllipseOutlinedWithThePenFilledWithTheBrush) {
  RasterCanvas c(20, 20);
  c.SetPenColor(kRed);
  c.SetBrushColor(colors::White);
  c.Ellipse(5, 5, 15, 15);
  EXPECT_EQ(c.Pixel(10, 10), colors::White);
  EXPECT_EQ(c.Pixel(5, 10), kRed);   // leftmost column
  EXPECT_EQ(c.Pixel(14, 9), kRed);   // rightmost column, inside the box
  EXPECT_EQ(c.Pixel(15, 10), colors::Black);
  EXPECT_EQ(c.Pixel(9, 14), kRed);
  EXPECT_EQ(c.Pixel(9, 15), colors::Black);
  EXPECT_EQ(c.Pixel(5, 5), colors::Black);  // corners of the box stay out
  EXPECT_EQ(Lit(c, kRed).size() + Lit(c, colors::White).size(), 80u);  // symmetric, ~pi*25
  RasterCanvas big(20, 20);
  big.Ellipse(-(1 << 30), -(1 << 30), 1 << 30, 1 << 30);  // covers the bitmap: all inside
  EXPECT_EQ(Lit(big, colors::White).size(), 400u);
}

TEST(RasterCanvas, TextCellsAreOpaqueInTheBrushColour) {
  RasterCanvas c(60, 20);
  c.SetPenColor(colors::Yellow);
  c.MoveTo(0, 2);
  c.LineTo(60, 2);
  c.SetBrushColor(colors::Black);
  c.SetFont(colors::White, 10);
  c.TextOut(3, 0, "-1");
  // Cells of 7 x 13 pixels; the glyph's top-left pixel at (+1, +3).
  EXPECT_EQ(c.Pixel(3, 2), colors::Black);         // the line is covered ...
  EXPECT_EQ(c.Pixel(17, 2), colors::Yellow);       // ... up to the second cell's end
  EXPECT_EQ(c.Pixel(2, 2), colors::Yellow);
  for (int x = 4; x <= 8; ++x) EXPECT_EQ(c.Pixel(x, 6), colors::White);  // "-"
  EXPECT_EQ(c.Pixel(4, 5), colors::Black);
  EXPECT_EQ(c.Pixel(13, 3), colors::White);  // top of "1"
  EXPECT_EQ(c.Pixel(13, 9), colors::White);
  EXPECT_EQ(c.Pixel(13, 13), colors::Black);
  EXPECT_EQ(Lit(c, colors::White).size(), 5u + 10u);

  c.TextOut(-100, -100, "X = -25000");  // off the bitmap: nothing, no fault
  c.TextOut(40, 5, "\xE5\x80\xA4?");   // two unknown characters: boxes
  EXPECT_EQ(c.Pixel(41, 8), colors::White);
  EXPECT_EQ(c.Pixel(48, 8), colors::White);
  EXPECT_EQ(c.Pixel(55, 8), colors::Black);
}

TEST(RasterCanvas, WritesAPng) {
  RasterCanvas c(3, 2);
  c.SetBrushColor(kRed);
  c.FillRect(0, 0, 1, 1);
  EXPECT_EQ(c.RgbBytes(), (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const TempDir temp("kavex-ui-file ");
  const auto path = temp.File("画像.png");
  ASSERT_TRUE(c.WritePng(path));
  std::ifstream in(path, std::ios::binary);
  char head[8] = {};
  in.read(head, 8);
  EXPECT_EQ(std::string(head, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_FALSE(c.WritePng(path / "x.png"));
  EXPECT_FALSE(RasterCanvas(0, 5).WritePng(path));
}

}  // namespace
}  // namespace kavex::test
