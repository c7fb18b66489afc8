#include "geometry/polygon_boolean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/python_check.h"
#include "tests/support/temp_dir.h"

namespace kavex {
namespace {

GridRing Rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

GridRing Reversed(GridRing r) {
  std::reverse(r.begin(), r.end());
  return r;
}

long double Area(const std::vector<GridPolygon>& polys) {
  long double a = 0;
  for (const GridPolygon& p : polys) {
    a += TwiceArea(p.outer);
    for (const GridRing& h : p.holes) a += TwiceArea(h);
  }
  return a / 2;
}

struct BooleanCase {
  const char* name;
  BooleanOp op;
  GridRegion a, b;
  long double area;
  std::size_t pieces;  // polygons of the result
  std::size_t holes;   // holes among them
};

TEST(PolygonBoolean, KnownRegions) {
  const GridRegion square{Rect(0, 0, 10, 10)};
  const GridRegion shifted{Rect(5, 5, 15, 15)};
  const BooleanCase cases[] = {
      {"union", BooleanOp::kUnion, square, shifted, 175, 1, 0},
      {"intersection", BooleanOp::kIntersection, square, shifted, 25, 1, 0},
      {"difference", BooleanOp::kDifference, square, shifted, 75, 1, 0},
      {"xor", BooleanOp::kXor, square, shifted, 150, 2, 0},
      // Squares sharing an edge become one rectangle, its corners on the
      // shared edge gone.
      {"shared edge", BooleanOp::kUnion, square, {Rect(10, 0, 20, 10)}, 200, 1, 0},
      // A ring the other way round inside another is a hole.
      {"hole by winding",
       BooleanOp::kUnion,
       {Rect(0, 0, 10, 10), Reversed(Rect(3, 3, 6, 6))},
       {},
       91,
       1,
       1},
      // Rings the same way round overlap: still covered once.
      {"overlap once", BooleanOp::kUnion, {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4)}, {}, 100, 1, 0},
      // An island in the hole of a frame.
      {"island",
       BooleanOp::kUnion,
       {Rect(0, 0, 30, 30), Reversed(Rect(10, 10, 20, 20))},
       {Rect(13, 13, 17, 17)},
       900 - 100 + 16,
       2,
       1},
      // Touching at a corner only: two pieces.
      {"corner", BooleanOp::kUnion, square, {Rect(10, 10, 20, 20)}, 200, 2, 0},
      {"nothing in common", BooleanOp::kIntersection, square, {Rect(10, 0, 20, 10)}, 0, 0, 0},
  };
  for (const BooleanCase& c : cases) {
    const GridRegion r = Boolean(c.op, c.a, c.b);
    const auto polys = Polygons(r);
    EXPECT_EQ(Area(polys), c.area) << c.name;
    EXPECT_EQ(RegionArea(r), c.area) << c.name;
    ASSERT_EQ(polys.size(), c.pieces) << c.name;
    std::size_t holes = 0;
    for (const GridPolygon& p : polys) {
      EXPECT_GT(TwiceArea(p.outer), 0) << c.name;
      for (const GridRing& h : p.holes) EXPECT_LT(TwiceArea(h), 0) << c.name;
      holes += p.holes.size();
    }
    EXPECT_EQ(holes, c.holes) << c.name;
  }
  // The shared edge leaves a rectangle of four corners.
  EXPECT_EQ(
      Polygons(Boolean(BooleanOp::kUnion, square, {Rect(10, 0, 20, 10)})).front().outer.size(), 4u);
}

TEST(PolygonBoolean, CoordinatesNearTheLimit) {
  // Beyond 2^30 the library works in 128-bit products: still exact.
  const std::int64_t big = std::int64_t{1} << 45;
  const GridRegion r = Boolean(BooleanOp::kIntersection, {Rect(-big, -big, big, big)},
                               {Rect(0, 0, 2 * big, 2 * big)});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(TwiceArea(r.front()) / 2,
            static_cast<long double>(big) * static_cast<long double>(big));
  // Points beyond the limit are moved onto it rather than refused.
  const GridRegion huge{Rect(0, 0, std::numeric_limits<std::int64_t>::max(), 10)};
  EXPECT_EQ(Simplify(huge).size(), 1u);
}

TEST(PolygonBoolean, CleanRingDropsWhatLiesWithinTheDistance) {
  // A corner on the line of its neighbours, one a unit beside it, a
  // corner next to another, and a spike.
  const GridRing ring{{0, 0},     {50, 0},    {100, 1},   {200, 0},   {200, 100},
                      {201, 100}, {100, 100}, {100, 150}, {100, 100}, {0, 100}};
  const GridRing clean = CleanRing(ring, 2);
  EXPECT_EQ(clean.size(), 4u);
  EXPECT_NEAR(static_cast<double>(TwiceArea(clean)) / 2, 200 * 100, 200);
  EXPECT_TRUE(CleanRing({{0, 0}, {1, 0}, {0, 1}}, 5).empty());
}

TEST(PolygonBoolean, Grid) {
  const PolygonGrid g{0.25};
  EXPECT_EQ(g.ToGrid(1.0), 4);
  EXPECT_EQ(g.ToGrid(-1.1), -4);
  EXPECT_EQ(g.FromGrid(-4), -1.0);
  EXPECT_EQ(g.ToGrid(1e300), kMaxGridCoordinate);
  EXPECT_EQ(g.ToGrid(-1e300), -kMaxGridCoordinate);
  EXPECT_EQ(g.ToGrid(std::nan("")), -kMaxGridCoordinate);
}

// --- Against shapely ---

// A star-shaped ring around c, counter-clockwise: corners at angles
// spread round it (each in its own sector, so that the ring stays simple
// when its corners are rounded to the grid).
GridRing Star(std::mt19937_64& rng, double cx, double cy, double r0, double r1, int n) {
  std::uniform_real_distribution<double> jitter(0.1, 0.9), radius(r0, r1);
  GridRing ring;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * (k + jitter(rng)) / n;
    const double r = radius(rng);
    ring.push_back(
        GridPoint{std::llround(cx + r * std::cos(a)), std::llround(cy + r * std::sin(a))});
  }
  return ring;
}

// Random regions of three kinds: stars, stars with a star-shaped hole,
// and unions of squares of a coarse grid (edges that coincide, overlap
// and touch at corners: the cases where Booleans go wrong).
GridRegion RandomRegion(std::mt19937_64& rng, int kind) {
  std::uniform_real_distribution<double> u(0, 1);
  if (kind == 2) {
    GridRegion squares;
    std::uniform_int_distribution<int> cell(0, 7);
    const int n = 3 + cell(rng);
    for (int k = 0; k < n; ++k) {
      const std::int64_t x = cell(rng) * 1000, y = cell(rng) * 1000;
      squares.push_back(Rect(x, y, x + 1000 * (1 + cell(rng) % 3), y + 1000 * (1 + cell(rng) % 2)));
    }
    return squares;
  }
  const double cx = 4000 + 1000 * u(rng), cy = 4000 + 1000 * u(rng);
  GridRegion r{Star(rng, cx, cy, 1500, 4500, 5 + static_cast<int>(u(rng) * 20))};
  if (kind == 1) r.push_back(Reversed(Star(rng, cx, cy, 300, 1200, 6)));
  return r;
}

TEST(PolygonBoolean, AgreesWithShapely) {
  if (const auto missing = test::PythonMissing({"shapely"})) GTEST_SKIP() << *missing;
  // Per case: the two regions, the operation and the pieces of our
  // result; check_booleans.py does the same with shapely and compares
  // areas, the pieces' shapes and which points lie inside.
  test::TempDir dir("boolean_");

  std::mt19937_64 rng(2024);
  std::ostringstream text;
  const auto ring = [&](const char* tag, const GridRing& r) {
    text << tag;
    for (const GridPoint& p : r) text << ' ' << p.x << ' ' << p.y;
    text << '\n';
  };
  const char* names[] = {"union", "intersection", "difference", "xor"};
  const BooleanOp ops[] = {BooleanOp::kUnion, BooleanOp::kIntersection, BooleanOp::kDifference,
                           BooleanOp::kXor};
  for (int k = 0; k < 240; ++k) {
    const GridRegion a = RandomRegion(rng, k % 3), b = RandomRegion(rng, (k / 3) % 3);
    const int op = (k / 9) % 4;
    text << "case " << k << ' ' << names[op] << '\n';
    for (const GridRing& r : a) ring("a", r);
    for (const GridRing& r : b) ring("b", r);
    for (const GridPolygon& p : Polygons(Boolean(ops[op], a, b))) {
      ring("outer", p.outer);
      for (const GridRing& h : p.holes) ring("hole", h);
    }
  }
  const auto file = dir.Write("booleans.txt", text.str());
  const test::PythonRun run = test::RunPython(
      std::string(KAVEX_SOURCE_DIR) + "/tests/geometry/check_booleans.py", {file.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  std::cout << run.output;
}

}  // namespace
}  // namespace kavex
