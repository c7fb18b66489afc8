#include "ui/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ui/bitmap_font.h"
#include "ui/png_file.h"

namespace kavex {
namespace {

using i64 = std::int64_t;

// Coordinates beyond this are taken as lying on it, as a device context
// works with 28-bit coordinates; it keeps the line arithmetic in 64 bits.
constexpr int kCoordLimit = 1 << 27;

int ClampCoord(int v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// Division rounding up, for a positive divisor.
i64 CeilDiv(i64 a, i64 b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

RasterCanvas::RasterCanvas(int width, int height)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              Pack(colors::Black)) {}

void RasterCanvas::MoveTo(int x, int y) {
  penX_ = ClampCoord(x);
  penY_ = ClampCoord(y);
}

void RasterCanvas::SetPenWidth(double pixels) {
  penWidth_ = std::isfinite(pixels) ? static_cast<int>(std::clamp(std::lround(pixels), 1L, 64L)) : 1;
}

// A wide pen: the line drawn again beside itself across its major axis,
// as many pixels as the pen is wide, centred on it.
void RasterCanvas::LineTo(int x, int y) {
  x = ClampCoord(x);
  y = ClampCoord(y);
  const bool xMajor = std::abs(i64{x} - penX_) >= std::abs(i64{y} - penY_);
  for (int k = -(penWidth_ - 1) / 2; k <= penWidth_ / 2; ++k) {
    const int dx = xMajor ? 0 : k;
    const int dy = xMajor ? k : 0;
    Line(i64{penX_} + dx, i64{penY_} + dy, i64{x} + dx, i64{y} + dy, pen_);
  }
  penX_ = x;
  penY_ = y;
}

// Bresenham's line: one pixel per step along the major axis, the minor axis
// on the pixel nearest to the ideal line (an exact half goes away from the
// start). Step i of n = |major delta| has the minor offset
//   q(i) = floor((2 i m + n) / (2 n)),  m = |minor delta|,
// and the end pixel (step n) is left out. Only the steps that fall inside
// the bitmap are walked, found from that formula, so a line running far
// outside costs nothing.
void RasterCanvas::Line(i64 x0, i64 y0, i64 x1, i64 y1, Packed color) {
  const i64 dx = x1 - x0;
  const i64 dy = y1 - y0;
  const i64 adx = dx < 0 ? -dx : dx;
  const i64 ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;

  const bool xMajor = adx >= ady;
  const i64 a0 = xMajor ? x0 : y0;
  const i64 b0 = xMajor ? y0 : x0;
  const i64 n = xMajor ? adx : ady;
  const i64 m = xMajor ? ady : adx;
  const i64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const i64 sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const i64 aSize = xMajor ? width_ : height_;
  const i64 bSize = xMajor ? height_ : width_;
  const i64 aStride = xMajor ? 1 : width_;
  const i64 bStride = xMajor ? width_ : 1;
  if (aSize <= 0 || bSize <= 0) return;

  // The steps that fall on the bitmap: all of them when both ends do.
  i64 first = 0;
  i64 last = n - 1;
  const bool inside = x0 >= 0 && x0 < width_ && y0 >= 0 && y0 < height_ && x1 >= 0 &&
                      x1 < width_ && y1 >= 0 && y1 < height_;
  if (!inside) {
    // Steps whose major coordinate lies inside the bitmap ...
    if (sa > 0) {
      first = std::max(first, -a0);
      last = std::min(last, aSize - 1 - a0);
    } else {
      first = std::max(first, a0 - (aSize - 1));
      last = std::min(last, a0);
    }
    // ... and whose minor offset q keeps the minor coordinate inside.
    const i64 qLow = sb > 0 ? -b0 : b0 - (bSize - 1);
    const i64 qHigh = sb > 0 ? bSize - 1 - b0 : b0;
    if (m == 0) {
      if (qLow > 0 || qHigh < 0) return;
    } else {
      first = std::max(first, CeilDiv(2 * n * qLow - n, 2 * m));
      last = std::min(last, CeilDiv(2 * n * (qHigh + 1) - n, 2 * m) - 1);
    }
    if (first > last) return;
  }

  const i64 twoN = 2 * n;
  const i64 twoM = 2 * m;
  i64 q = 0;
  i64 rest = n;  // (2 first m + n) mod 2n at the first step
  if (first > 0) {
    const i64 num = 2 * first * m + n;
    q = num / twoN;
    rest = num - q * twoN;
  }
  i64 at = (a0 + sa * first) * aStride + (b0 + sb * q) * bStride;
  const i64 aStep = sa * aStride;
  const i64 bStep = sb * bStride;
  Packed* px = pixels_.data();
  for (i64 count = last - first + 1; count > 0; --count) {
    px[at] = color;
    at += aStep;
    rest += twoM;
    if (rest >= twoN) {
      rest -= twoN;
      at += bStep;
    }
  }
}

void RasterCanvas::Fill(i64 left, i64 top, i64 right, i64 bottom, Packed color) {
  left = std::max<i64>(left, 0);
  top = std::max<i64>(top, 0);
  right = std::min<i64>(right, width_);
  bottom = std::min<i64>(bottom, height_);
  if (left >= right || top >= bottom) return;
  for (i64 y = top; y < bottom; ++y)
    std::fill(pixels_.begin() + (y * width_ + left), pixels_.begin() + (y * width_ + right),
              color);
}

void RasterCanvas::FillRect(int left, int top, int right, int bottom) {
  Fill(left, top, right, bottom, brush_);
}

// The pixels whose centres lie inside the ellipse inscribed in the
// rectangle; those with a neighbour (left, right, up or down) outside it
// form the outline in the pen colour, the others the brush-coloured inside.
void RasterCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  const double cx = (static_cast<double>(left) + right) / 2;
  const double cy = (static_cast<double>(top) + bottom) / 2;
  const double rx = (static_cast<double>(right) - left) / 2;
  const double ry = (static_cast<double>(bottom) - top) / 2;

  // Columns lo .. hi of row y that lie inside; lo > hi when none.
  auto span = [&](i64 y) -> std::pair<i64, i64> {
    const double t = (static_cast<double>(y) + 0.5 - cy) / ry;
    if (t * t > 1) return {1, 0};
    const double half = rx * std::sqrt(1 - t * t);
    return {static_cast<i64>(std::ceil(cx - half - 0.5)),
            static_cast<i64>(std::floor(cx + half - 0.5))};
  };

  const i64 yFirst = std::max<i64>(top, 0);
  const i64 yLast = std::min<i64>(bottom, height_) - 1;
  for (i64 y = yFirst; y <= yLast; ++y) {
    const auto [lo, hi] = span(y);
    if (lo > hi) continue;
    const auto [upLo, upHi] = span(y - 1);
    const auto [downLo, downHi] = span(y + 1);
    // Inside pixels whose row neighbours are inside too, ends excluded.
    const i64 innerLo = std::max({lo + 1, upLo, downLo});
    const i64 innerHi = std::min({hi - 1, upHi, downHi});
    const i64 xFirst = std::max<i64>(lo, 0);
    const i64 xLast = std::min<i64>(hi, width_ - 1);
    Packed* row = pixels_.data() + y * width_;
    for (i64 x = xFirst; x <= xLast; ++x)
      row[x] = (x >= innerLo && x <= innerHi) ? brush_ : pen_;
  }
}

void RasterCanvas::SetFont(Rgb color, int points) {
  font_ = Pack(color);
  points_ = std::clamp(points, 1, 400);
}

// Each character takes a cell of the font's pixel height (points at 96
// pixels per inch) and 7 pixels per glyph scale in width; the cell is
// painted in the brush colour, the glyph in the font colour.
void RasterCanvas::TextOut(int x, int y, std::string_view text) {
  const int cellHeight = (points_ * 96) / 72;
  const int scale = std::max(1, (cellHeight + 6) / 13);
  const int cellWidth = (kGlyphWidth + 2) * scale;
  const int top = std::max(0, (cellHeight - kGlyphHeight * scale) / 2);
  i64 cellX = ClampCoord(x);
  const i64 cellY = ClampCoord(y);
  for (std::size_t i = 0; i < text.size() && cellX < width_; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a multi-byte character
    const Glyph& glyph = GlyphFor(byte < 0x80 ? char32_t{byte} : U'\uFFFD');
    Fill(cellX, cellY, cellX + cellWidth, cellY + std::max(cellHeight, kGlyphHeight * scale),
         brush_);
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (glyph.rows[row] & (0x10 >> col))
          Fill(cellX + scale * (col + 1), cellY + top + scale * row,
               cellX + scale * (col + 2), cellY + top + scale * (row + 1), font_);
    cellX += cellWidth;
  }
}

Rgb RasterCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return colors::Black;
  const Packed p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)];
  return Rgb{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
             static_cast<std::uint8_t>(p >> 16)};
}

std::vector<std::uint8_t> RasterCanvas::RgbBytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 3);
  for (Packed p : pixels_) {
    out.push_back(static_cast<std::uint8_t>(p));
    out.push_back(static_cast<std::uint8_t>(p >> 8));
    out.push_back(static_cast<std::uint8_t>(p >> 16));
  }
  return out;
}

bool RasterCanvas::WritePng(const std::filesystem::path& path) const {
  const std::vector<std::uint8_t> rgb = RgbBytes();
  return WritePngFile(path, width_, height_, rgb.data());
}

}  // namespace kavex
