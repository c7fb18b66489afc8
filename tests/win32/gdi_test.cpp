// The GDI owners give back each handle once, and after what they selected
// is out of the device context; the canvas of the main window's images
// draws with the pen, brush and font it was last given.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ui/dpi_scale.h"
#include "win32/gdi_canvas.h"
#include "win32/scoped_gdi.h"

namespace kavex {
namespace {

bool Exists(HGDIOBJ object) { return GetObjectType(object) != 0; }

HPEN NewPen() { return CreatePen(PS_SOLID, 1, RGB(10, 20, 30)); }

TEST(ScopedGdi, AnObjectIsDeletedByItsLastOwnerOnly) {
  const HPEN first = NewPen();
  const HPEN second = NewPen();
  {
    ScopedPen a(first);
    ScopedPen b(std::move(a));
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_TRUE(Exists(first));
    ScopedPen c(second);
    c = std::move(b);  // gives `second` up
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(Exists(first));
    EXPECT_EQ(c.Get(), first);
  }
  EXPECT_FALSE(Exists(first));
}

TEST(ScopedGdi, AMemoryDcIsDeletedByItsLastOwnerOnly) {
  HDC handle = nullptr;
  {
    MemoryDc dc(nullptr);
    handle = dc.Get();
    MemoryDc moved(std::move(dc));
    EXPECT_EQ(dc.Get(), nullptr);
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_MEMDC));
  }
  EXPECT_FALSE(Exists(handle));
}

// The pens are deleted while the device context lives on: a pen still
// selected there would not go.
TEST(ScopedGdi, TheObjectASelectionReplacedComesBack) {
  const MemoryDc dc(nullptr);
  const HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_PEN);
  const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  {
    const ScopedPen redOwner(red);
    const ScopedPen greenOwner(green);
    SelectedObject selection(dc.Get(), red);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), red);
    selection.Select(dc.Get(), green);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), green);
  }
  EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), original);
  EXPECT_FALSE(Exists(red));
  EXPECT_FALSE(Exists(green));
}

// The canvas's pixels, as PaintTo copies them onto a 32-bit bitmap, at the
// canvas's size or stretched to width x height.
class Pixels {
 public:
  explicit Pixels(const GdiCanvas& canvas)
      : Pixels(canvas, canvas.PixelWidth(), canvas.PixelHeight()) {}
  Pixels(const GdiCanvas& canvas, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const MemoryDc dc(nullptr);
    void* bits = nullptr;
    const ScopedBitmap target(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const SelectedObject selected(dc.Get(), target.Get());
    if (width == canvas.PixelWidth() && height == canvas.PixelHeight()) {
      canvas.PaintTo(dc.Get(), 0, 0);
    } else {
      canvas.PaintTo(dc.Get(), 0, 0, width, height);
    }
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(first, first + static_cast<std::size_t>(width_) * height_);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool operator==(const Pixels& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }

  Rgb At(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
  }
  // Whether a pixel of columns left .. right - 1 has this colour.
  bool Has(int left, int right, Rgb color) const {
    for (int y = 0; y < height_; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) == color) return true;
    return false;
  }
  // How many rows of columns left .. right - 1 hold a pixel that is not
  // white.
  int InkRows(int left, int right) const {
    int rows = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = left; x < right; ++x) {
        if (!(At(x, y) == colors::White)) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

constexpr Rgb kRed{255, 0, 0};

struct Dot {
  int x, y;
  Rgb color;
};

// On a scaled screen a picture is stretched: each of its pixels is repeated
// whole, so a one-pixel line stays one solid colour, one or two screen
// pixels wide, with no blended colour beside it.
TEST(GdiCanvas, AStretchedPictureRepeatsWholePixels) {
  GdiCanvas canvas(4, 4);
  canvas.SetBrushColor(colors::White);
  canvas.FillRect(0, 0, 4, 4);
  canvas.SetPenColor(kRed);
  canvas.MoveTo(1, 0);
  canvas.LineTo(1, 4);
  // 125, 150 and 200 %: the line is 1 or 2, 1 or 2, and 2 pixels wide.
  const struct {
    int size;  // of the stretched picture
    int minWidth, maxWidth;
  } cases[] = {{5, 1, 2}, {6, 1, 2}, {8, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const Pixels shown(canvas, c.size, c.size);
    int first = -1;
    int width = 0;
    for (int x = 0; x < c.size; ++x) {
      if (!(shown.At(x, 0) == kRed)) continue;
      if (first < 0) first = x;
      EXPECT_EQ(x, first + width) << "the line is not one run of columns";
      ++width;
    }
    EXPECT_GE(width, c.minWidth);
    EXPECT_LE(width, c.maxWidth);
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const bool red = x >= first && x < first + width;
        EXPECT_EQ(shown.At(x, y), red ? kRed : colors::White) << x << "," << y;
      }
    }
  }
}

// What the logic draws in designed pixels lands at the screen's scale: a
// line of the picture is one sharp screen pixel wide (two at 200 %) where
// the designed pixel lands, not a stretched designed pixel.
TEST(GdiCanvas, DrawsAtTheScreensScale) {
  const struct {
    int dpi;
    int size;       // of the bitmap for 4 x 4 designed pixels
    int column;     // of the line at designed x = 1
    int lineWidth;  // in screen pixels
  } cases[] = {{96, 4, 1, 1}, {120, 5, 1, 1}, {144, 6, 2, 1}, {192, 8, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    GdiCanvas canvas(4, 4, c.dpi);
    EXPECT_EQ(canvas.Width(), 4);
    EXPECT_EQ(canvas.PixelWidth(), c.size);
    EXPECT_EQ(canvas.PixelHeight(), c.size);
    canvas.SetPenColor(kRed);
    canvas.MoveTo(1, 0);
    canvas.LineTo(1, 4);
    const Pixels shown(canvas);
    for (int x = 0; x < c.size; ++x) {
      const bool red = x >= c.column && x < c.column + c.lineWidth;
      EXPECT_EQ(shown.At(x, 1), red ? kRed : colors::White) << x;
    }
  }
}

// Taken to another monitor, a canvas draws its picture again at the new
// scale: the same pixels as the same calls made there from the start,
// whatever was drawn and then covered by a fill of the whole picture; the
// pen, brush and font carry on as they were.
TEST(GdiCanvas, ANewScaleDrawsThePictureAgain) {
  auto draw = [](Canvas& c) {
    c.SetPenColor(kRed);
    c.MoveTo(0, 0);
    c.LineTo(60, 40);  // covered below
    c.SetBrushColor(colors::Black);
    c.FillRect(0, 0, 64, 48);
    c.SetPenColor(colors::Aqua);
    c.MoveTo(3, 5);
    c.LineTo(50, 30);
    c.LineTo(10, 40);
    c.SetBrushColor(colors::Gray);
    c.Ellipse(20, 4, 30, 14);
    c.FillRect(40, 2, 44, 6);
    c.SetBrushColor(colors::Black);
    c.SetFont(colors::Yellow, 8);
    c.TextOut(2, 30, "X = 1");
  };
  auto more = [](Canvas& c) {
    c.LineTo(60, 46);  // from where the pen was left
    c.TextOut(30, 20, "Y");
  };
  for (const int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    GdiCanvas moved(64, 48);
    draw(moved);
    const unsigned long long draws = moved.DrawCount();
    moved.SetDpi(dpi);
    EXPECT_GT(moved.DrawCount(), draws) << "a picture drawn again must be shown again";
    more(moved);
    GdiCanvas there(64, 48, dpi);
    draw(there);
    more(there);
    const Pixels a(moved), b(there);
    EXPECT_EQ(a.Width(), ScaleToDpi(64, dpi));
    EXPECT_TRUE(a == b);
    // And back at 100 %: as a canvas that never left.
    moved.SetDpi(96);
    GdiCanvas stayed(64, 48);
    draw(stayed);
    more(stayed);
    EXPECT_TRUE(Pixels(moved) == Pixels(stayed));
  }
}

// A picture of more calls than a canvas keeps cannot be drawn again at a
// new scale: the canvas says so and is white at the new size, for the
// window logic to draw; once cleared, it keeps calls again.
TEST(GdiCanvas, APictureOfTooManyLinesIsLeftToItsOwner) {
  GdiCanvas canvas(64, 48);
  canvas.SetBrushColor(colors::Black);
  canvas.FillRect(0, 0, 64, 48);
  canvas.SetPenColor(kRed);
  for (std::size_t i = 0; i <= GdiCanvas::kMaxKeptCalls / 2; ++i) {
    canvas.MoveTo(1, 1);
    canvas.LineTo(2, 1);
  }
  const unsigned long long draws = canvas.DrawCount();
  EXPECT_FALSE(canvas.SetDpi(144));
  EXPECT_GT(canvas.DrawCount(), draws);
  EXPECT_EQ(canvas.PixelWidth(), 96);
  const Pixels white(canvas);
  EXPECT_FALSE(white.Has(0, 96, colors::Black));
  // The pen is still red.
  canvas.FillRect(0, 0, 64, 48);
  canvas.MoveTo(1, 1);
  canvas.LineTo(2, 1);
  EXPECT_TRUE(Pixels(canvas).Has(0, 96, kRed));
  EXPECT_TRUE(canvas.SetDpi(96));
  EXPECT_TRUE(Pixels(canvas).Has(0, 64, kRed));
}

TEST(GdiCanvas, DrawsWithThePenAndBrushItWasLastGiven) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<Dot> dots;
    unsigned long long draws;
  } cases[] = {
      {"a new canvas is white", [](Canvas&) {},
       {{0, 0, colors::White}, {63, 47, colors::White}}, 0},
      {"the pen starts black",
       [](Canvas& c) {
         c.MoveTo(2, 5);
         c.LineTo(12, 5);
       },
       {{2, 5, colors::Black}, {11, 5, colors::Black}}, 1},
      {"a line leaves out its last pixel",
       [](Canvas& c) {
         c.SetPenColor(kRed);
         c.MoveTo(2, 5);
         c.LineTo(12, 5);
       },
       {{2, 5, kRed}, {11, 5, kRed}, {12, 5, colors::White}}, 1},
      {"each new pen replaces the one before",
       [](Canvas& c) {
         c.SetPenColor(kRed);
         c.SetPenColor(colors::Green);
         c.MoveTo(0, 10);
         c.LineTo(10, 10);
         c.SetPenColor(kRed);
         c.MoveTo(0, 20);
         c.LineTo(10, 20);
       },
       {{5, 10, colors::Green}, {5, 20, kRed}}, 2},
      {"a fill leaves out the right and bottom edges",
       [](Canvas& c) {
         c.SetBrushColor(colors::Yellow);
         c.FillRect(10, 10, 20, 20);
       },
       {{10, 10, colors::Yellow}, {19, 19, colors::Yellow}, {20, 19, colors::White},
        {19, 20, colors::White}},
       1},
      {"each new brush replaces the one before",
       [](Canvas& c) {
         c.SetBrushColor(colors::Yellow);
         c.SetBrushColor(colors::Gray);
         c.FillRect(0, 0, 10, 10);
         c.SetBrushColor(colors::Yellow);
         c.FillRect(20, 0, 30, 10);
       },
       {{5, 5, colors::Gray}, {25, 5, colors::Yellow}}, 2},
      {"an ellipse is outlined with the pen and filled with the brush",
       [](Canvas& c) {
         c.SetPenColor(colors::Blue);
         c.SetBrushColor(colors::Aqua);
         c.Ellipse(10, 10, 31, 31);
       },
       {{20, 20, colors::Aqua}, {10, 20, colors::Blue}, {10, 10, colors::White}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GdiCanvas canvas(64, 48);
    c.draw(canvas);
    const Pixels pixels(canvas);
    for (const Dot& d : c.dots) {
      const Rgb got = pixels.At(d.x, d.y);
      EXPECT_TRUE(got == d.color) << "at " << d.x << "," << d.y << ": " << int{got.r} << " "
                                  << int{got.g} << " " << int{got.b};
    }
    EXPECT_EQ(canvas.DrawCount(), c.draws);
  }
}

// "H" at 8 points, at 16 points and at 8 points again, side by side.
TEST(GdiCanvas, TextTakesTheLastFontOnACellOfTheBrushColour) {
  GdiCanvas canvas(200, 60);
  canvas.SetBrushColor(colors::Yellow);
  canvas.SetFont(colors::Blue, 8);
  canvas.TextOut(2, 2, "H");
  canvas.SetFont(colors::Blue, 16);
  canvas.TextOut(60, 2, "H");
  canvas.SetFont(kRed, 8);
  canvas.TextOut(140, 2, "H");
  EXPECT_EQ(canvas.DrawCount(), 3u);

  const Pixels pixels(canvas);
  EXPECT_TRUE(pixels.At(2, 2) == colors::Yellow);
  EXPECT_TRUE(pixels.Has(0, 50, colors::Blue));
  EXPECT_TRUE(pixels.Has(140, 200, kRed));
  EXPECT_FALSE(pixels.Has(140, 200, colors::Blue));
  const int small = pixels.InkRows(0, 50);
  EXPECT_GT(small, 0);
  EXPECT_GT(pixels.InkRows(60, 130), small);
  EXPECT_EQ(pixels.InkRows(140, 200), small);
}

}  // namespace
}  // namespace kavex
