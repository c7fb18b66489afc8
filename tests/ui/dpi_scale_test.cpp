// Layout lengths at the usual screen scales: 100, 125, 150 and 200 %.
#include "ui/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

using kavex::ScaleToDpi;
using kavex::UnscaleFromDpi;

TEST(DpiScale, LengthsAtTheUsualScales) {
  const struct {
    int length, dpi, pixels;
  } cases[] = {
      {540, 96, 540},  {540, 120, 675}, {540, 144, 810}, {540, 192, 1080},
      {25, 120, 31},   // 31.25
      {21, 144, 32},   // 31.5: halves round up
      {-11, 96, -11},  {-11, 120, -14}, // -13.75
      {-11, 144, -17}, // -16.5: a negative font height rounds like its twin
      {-11, 192, -22}, {0, 144, 0},     {1, 120, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleToDpi(c.length, c.dpi), c.pixels) << c.length << " at " << c.dpi;
    EXPECT_EQ(ScaleToDpi(-c.length, c.dpi), -c.pixels) << -c.length << " at " << c.dpi;
  }
}

// A mouse position on a stretched picture names the picture's own pixel:
// every screen pixel maps into 0 .. size-1, and the picture's last pixel is
// reached.
TEST(DpiScale, ScreenPixelsOfAStretchedPictureMapBackIntoIt) {
  for (int dpi : {96, 120, 144, 192}) {
    const int size = 200;
    const int shown = ScaleToDpi(size, dpi);
    EXPECT_EQ(UnscaleFromDpi(0, dpi), 0) << dpi;
    EXPECT_EQ(UnscaleFromDpi(shown - 1, dpi), size - 1) << dpi;
    EXPECT_EQ(UnscaleFromDpi(shown, dpi), size) << dpi;  // just past the border
    // Left of and above the picture (a drag out of it) stays outside.
    EXPECT_LT(UnscaleFromDpi(-1, dpi), 0) << dpi;
  }
  EXPECT_EQ(UnscaleFromDpi(3, 144), 2);
  EXPECT_EQ(UnscaleFromDpi(-3, 144), -2);
}

}  // namespace
