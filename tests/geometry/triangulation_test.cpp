#include "geometry/triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace kavex {
namespace {

struct Shape {
  const char* name;
  std::vector<std::vector<Vec2>> rings;  // outer counter-clockwise, then holes clockwise
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

double RingArea(const std::vector<Vec2>& r) {
  double a = 0;
  for (std::size_t k = 0; k < r.size(); ++k) a += Cross(r[k], r[(k + 1) % r.size()]);
  return a / 2;
}

bool InsideEvenOdd(const std::vector<std::vector<Vec2>>& rings, Vec2 p) {
  bool in = false;
  for (const auto& r : rings) {
    for (std::size_t k = 0; k < r.size(); ++k) {
      const Vec2 a = r[k], b = r[(k + 1) % r.size()];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
        in = !in;
    }
  }
  return in;
}

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  shapes.push_back({"square", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}});
  shapes.push_back({"L", {{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}}});
  // Corners on the lines of their neighbours, as where two faces of a
  // mesh meet at the middle of an edge.
  shapes.push_back({"corners on edges",
                    {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}, {0, 1}}}});
  shapes.push_back(
      {"frame", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}}});
  shapes.push_back({"two holes",
                    {{{0, 0}, {12, 0}, {12, 6}, {0, 6}},
                     {{1, 1}, {1, 5}, {5, 5}, {5, 1}},
                     {{7, 2}, {7, 4}, {11, 4}, {11, 2}}}});
  // A hole whose corner touches the outer ring.
  shapes.push_back(
      {"hole at the rim", {{{0, 0}, {4, 0}, {8, 0}, {8, 8}, {0, 8}}, {{4, 0}, {2, 3}, {6, 3}}}});
  // A comb: many reflex corners.
  {
    std::vector<Vec2> comb{{0, 0}, {20, 0}, {20, 10}};
    for (int k = 9; k >= 0; --k) {
      comb.push_back({2.0 * k + 1.5, 10});
      comb.push_back({2.0 * k + 1.5, 2});
      comb.push_back({2.0 * k + 0.5, 2});
      comb.push_back({2.0 * k + 0.5, 10});
    }
    comb.push_back({0, 10});
    shapes.push_back({"comb", {comb}});
  }
  // A star with a star-shaped hole.
  {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> r(5, 10), h(1, 2);
    std::vector<Vec2> outer, hole;
    for (int k = 0; k < 40; ++k) {
      const double a = 2 * std::numbers::pi * k / 40;
      outer.push_back({r(rng) * std::cos(a), r(rng) * std::sin(a)});
    }
    for (int k = 11; k >= 0; --k) {
      const double a = 2 * std::numbers::pi * k / 12;
      hole.push_back({h(rng) * std::cos(a), h(rng) * std::sin(a)});
    }
    shapes.push_back({"star", {outer, hole}});
  }
  return shapes;
}

class Triangulation : public ::testing::TestWithParam<Shape> {};

TEST_P(Triangulation, CoversThePolygonOnce) {
  const Shape& s = GetParam();
  std::vector<Vec2> points;
  std::vector<std::uint32_t> outer;
  std::vector<std::vector<std::uint32_t>> holes;
  double area = 0;
  for (std::size_t r = 0; r < s.rings.size(); ++r) {
    std::vector<std::uint32_t>& ring = r == 0 ? outer : holes.emplace_back();
    for (const Vec2& p : s.rings[r]) {
      ring.push_back(static_cast<std::uint32_t>(points.size()));
      points.push_back(p);
    }
    area += RingArea(s.rings[r]);
  }
  const auto tris = Triangulate(points, outer, holes);
  double sum = 0;
  for (const Triangle& t : tris) {
    const Vec2 a = points[t[0]], b = points[t[1]], c = points[t[2]];
    const double ta = Cross(b - a, c - a) / 2;
    EXPECT_GT(ta, 0) << s.name;
    sum += ta;
    // Inside the polygon, out of its holes.
    EXPECT_TRUE(InsideEvenOdd(s.rings, (a + b + c) / 3.0)) << s.name;
  }
  // Covered once: the areas add up to the polygon's.
  EXPECT_NEAR(sum, area, area * 1e-12) << s.name;
  // Every corner, those on the line of their neighbours too, is a corner
  // of a triangle: no triangle has a corner of the polygon inside a side,
  // where a mesh of such triangles would not close.
  std::vector<bool> used(points.size());
  for (const Triangle& t : tris) {
    for (const std::uint32_t i : t) used[i] = true;
  }
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(used[i]) << s.name << " corner " << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Triangulation, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) {
                             if (c == ' ') c = '_';
                           }
                           return n;
                         });

}  // namespace
}  // namespace kavex
