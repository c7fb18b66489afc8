#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kavex {
namespace {

TAcadPoint P(long double x, long double y, long double z = 0) { return TAcadPoint{x, y, z}; }

TEST(PlaneGeometry, SetAcadPointAndDistance) {
  TAcadPoint p;
  SetAcadPoint(p, 1.5L, -2, 1e300L);
  EXPECT_EQ(p.x, 1.5L);
  EXPECT_EQ(p.y, -2);
  EXPECT_EQ(p.z, 1e300L);
  EXPECT_EQ(Distance2D(P(0, 0, 0), P(3, 4, 100)), 5);
}

TEST(PolarPoint, AxisAnglesAreExact) {
  constexpr double pi = std::numbers::pi;
  const TAcadPoint base = P(1, 2, 3);
  const struct {
    double angle, dist;
    long double x, y;
  } cases[] = {
      {0, 5, 6, 2},
      {pi / 2, 5, 1, 7},
      {pi / 2, -5, 1, -3},
      {pi, 5, -4, 2},
      {pi * 3 / 2, 5, 1, -3},
      {0, 0.1, 1 + static_cast<long double>(0.1), 2},  // the double 0.1, added exactly
  };
  for (const auto& c : cases) {
    const TAcadPoint r = PolarPoint(base, c.angle, c.dist);
    EXPECT_EQ(r.x, c.x) << c.angle << " " << c.dist;
    EXPECT_EQ(r.y, c.y) << c.angle << " " << c.dist;
    EXPECT_EQ(r.z, 3) << c.angle << " " << c.dist;
  }
  // Other angles go through the trigonometry, unnormalised.
  const TAcadPoint r = PolarPoint(base, pi / 4 + 2 * pi, std::sqrt(2.0));
  EXPECT_NEAR(static_cast<double>(r.x), 2, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.y), 3, 1e-12);
}

TEST(AngleOf, ToleranceAndQuadrants) {
  const struct {
    TAcadPoint from, to;
    long double expected;
  } cases[] = {
      {P(0, 0), P(0, 0), kThreeHalfPiL},          // coincident
      {P(0, 0), P(0.000009L, 5), kHalfPiL},       // dx under the tolerance
      {P(0, 0), P(0.000009L, -5), kThreeHalfPiL},
      {P(0, 0), P(-1, 0.000001L), kPiL},          // dy under the tolerance
      {P(0, 0), P(1, 0.000001L), 0},
      {P(0, 0), P(1, -1), kPiL * 7 / 4},
      {P(0, 0), P(1, 1), kPiL / 4},
      {P(0, 0), P(-1, 1), kPiL * 3 / 4},
      {P(0, 0), P(-1, -1), kPiL * 5 / 4},
      {P(5, 5), P(5.00002L, 5), 0},               // just over: not vertical
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(AngleOf(c.from, c.to)), static_cast<double>(c.expected), 1e-15)
        << static_cast<double>(c.to.x) << "," << static_cast<double>(c.to.y);
  }
  EXPECT_EQ(AngleOf(P(0, 0), P(0, 0)), kThreeHalfPiL);
  EXPECT_EQ(AngleOf(P(0, 0), P(0.000009L, 5)), kHalfPiL);
  EXPECT_EQ(AngleOf(P(0, 0), P(-1, 0.000001L)), kPiL);
}

TEST(ArcOfBulge, HalfCirclesAndAShallowArc) {
  const struct {
    double bulge;
    double radius, cx, cy, start, end;
  } cases[] = {
      {1, 1, 1, 0, std::numbers::pi, 0},           // lower half circle
      {-1, 1, 1, 0, 0, std::numbers::pi},          // upper half circle
      {0.5, 1.25, 1, 0.75, 3.78509, 5.63968},
  };
  for (const AxisSnap snap : {AxisSnap::ToAxes, AxisSnap::Exact}) {
    for (const auto& c : cases) {
      const BulgeArc arc = ArcOfBulge(P(0, 0, 7), P(2, 0, 9), c.bulge, snap);
      EXPECT_NEAR(static_cast<double>(arc.radius), c.radius, 1e-12) << c.bulge;
      EXPECT_NEAR(static_cast<double>(arc.centre.x), c.cx, 1e-12) << c.bulge;
      EXPECT_NEAR(static_cast<double>(arc.centre.y), c.cy, 1e-12) << c.bulge;
      EXPECT_EQ(arc.centre.z, 7) << c.bulge;
      EXPECT_NEAR(static_cast<double>(arc.start), c.start, 1e-5) << c.bulge;
      EXPECT_NEAR(static_cast<double>(arc.end), c.end, 1e-5) << c.bulge;
    }
  }
  // The shallow arc's lowest point lies 0.5 below the chord.
  const BulgeArc arc = ArcOfBulge(P(0, 0), P(2, 0), 0.5, AxisSnap::ToAxes);
  EXPECT_NEAR(static_cast<double>(arc.centre.y - arc.radius), -0.5, 1e-12);
}

TEST(ArcOfBulge, TheSnapMovesOnlyAnglesNearAnAxis) {
  // A half circle whose chord leans a hair off the X axis: snapped, the
  // angles of its ends are the axis's own; exact, they point at the
  // vertices. The centre and the radius do not depend on the snap.
  const TAcadPoint p1 = P(0, 0), p2 = P(2, 0.000002L);
  const BulgeArc snapped = ArcOfBulge(p1, p2, 1, AxisSnap::ToAxes);
  const BulgeArc exact = ArcOfBulge(p1, p2, 1, AxisSnap::Exact);
  EXPECT_EQ(snapped.centre.x, exact.centre.x);
  EXPECT_EQ(snapped.centre.y, exact.centre.y);
  EXPECT_EQ(snapped.radius, exact.radius);
  EXPECT_EQ(snapped.start, kPiL);
  EXPECT_EQ(snapped.end, 0);
  for (const auto& [angle, p] : {std::pair{exact.start, p1}, std::pair{exact.end, p2}}) {
    EXPECT_NEAR(static_cast<double>(exact.centre.x + exact.radius * std::cos(angle)),
                static_cast<double>(p.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(exact.centre.y + exact.radius * std::sin(angle)),
                static_cast<double>(p.y), 1e-15);
  }
  EXPECT_GT(exact.start, kPiL);  // a hair past pi, not negative
  EXPECT_GT(exact.end, 0);
}

TEST(ArcOfBulge, DegenerateInputsStayFinite) {
  // Coincident points: radius 0, centre at the point, both angles 3pi/2
  // (snapped) or 0 (exact).
  const BulgeArc point = ArcOfBulge(P(4, 5), P(4, 5), 0.7, AxisSnap::ToAxes);
  EXPECT_EQ(point.radius, 0);
  EXPECT_EQ(point.centre.x, 4);
  EXPECT_EQ(point.centre.y, 5);
  EXPECT_EQ(static_cast<double>(point.start), static_cast<double>(kThreeHalfPiL));
  EXPECT_EQ(static_cast<double>(point.end), static_cast<double>(kThreeHalfPiL));
  EXPECT_EQ(ArcOfBulge(P(4, 5), P(4, 5), 0.7, AxisSnap::Exact).start, 0);
  // A zero bulge has no arc; it must not divide by zero.
  for (const AxisSnap snap : {AxisSnap::ToAxes, AxisSnap::Exact}) {
    const BulgeArc straight = ArcOfBulge(P(0, 0, 3), P(2, 0), 0, snap);
    EXPECT_EQ(straight.radius, 0);
    EXPECT_EQ(straight.centre.x, 0);
    EXPECT_EQ(straight.centre.y, 0);
    EXPECT_EQ(straight.centre.z, 3);
  }
}

}  // namespace
}  // namespace kavex
