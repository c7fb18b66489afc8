#include "geometry/polygon_boolean.h"

#include <algorithm>
#include <clipper.hpp>
#include <cmath>

namespace kavex {
namespace {

namespace cl = ClipperLib;

std::int64_t Clamp(std::int64_t v) {
  return std::clamp(v, -kMaxGridCoordinate, kMaxGridCoordinate);
}

cl::Paths ToPaths(const GridRegion& region) {
  cl::Paths paths;
  paths.reserve(region.size());
  for (const GridRing& ring : region) {
    if (ring.size() < 3) continue;
    cl::Path& p = paths.emplace_back();
    p.reserve(ring.size());
    for (const GridPoint& q : ring) p.emplace_back(Clamp(q.x), Clamp(q.y));
  }
  return paths;
}

GridRing ToRing(const cl::Path& path) {
  GridRing ring;
  ring.reserve(path.size());
  for (const cl::IntPoint& p : path) ring.push_back(GridPoint{p.X, p.Y});
  return ring;
}

GridRegion ToRegion(const cl::Paths& paths) {
  GridRegion region;
  region.reserve(paths.size());
  for (const cl::Path& p : paths) {
    if (p.size() >= 3) region.push_back(ToRing(p));
  }
  return region;
}

cl::ClipType ClipTypeOf(BooleanOp op) {
  switch (op) {
    case BooleanOp::kUnion:
      return cl::ctUnion;
    case BooleanOp::kIntersection:
      return cl::ctIntersection;
    case BooleanOp::kDifference:
      return cl::ctDifference;
    case BooleanOp::kXor:
      return cl::ctXor;
  }
  return cl::ctUnion;
}

// Runs one operation; the library reports what it cannot do by throwing
// (coordinates out of range, which ToPaths prevents): then nothing.
template <class Out>
bool Execute(cl::ClipType type, const cl::Paths& a, const cl::Paths& b, bool strict, Out& out) {
  try {
    cl::Clipper c;
    c.StrictlySimple(strict);
    c.AddPaths(a, cl::ptSubject, true);
    c.AddPaths(b, cl::ptClip, true);
    return c.Execute(type, out, cl::pftNonZero, cl::pftNonZero);
  } catch (...) {
    return false;
  }
}

void Collect(const cl::PolyNode& node, std::vector<GridPolygon>& out) {
  // `node` is an outer ring; its children are its holes, theirs islands.
  GridPolygon& poly = out.emplace_back();
  poly.outer = ToRing(node.Contour);
  for (const cl::PolyNode* hole : node.Childs) {
    if (hole->Contour.size() >= 3) poly.holes.push_back(ToRing(hole->Contour));
  }
  if (poly.outer.size() < 3) out.pop_back();
  for (const cl::PolyNode* hole : node.Childs) {
    for (const cl::PolyNode* island : hole->Childs) Collect(*island, out);
  }
}

}  // namespace

GridRegion Boolean(BooleanOp op, const GridRegion& a, const GridRegion& b) {
  cl::Paths out;
  if (!Execute(ClipTypeOf(op), ToPaths(a), ToPaths(b), false, out)) return {};
  return ToRegion(out);
}

GridRegion Simplify(const GridRegion& region) {
  cl::Paths out;
  if (!Execute(cl::ctUnion, ToPaths(region), {}, false, out)) return {};
  return ToRegion(out);
}

std::vector<GridPolygon> Polygons(const GridRegion& region) {
  cl::PolyTree tree;
  std::vector<GridPolygon> out;
  if (!Execute(cl::ctUnion, ToPaths(region), {}, true, tree)) return out;
  for (const cl::PolyNode* node : tree.Childs) Collect(*node, out);
  return out;
}

long double TwiceArea(const GridRing& ring) {
  long double a = 0;
  const std::size_t n = ring.size();
  for (std::size_t k = 0; k < n; ++k) {
    const GridPoint p = ring[k], q = ring[(k + 1) % n];
    a += static_cast<long double>(p.x) * static_cast<long double>(q.y) -
         static_cast<long double>(p.y) * static_cast<long double>(q.x);
  }
  return a;
}

long double RegionArea(const GridRegion& region) {
  long double a = 0;
  for (const GridRing& r : Simplify(region)) a += TwiceArea(r);
  return a / 2;
}

GridRing CleanRing(const GridRing& ring, double distance) {
  cl::Path out;
  cl::Paths in = ToPaths(GridRegion{ring});
  if (in.empty()) return {};
  cl::CleanPolygon(in.front(), out, distance);
  return ToRing(out);
}

std::int64_t PolygonGrid::ToGrid(double v) const {
  const double g = std::round(v / unit);
  constexpr double kMax = static_cast<double>(kMaxGridCoordinate);
  if (!(g > -kMax)) return -kMaxGridCoordinate;  // also NaN
  if (!(g < kMax)) return kMaxGridCoordinate;
  return static_cast<std::int64_t>(g);
}

}  // namespace kavex
