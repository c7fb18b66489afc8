// Booleans of polygons with holes: union, intersection, difference and
// exclusive or of regions of the plane, exact on an integer grid.
//
// A region is a set of closed rings; a point belongs to it when the rings
// wind around it a number of times other than zero (the non-zero rule), so
// rings may overlap, touch, nest or run either way round. Results are
// regions whose rings do not overlap: outer rings run counter-clockwise
// (positive area), holes clockwise, and no corner lies on the straight
// line through its neighbours.
//
// Points are integers: callers scale their coordinates onto a grid fine
// enough for what they need (PolygonGrid) and back. Corners the operations
// make (where two edges cross) are rounded to the nearest grid point, so a
// result lies within one grid unit of the exact one; such a corner may then
// stand across a nearby edge by a fraction of a unit (a crossing of no
// area to speak of).
#pragma once

#include <cstdint>
#include <vector>

namespace kavex {

struct GridPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend constexpr bool operator==(GridPoint a, GridPoint b) = default;
};

// Closed: the last point joins the first.
using GridRing = std::vector<GridPoint>;
// The points the rings wind around (non-zero rule).
using GridRegion = std::vector<GridRing>;

// One piece of a region: its outer ring (counter-clockwise) and the holes
// in it (clockwise). An island inside a hole is a polygon of its own.
struct GridPolygon {
  GridRing outer;
  std::vector<GridRing> holes;
};

// The largest coordinate the operations take, either way: about 4.6e18.
// Points beyond it are moved onto it.
inline constexpr std::int64_t kMaxGridCoordinate = 0x3FFFFFFFFFFFFFFFLL;

enum class BooleanOp { kUnion, kIntersection, kDifference, kXor };

// a op b (a minus b for kDifference).
GridRegion Boolean(BooleanOp op, const GridRegion& a, const GridRegion& b);

// The region itself with its rings made simple: the union of its rings.
GridRegion Simplify(const GridRegion& region);

// The region as polygons with holes. No ring touches itself (but for the
// rounding above); a hole may touch its outer ring or another hole at
// corners, and two polygons may touch at corners.
std::vector<GridPolygon> Polygons(const GridRegion& region);

// Twice the signed area of a ring: positive when it runs counter-clockwise.
// In long double: exact for coordinates below 2^31, otherwise to 64 bits.
long double TwiceArea(const GridRing& ring);
// The area of a region (the non-zero rule), by simplifying it first.
long double RegionArea(const GridRegion& region);

// The ring without the corners that lie within `distance` of a neighbour,
// of the line through their neighbours, or of the corner after the next
// one (with what lies between: a spike). May return fewer than three
// points: nothing is left.
GridRing CleanRing(const GridRing& ring, double distance);

// A square grid of `unit` per step from the origin (0, 0): where a real
// coordinate lands and what a grid coordinate stands for. Coordinates that
// fall beyond kMaxGridCoordinate steps (or are not finite) land on it.
struct PolygonGrid {
  double unit = 1;

  std::int64_t ToGrid(double v) const;
  double FromGrid(std::int64_t g) const { return static_cast<double>(g) * unit; }
};

}  // namespace kavex
