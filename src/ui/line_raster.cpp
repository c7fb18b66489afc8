#include "ui/line_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kavex {
namespace {

int FloorClamp(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // NaN too
  if (v >= hi) return hi;
  return static_cast<int>(std::floor(v));
}

}  // namespace

CoverageMask::CoverageMask(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      mask_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

void CoverageMask::Cover(int x, int y, double coverage) {
  const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(coverage, 0.0, 1.0) * 255));
  std::uint8_t& m = mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)];
  m = std::max(m, v);
}

double CoverageMask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x)] /
         255.0;
}

void CoverageMask::Line(Vec2 a, Vec2 b, double width) {
  if (!IsFinite(a) || !IsFinite(b) || !(width > 0) || width_ == 0 || height_ == 0) return;
  const double r = width / 2;
  const double reach = r + 1;
  const Vec2 d = b - a;
  const double len2 = Dot(d, d);
  const int y0 = FloorClamp(std::min(a.y, b.y) - reach, 0, height_);
  const int y1 = FloorClamp(std::max(a.y, b.y) + reach, -1, height_ - 1);
  const double minX = std::min(a.x, b.x) - reach, maxX = std::max(a.x, b.x) + reach;
  // Across a row the band reaches this far either side of the line's
  // centre in that row.
  const double halfRow = std::fabs(d.y) > 0 ? reach * std::sqrt(len2) / std::fabs(d.y) + 1 : 0;
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5;
    double lo = minX, hi = maxX;
    if (std::fabs(d.y) > 0 && halfRow < maxX - minX) {
      const double xc = a.x + (yc - a.y) / d.y * d.x;
      lo = std::max(minX, xc - halfRow);
      hi = std::min(maxX, xc + halfRow);
    }
    const int x0 = FloorClamp(lo, 0, width_);
    const int x1 = FloorClamp(hi, -1, width_ - 1);
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{x + 0.5, yc};
      double t = len2 > 0 ? Dot(p - a, d) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double dist = Length(p - (a + t * d));
      // The overlap of the band [dist - r, dist + r] with the pixel's
      // [-0.5, 0.5] across the line.
      const double c = std::min(0.5, dist + r) - std::max(-0.5, dist - r);
      if (c > 0) Cover(x, y, c);
    }
  }
}

void CoverageMask::Fill(const std::vector<std::vector<Vec2>>& contours) {
  struct Edge {
    Vec2 a, b;
    int dir;
  };
  std::vector<Edge> edges;
  double top = INFINITY, bottom = -INFINITY;
  for (const auto& c : contours) {
    for (std::size_t k = 0; k < c.size(); ++k) {
      const Vec2 p = c[k], q = c[(k + 1) % c.size()];
      if (!IsFinite(p) || !IsFinite(q) || p.y == q.y) continue;
      edges.push_back(p.y < q.y ? Edge{p, q, 1} : Edge{q, p, -1});
      top = std::min(top, std::min(p.y, q.y));
      bottom = std::max(bottom, std::max(p.y, q.y));
    }
  }
  if (edges.empty()) return;
  constexpr int kSub = 16;
  const int y0 = FloorClamp(top, 0, height_);
  const int y1 = FloorClamp(bottom, -1, height_ - 1);
  std::vector<double> row(static_cast<std::size_t>(width_) + 1);
  std::vector<std::pair<double, int>> xs;
  for (int y = y0; y <= y1; ++y) {
    std::fill(row.begin(), row.end(), 0.0);
    bool any = false;
    for (int s = 0; s < kSub; ++s) {
      const double ys = y + (s + 0.5) / kSub;
      xs.clear();
      for (const Edge& e : edges) {
        if (ys < e.a.y || ys >= e.b.y) continue;
        xs.emplace_back(e.a.x + (ys - e.a.y) / (e.b.y - e.a.y) * (e.b.x - e.a.x), e.dir);
      }
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        winding += xs[k].second;
        if (winding == 0) continue;
        // The span from xs[k] to xs[k + 1], cut to the row.
        const double xa = std::clamp(xs[k].first, 0.0, static_cast<double>(width_));
        const double xb = std::clamp(xs[k + 1].first, 0.0, static_cast<double>(width_));
        if (!(xb > xa)) continue;
        any = true;
        const int ca = static_cast<int>(xa), cb = static_cast<int>(xb);
        if (ca == cb) {
          row[static_cast<std::size_t>(ca)] += xb - xa;
          continue;
        }
        row[static_cast<std::size_t>(ca)] += ca + 1 - xa;
        for (int c = ca + 1; c < cb; ++c) row[static_cast<std::size_t>(c)] += 1;
        if (cb < width_) row[static_cast<std::size_t>(cb)] += xb - cb;
      }
    }
    if (!any) continue;
    for (int x = 0; x < width_; ++x) {
      const double c = row[static_cast<std::size_t>(x)] / kSub;
      if (c > 0) Cover(x, y, c);
    }
  }
}

std::vector<std::uint8_t> CoverageMask::RgbBytes(Rgb background, Rgb ink) const {
  // The colour of each coverage, worked out once.
  std::array<std::array<std::uint8_t, 3>, 256> mix;
  for (int m = 0; m < 256; ++m) {
    const auto one = [&](std::uint8_t bg, std::uint8_t fg) {
      return static_cast<std::uint8_t>((bg * (255 - m) + fg * m + 127) / 255);
    };
    mix[static_cast<std::size_t>(m)] = {one(background.r, ink.r), one(background.g, ink.g),
                                        one(background.b, ink.b)};
  }
  std::vector<std::uint8_t> rgb(mask_.size() * 3);
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t m : mask_) {
    const auto& c = mix[m];
    *out++ = c[0];
    *out++ = c[1];
    *out++ = c[2];
  }
  return rgb;
}

std::vector<std::uint8_t> CoverageMask::GreyBytes(std::uint8_t background, std::uint8_t ink) const {
  std::array<std::uint8_t, 256> mix;
  for (int m = 0; m < 256; ++m)
    mix[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>((background * (255 - m) + ink * m + 127) / 255);
  std::vector<std::uint8_t> grey(mask_.size());
  std::transform(mask_.begin(), mask_.end(), grey.begin(), [&](std::uint8_t m) { return mix[m]; });
  return grey;
}

}  // namespace kavex
