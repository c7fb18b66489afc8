#include "geometry/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace kavex {
namespace {

using Points = std::vector<TAcadPoint>;
using Knots = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const long double kTenDegrees = 10 * kDegToRadL;

TAcadPoint P(long double x, long double y, long double z = 0) { return TAcadPoint{x, y, z}; }
TAcadPoint Sub(const TAcadPoint& a, const TAcadPoint& b) {
  return P(a.x - b.x, a.y - b.y, a.z - b.z);
}
long double Dot(const TAcadPoint& a, const TAcadPoint& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
long double Norm(const TAcadPoint& a) { return std::sqrt(Dot(a, a)); }
long double Dist(const TAcadPoint& a, const TAcadPoint& b) { return Norm(Sub(a, b)); }
TAcadPoint Cross(const TAcadPoint& a, const TAcadPoint& b) {
  return P(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
long double Angle(const TAcadPoint& u, const TAcadPoint& v) {
  return std::atan2(Norm(Cross(u, v)), Dot(u, v));
}
bool Same(const TAcadPoint& a, const TAcadPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::string Str(const TAcadPoint& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.17g, %.17g, %.17g)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

long double DistToSegment(const TAcadPoint& q, const TAcadPoint& a, const TAcadPoint& b) {
  const TAcadPoint ab = Sub(b, a);
  const long double len2 = Dot(ab, ab);
  long double s = len2 == 0 ? 0 : Dot(Sub(q, a), ab) / len2;
  s = std::clamp<long double>(s, 0, 1);
  return Dist(q, P(a.x + s * ab.x, a.y + s * ab.y, a.z + s * ab.z));
}

// The largest turn between consecutive chords of a polyline; with `closed`
// also the turn from the last chord to the first.
long double MaxTurn(const Points& pts, bool closed = false) {
  long double most = 0;
  for (std::size_t i = 2; i < pts.size(); ++i) {
    most = std::max(most, Angle(Sub(pts[i - 1], pts[i - 2]), Sub(pts[i], pts[i - 1])));
  }
  if (closed && pts.size() >= 3) {
    most = std::max(most, Angle(Sub(pts.back(), pts[pts.size() - 2]), Sub(pts[1], pts[0])));
  }
  return most;
}

// A NURBS curve evaluated the other way: Cox-de Boor basis functions summed,
// which shares nothing with the de Boor recursion under test.
struct Nurbs {
  int degree;
  Knots knots;
  Points control;
  std::vector<double> weights;  // empty: all 1

  long double Start() const { return knots[static_cast<std::size_t>(degree)]; }
  long double End() const { return knots[control.size()]; }

  TAcadPoint At(long double t) const {
    const std::size_t p = static_cast<std::size_t>(degree);
    const std::size_t n = control.size();
    // Degree 0 functions; the domain's end belongs to the last non-empty span.
    std::vector<long double> N(knots.size() - 1, 0);
    std::size_t span = p;
    for (std::size_t k = p; k < n; ++k) {
      if (knots[k] < knots[k + 1] && knots[k] <= t) span = k;
    }
    N[span] = 1;
    for (std::size_t r = 1; r <= p; ++r) {
      for (std::size_t i = 0; i + r < knots.size() - 1; ++i) {
        long double v = 0;
        const long double d1 = knots[i + r] - knots[i];
        const long double d2 = knots[i + r + 1] - knots[i + 1];
        if (d1 > 0) v += (t - knots[i]) / d1 * N[i];
        if (d2 > 0) v += (knots[i + r + 1] - t) / d2 * N[i + 1];
        N[i] = v;
      }
    }
    TAcadPoint sum{};
    long double wsum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const long double w = N[i] * (weights.empty() ? 1.0L : weights[i]);
      sum = P(sum.x + w * control[i].x, sum.y + w * control[i].y, sum.z + w * control[i].z);
      wsum += w;
    }
    return P(sum.x / wsum, sum.y / wsum, sum.z / wsum);
  }

  bool Append(Points& out) const { return AppendNurbsPoints(degree, knots, control, weights, out); }
};

using Curve = std::function<TAcadPoint(long double)>;

// The parameter of the curve point nearest q (dense samples, then golden
// section around the best), and that distance.
struct Foot {
  long double t;
  long double dist;
};

Foot Nearest(const Curve& c, long double lo, long double hi, const TAcadPoint& q) {
  constexpr int kSamples = 4000;
  int best = 0;
  long double bestDist = Dist(c(lo), q);
  for (int i = 1; i <= kSamples; ++i) {
    const long double d = Dist(c(lo + (hi - lo) * i / kSamples), q);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  long double a = lo + (hi - lo) * std::max(best - 1, 0) / kSamples;
  long double b = lo + (hi - lo) * std::min(best + 1, kSamples) / kSamples;
  const long double g = (std::sqrt(5.0L) - 1) / 2;
  for (int it = 0; it < 200; ++it) {
    const long double x1 = b - g * (b - a);
    const long double x2 = a + g * (b - a);
    if (Dist(c(x1), q) < Dist(c(x2), q)) {
      b = x2;
    } else {
      a = x1;
    }
  }
  const long double t = (a + b) / 2;
  const long double d = std::min({Dist(c(t), q), Dist(c(lo), q), Dist(c(hi), q)});
  return Foot{d == Dist(c(lo), q) ? lo : (d == Dist(c(hi), q) ? hi : t), d};
}

// Every point on the true curve (within onCurve), parameters in order, and
// the curve between the parameters of consecutive points within
// L * tan(5°) / 2 of their chord of length L: the farthest a curve can stray
// from its chord when its direction stays within 5° of the chord's, which is
// what turning at most 10° per chord asks.
void ExpectChordsOfCurve(const Curve& c, long double lo, long double hi, const Points& pts,
                         long double onCurve, const std::string& what) {
  ASSERT_GE(pts.size(), 2u) << what;
  std::vector<long double> ts;
  for (const TAcadPoint& q : pts) {
    // Searched from the previous point on, so that the end of a closed curve
    // is found at the end.
    const Foot f = Nearest(c, ts.empty() ? lo : ts.back(), hi, q);
    EXPECT_LE(f.dist, onCurve) << what << " point " << Str(q);
    if (!ts.empty()) {
      EXPECT_GE(f.t, ts.back()) << what << " point " << Str(q) << " goes back";
    }
    ts.push_back(f.t);
  }
  const long double tanHalf = std::tan(kTenDegrees / 2) / 2;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const long double bound = tanHalf * Dist(pts[i], pts[i + 1]) + onCurve;
    long double worst = 0;
    for (int s = 1; s < 64; ++s) {
      worst = std::max(worst,
                       DistToSegment(c(ts[i] + (ts[i + 1] - ts[i]) * s / 64), pts[i], pts[i + 1]));
    }
    EXPECT_LE(worst, bound) << what << " chord " << i;
  }
}

// --- NURBS: circles -----------------------------------------------------

TEST(NurbsChords, RationalCirclesAreCirclesWithTenDegreeChords) {
  const long double h = std::sqrt(2.0L) / 2;
  const double w = static_cast<double>(h);
  const long double R = 7;
  const struct {
    const char* name;
    Nurbs curve;
    long double startAngle, endAngle;  // degrees, counter-clockwise
  } cases[] = {
      {"quarter", {2, {0, 0, 0, 1, 1, 1}, {P(R, 0), P(R, R), P(0, R)}, {1, w, 1}}, 0, 90},
      {"full circle of four quarters",
       {2,
        {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
        {P(R, 0), P(R, R), P(0, R), P(-R, R), P(-R, 0), P(-R, -R), P(0, -R), P(R, -R), P(R, 0)},
        {1, w, 1, w, 1, w, 1, w, 1}},
       0,
       360},
  };
  for (const auto& c : cases) {
    Points out;
    ASSERT_TRUE(c.curve.Append(out)) << c.name;
    ASSERT_GE(out.size(), 3u) << c.name;
    // No coarser than 10°, and bisection needs at most twice that many.
    const long double sweep = c.endAngle - c.startAngle;
    EXPECT_GE(out.size(), static_cast<std::size_t>(std::ceil(sweep / 10)) + 1) << c.name;
    EXPECT_LE(out.size(), 2 * static_cast<std::size_t>(std::ceil(sweep / 10)) + 1) << c.name;
    EXPECT_LE(Dist(out.front(), P(R, 0)), 1e-12L * R) << c.name;
    EXPECT_LE(Dist(out.back(), c.curve.At(c.curve.End())), 1e-12L * R) << c.name;

    long double previous = -1;
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(Norm(out[i])), static_cast<double>(R), 1e-9 * R)
          << c.name << " " << i;
      long double a = std::atan2(out[i].y, out[i].x) * kRadToDegL;
      if (a < -1e-9L || (i + 1 == out.size() && c.endAngle == 360)) a += 360;
      EXPECT_GT(a, previous) << c.name << " point " << i << " goes back";
      previous = a;
    }
    // The true arc between consecutive points, densely, stays within the
    // sagitta of a 10° chord: R (1 - cos 5°).
    const long double sagitta = R * (1 - std::cos(kTenDegrees / 2));
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      const long double a0 = std::atan2(out[i].y, out[i].x);
      long double a1 = std::atan2(out[i + 1].y, out[i + 1].x);
      while (a1 < a0) a1 += 2 * kPiL;
      for (int s = 0; s <= 50; ++s) {
        const long double a = a0 + (a1 - a0) * s / 50;
        EXPECT_LE(DistToSegment(P(R * std::cos(a), R * std::sin(a)), out[i], out[i + 1]),
                  sagitta * (1 + 1e-9L))
            << c.name << " chord " << i;
      }
    }
    EXPECT_LE(MaxTurn(out), kTenDegrees + 1e-12L) << c.name;
  }
}

// --- NURBS: against the closed form and another evaluator ----------------

TEST(NurbsChords, CubicBezierMatchesItsClosedForm) {
  const Knots unit{0, 0, 0, 0, 1, 1, 1, 1};
  const struct {
    const char* name;
    Points control;
    Knots knots;
  } cases[] = {
      {"S in the plane", {P(0, 0), P(1, 2), P(3, -1), P(4, 1)}, unit},
      {"rising in z, far from the origin",
       {P(1e6, 2e6, 5), P(1e6 + 3, 2e6 + 1, 9), P(1e6 + 1, 2e6 + 4, 2), P(1e6 + 5, 2e6 + 5, 0)},
       unit},
      {"tight hairpin", {P(0, 0), P(10, 0), P(10, 0.5), P(0, 0.5)}, unit},
      // (3.3 - 0.3) * (1 / (3.3 - 0.3)) is not 1 in long double: the end
      // must still be the last control point.
      {"S over 0.3..3.3",
       {P(0, 0), P(1, 2), P(3, -1), P(4, 1)},
       {0.3, 0.3, 0.3, 0.3, 3.3, 3.3, 3.3, 3.3}},
  };
  for (const auto& c : cases) {
    const Points& b = c.control;
    const Curve bezier = [&](long double s) {
      const long double u = 1 - s;
      const long double k0 = u * u * u, k1 = 3 * u * u * s, k2 = 3 * u * s * s, k3 = s * s * s;
      return P(k0 * b[0].x + k1 * b[1].x + k2 * b[2].x + k3 * b[3].x,
               k0 * b[0].y + k1 * b[1].y + k2 * b[2].y + k3 * b[3].y,
               k0 * b[0].z + k1 * b[1].z + k2 * b[2].z + k3 * b[3].z);
    };
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(3, c.knots, b, {}, out)) << c.name;
    // The ends are the end control points themselves.
    EXPECT_TRUE(Same(out.front(), b[0])) << c.name;
    EXPECT_TRUE(Same(out.back(), b[3])) << c.name;
    ExpectChordsOfCurve(bezier, 0, 1, out, 1e-9L, c.name);
    EXPECT_LE(MaxTurn(out), kTenDegrees + 1e-12L) << c.name;
  }
}

TEST(NurbsChords, SplinesOfManySpansLieOnTheirCurve) {
  const Nurbs cases[] = {
      // Clamped uniform cubic.
      {3,
       {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
       {P(0, 0), P(2, 3), P(4, -1), P(6, 4), P(8, 0), P(9, 5), P(12, 2)},
       {}},
      // A double inner knot (C1 there) and uneven spacing.
      {3,
       {0, 0, 0, 0, 0.5, 2, 2, 3, 3, 3, 3},
       {P(0, 0), P(1, 4), P(3, 4), P(5, 0), P(6, -3), P(9, -1), P(10, 3)},
       {}},
      // Unclamped uniform quadratic: the domain starts and ends inside.
      {2, {0, 1, 2, 3, 4, 5, 6, 7}, {P(0, 0), P(4, 0), P(4, 4), P(0, 4), P(-2, 2)}, {}},
      // Rational cubic in space.
      {3,
       {0, 0, 0, 0, 1, 3, 3, 3, 3},
       {P(0, 0, 0), P(2, 2, 1), P(4, 0, 3), P(6, 3, 2), P(8, 1, 0)},
       {1, 3, 0.5, 2, 1}},
      // Rational, the first two control points on each other: the tangent
      // vanishes at the start.
      {3, {0, 0, 0, 0, 1, 1, 1, 1}, {P(3, 1), P(3, 1), P(5, 4), P(8, 2)}, {1, 5, 2, 1}},
      // Degree 5.
      {5,
       {0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2},
       {P(0, 0), P(1, 3), P(2, -2), P(3, 4), P(4, -1), P(5, 2), P(6, 0)},
       {}},
  };
  int index = 0;
  for (const Nurbs& c : cases) {
    const std::string name = "case " + std::to_string(index++);
    Points out;
    ASSERT_TRUE(c.Append(out)) << name;
    EXPECT_LE(Dist(out.front(), c.At(c.Start())), 1e-12L) << name;
    EXPECT_LE(Dist(out.back(), c.At(c.End())), 1e-12L) << name;
    ExpectChordsOfCurve([&](long double t) { return c.At(t); }, c.Start(), c.End(), out, 1e-9L,
                        name);
    EXPECT_LE(MaxTurn(out), kTenDegrees + 1e-12L) << name;
  }
}

TEST(NurbsChords, CornersStraightRunsAndPolygons) {
  // A triple inner knot on a cubic: the curve passes through control point 3
  // with a corner, once, and is smooth elsewhere.
  {
    const Points control{P(0, 0), P(1, 2), P(2, 2), P(3, 0), P(4, 2), P(5, 2), P(6, 0)};
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(3, Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, control, {}, out));
    const auto corner = std::find_if(out.begin(), out.end(),
                                     [&](const TAcadPoint& q) { return Same(q, control[3]); });
    ASSERT_NE(corner, out.end());
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [&](const TAcadPoint& q) { return Dist(q, control[3]) < 1e-9; }),
              1);
    const Points before(out.begin(), corner + 1);
    const Points after(corner, out.end());
    EXPECT_LE(MaxTurn(before), kTenDegrees + 1e-12L);
    EXPECT_LE(MaxTurn(after), kTenDegrees + 1e-12L);
    EXPECT_GT(MaxTurn(out), kPiL / 2);  // the corner itself
  }
  // Straight curves give one chord, however many spans and pieces.
  const struct {
    const char* name;
    int degree;
    Knots knots;
    Points control;
    std::vector<double> weights;
  } straight[] = {
      {"cubic", 3, {0, 0, 0, 0, 1, 1, 1, 1}, {P(0, 0), P(1, 1), P(2, 2), P(3, 3)}, {}},
      {"uneven quadratic of 3 spans",
       2,
       {0, 0, 0, 1, 2, 3, 3, 3},
       {P(0, 0, 1), P(1, 0, 1), P(5, 0, 1), P(6, 0, 1), P(9, 0, 1)},
       {}},
      {"rational cubic",
       3,
       {0, 0, 0, 0, 1, 1, 1, 1},
       {P(0, 0), P(0, 1), P(0, 5), P(0, 6)},
       {1, 4, 0.25, 1}},
  };
  for (const auto& c : straight) {
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(c.degree, c.knots, c.control, c.weights, out)) << c.name;
    ASSERT_EQ(out.size(), 2u) << c.name;
    EXPECT_LE(Dist(out.front(), c.control.front()), 1e-15L) << c.name;
    EXPECT_LE(Dist(out.back(), c.control.back()), 1e-15L) << c.name;
  }
  // A span that bends a little still gives its 4 pieces (here 1° each):
  // neither one chord for the whole span nor chords joined as if straight.
  {
    const long double half = 2 * kDegToRadL;  // the quadratic turns 4° in all
    const Points control{P(-std::cos(half), -std::sin(half)), P(0, 0),
                         P(std::cos(half), -std::sin(half))};
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(2, Knots{0, 0, 0, 1, 1, 1}, control, {}, out));
    EXPECT_EQ(out.size(), 5u);
  }
  // A knot of multiplicity degree + 1 inside breaks the curve into two
  // Béziers; one chord bridges the gap, from the first one's end to the
  // second one's start.
  {
    const Points control{P(0, 0), P(1, 2), P(2, 0), P(5, 0), P(6, 2), P(7, 0)};
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(2, Knots{0, 0, 0, 1, 1, 1, 2, 2, 2}, control, {}, out));
    const auto end1 = std::find_if(out.begin(), out.end(),
                                   [&](const TAcadPoint& q) { return Same(q, control[2]); });
    ASSERT_NE(end1, out.end());
    ASSERT_NE(end1 + 1, out.end());
    EXPECT_TRUE(Same(*(end1 + 1), control[3]));
    EXPECT_TRUE(Same(out.back(), control[5]));
  }
  // Degree 1: exactly the control points, a collinear one and a repeated
  // one included, and whatever the weights.
  {
    const Points control{P(0, 0), P(1, 0), P(2, 0), P(2, 0), P(2, 3)};
    for (const std::vector<double>& weights :
         {std::vector<double>{}, std::vector<double>{1, 2, 3, 4, 5}}) {
      Points out;
      ASSERT_TRUE(AppendNurbsPoints(1, Knots{0, 0, 1, 2, 3, 4, 4}, control, weights, out));
      ASSERT_EQ(out.size(), control.size());
      for (std::size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(Same(out[i], control[i])) << i;
    }
  }
}

TEST(NurbsChords, AppendsAndBoundsItsOutput) {
  // Appends after what is there.
  Points out{P(-1, -1), P(-2, -2)};
  ASSERT_TRUE(AppendNurbsPoints(3, Knots{0, 0, 0, 0, 1, 1, 1, 1},
                                Points{P(0, 0), P(1, 2), P(3, -1), P(4, 1)}, {}, out));
  EXPECT_TRUE(Same(out[0], P(-1, -1)));
  EXPECT_TRUE(Same(out[1], P(-2, -2)));
  EXPECT_TRUE(Same(out[2], P(0, 0)));
  EXPECT_TRUE(Same(out.back(), P(4, 1)));

  // A zigzag of 20000 sharp spans: four pieces a span would already pass
  // the limit.
  {
    Points control;
    for (int i = 0; i < 20003; ++i) control.push_back(P(i, (i % 2) * 1000));
    const Knots knots = UniformKnots(3, control.size(), false);
    Points zig;
    ASSERT_TRUE(AppendNurbsPoints(3, knots, control, {}, zig));
    EXPECT_LE(zig.size(), kMaxCurvePoints);
    EXPECT_TRUE(Same(zig.front(), control.front()));
    EXPECT_TRUE(Same(zig.back(), control.back()));
  }
  // Where the tangent vanishes (first two control points on each other,
  // unequal weights) rounding leaves a tiny vector in any direction, which
  // must not count as the tangent: 17 points then, 29 if it does.
  {
    const Points control{P(-2.1L, 5), P(-2.1L, 5), P(-32, 31), P(-42, 15)};
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(3, Knots{0, 0, 0, 0, 1, 1, 1, 1}, control,
                                  std::vector<double>{3.7, 4.1, 1, 1}, out));
    EXPECT_LE(out.size(), 20u);
  }
  // A near-corner from a huge weight: bounded, ends right, and on the curve.
  {
    const Nurbs c{2, {0, 0, 0, 1, 1, 1}, {P(0, 0), P(1, 1), P(2, 0)}, {1, 1e12, 1}};
    Points sharp;
    ASSERT_TRUE(c.Append(sharp));
    EXPECT_LE(sharp.size(), kMaxCurvePoints);
    EXPECT_LE(Dist(sharp.front(), P(0, 0)), 1e-15L);
    EXPECT_LE(Dist(sharp.back(), P(2, 0)), 1e-15L);
    for (const TAcadPoint& q : sharp) {
      // On the conic: a parabola-like hyperbola through the three points;
      // checked with the other evaluator at the point's nearest parameter.
      EXPECT_LE(Nearest([&](long double t) { return c.At(t); }, 0, 1, q).dist, 1e-9L) << Str(q);
    }
  }
}

TEST(NurbsChords, DataThatMakeNoCurve) {
  const Points four{P(0, 0), P(1, 1), P(2, 0), P(3, 1)};
  const Knots bezier{0, 0, 0, 0, 1, 1, 1, 1};
  const struct {
    const char* name;
    int degree;
    Knots knots;
    Points control;
    std::vector<double> weights;
  } cases[] = {
      {"degree 0", 0, {0, 1, 2, 3, 4}, four, {}},
      {"negative degree", -1, {0, 1, 2, 3}, four, {}},
      {"degree over the maximum",
       kMaxNurbsDegree + 1,
       UniformKnots(kMaxNurbsDegree + 1, kMaxNurbsDegree + 2, false),
       Points(kMaxNurbsDegree + 2, P(1, 1)),
       {}},
      {"too few control points", 3, {0, 0, 0, 0, 1, 1, 1}, {P(0, 0), P(1, 1), P(2, 0)}, {}},
      {"a knot short", 3, {0, 0, 0, 0, 1, 1, 1}, four, {}},
      {"a knot over", 3, {0, 0, 0, 0, 1, 1, 1, 1, 1}, four, {}},
      {"decreasing knots", 3, {0, 0, 0, 0, 1, 0.5, 1, 1}, four, {}},
      {"NaN knot", 3, {0, 0, 0, 0, kNaN, 1, 1, 1}, four, {}},
      {"infinite knot", 3, {0, 0, 0, 0, 1, 1, 1, kInf}, four, {}},
      {"NaN control point", 3, bezier, {P(0, 0), P(1, kNaN), P(2, 0), P(3, 1)}, {}},
      {"infinite control point", 3, bezier, {P(0, 0), P(1, 1), P(2, 0, -kInf), P(3, 1)}, {}},
      {"zero weight", 3, bezier, four, {1, 0, 1, 1}},
      {"negative weight", 3, bezier, four, {1, 1, -2, 1}},
      {"NaN weight", 3, bezier, four, {1, 1, 1, kNaN}},
      {"all knots equal", 3, {1, 1, 1, 1, 1, 1, 1, 1}, four, {}},
      {"empty domain", 2, {0, 0, 1, 1, 1, 1, 2}, {P(0, 0), P(1, 1), P(2, 0), P(3, 1)}, {}},
  };
  for (const auto& c : cases) {
    Points out{P(5, 5)};
    EXPECT_FALSE(AppendNurbsPoints(c.degree, c.knots, c.control, c.weights, out)) << c.name;
    EXPECT_FALSE(AppendClosedNurbsPoints(c.degree, c.knots, c.control, c.weights, out)) << c.name;
    ASSERT_EQ(out.size(), 1u) << c.name;
  }
  // The highest degree itself is drawn.
  {
    Points control;
    for (int i = 0; i <= kMaxNurbsDegree; ++i) control.push_back(P(i, i % 2));
    Points out;
    ASSERT_TRUE(AppendNurbsPoints(
        kMaxNurbsDegree, UniformKnots(kMaxNurbsDegree, control.size(), false), control, {}, out));
    EXPECT_TRUE(Same(out.front(), control.front()));
    EXPECT_TRUE(Same(out.back(), control.back()));
  }
  // Weights of the wrong count are not used: the curve is the plain one.
  Points plain;
  Points wrongCount;
  ASSERT_TRUE(AppendNurbsPoints(3, bezier, four, {}, plain));
  ASSERT_TRUE(AppendNurbsPoints(3, bezier, four, std::vector<double>{1, -1, 5}, wrongCount));
  ASSERT_EQ(plain.size(), wrongCount.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_TRUE(Same(plain[i], wrongCount[i])) << i;
}

// --- Closed NURBS ---------------------------------------------------------

Points Hexagon() { return {P(4, 0), P(2, 3), P(-2, 3), P(-4, 0), P(-2, -3), P(2, -3)}; }

TEST(ClosedNurbsChords, UnrepeatedControlPointsAreDrawnClosedAndSmooth) {
  const Points hex = Hexagon();
  const struct {
    const char* name;
    int degree;
    Knots knots;      // hex.size() + degree + 1
    Nurbs reference;  // the same closed curve, control points wrapped
  } cases[] = {
      {"uniform cubic",
       3,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {3, UniformKnots(3, 9, true), WrapClosedControl(hex, 3), {}}},
      {"uniform quadratic, shifted knots",
       2,
       {10, 11, 12, 13, 14, 15, 16, 17, 18},
       {2, UniformKnots(2, 8, true), WrapClosedControl(hex, 2), {}}},
      // Spacing that repeats every 6 intervals: 1 2 1 1 3 2 | 1 2 1.
      {"uneven periodic cubic",
       3,
       {0, 1, 3, 4, 5, 8, 10, 11, 13, 14},
       {3, {0, 1, 3, 4, 5, 8, 10, 11, 13, 14, 15, 18, 20}, WrapClosedControl(hex, 3), {}}},
      // Clamped knots say nothing of the closing stretch: uniform.
      {"clamped knots, ends apart",
       3,
       {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
       {3, UniformKnots(3, 9, true), WrapClosedControl(hex, 3), {}}},
  };
  for (const auto& c : cases) {
    Points open;
    ASSERT_TRUE(AppendNurbsPoints(c.degree, c.knots, hex, {}, open)) << c.name;
    ASSERT_GT(Dist(open.front(), open.back()), 0.1)
        << c.name << ": the data must not close by themselves";

    Points out{P(99, 99)};
    ASSERT_TRUE(AppendClosedNurbsPoints(c.degree, c.knots, hex, {}, out)) << c.name;
    out.erase(out.begin());
    ASSERT_GE(out.size(), 4u) << c.name;
    EXPECT_TRUE(Same(out.front(), out.back())) << c.name;
    EXPECT_LE(MaxTurn(out, true), kTenDegrees + 1e-12L) << c.name;
    const Nurbs& r = c.reference;
    ExpectChordsOfCurve([&](long double t) { return r.At(t); }, r.Start(), r.End(), out, 1e-9L,
                        c.name);
  }
}

TEST(ClosedNurbsChords, CurvesThatCloseAreDrawnAsGiven) {
  const Points hex = Hexagon();
  Points endOnStart = hex;
  endOnStart.push_back(hex[0]);
  const Points wrapped = WrapClosedControl(hex, 3);
  const struct {
    const char* name;
    Knots knots;
    Points control;
    std::vector<double> weights;
  } cases[] = {
      {"clamped, last control point on the first", UniformKnots(3, 7, false), endOnStart, {}},
      {"rational, clamped, ends meet",
       UniformKnots(3, 7, false),
       endOnStart,
       {1, 2, 1, 3, 1, 2, 1}},
      {"wrapped with periodic knots", UniformKnots(3, 9, true), wrapped, {}},
  };
  for (const auto& c : cases) {
    Points given;
    Points closed;
    ASSERT_TRUE(AppendNurbsPoints(3, c.knots, c.control, c.weights, given)) << c.name;
    ASSERT_TRUE(AppendClosedNurbsPoints(3, c.knots, c.control, c.weights, closed)) << c.name;
    ASSERT_EQ(given.size(), closed.size()) << c.name;
    for (std::size_t i = 0; i + 1 < given.size(); ++i)
      EXPECT_TRUE(Same(given[i], closed[i])) << c.name << " " << i;
    EXPECT_LE(Dist(given.back(), closed.back()), 1e-12L) << c.name;
    EXPECT_TRUE(Same(closed.front(), closed.back())) << c.name;
  }
  // Degree 1 flagged closed: the polygon, closed.
  Points polygon;
  ASSERT_TRUE(AppendClosedNurbsPoints(1, Knots{0, 1, 2, 3, 4, 5, 6, 7}, hex, {}, polygon));
  ASSERT_EQ(polygon.size(), hex.size() + 1);
  for (std::size_t i = 0; i < polygon.size(); ++i)
    EXPECT_TRUE(Same(polygon[i], hex[i % hex.size()])) << i;
}

TEST(UniformKnots, ClampedClosedAndWrapped) {
  const struct {
    int degree;
    std::size_t count;
    bool closed;
    Knots expected;
  } cases[] = {
      {3, 4, false, {0, 0, 0, 0, 1, 1, 1, 1}},
      {2, 5, false, {0, 0, 0, 1, 2, 3, 3, 3}},
      {1, 3, false, {0, 0, 1, 2, 2}},
      {2, 5, true, {0, 1, 2, 3, 4, 5, 6, 7}},
      {3, 4, true, {0, 1, 2, 3, 4, 5, 6, 7}},
      {0, 4, false, {}},
      {3, 3, false, {}},
      {3, 3, true, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UniformKnots(c.degree, c.count, c.closed), c.expected)
        << c.degree << " " << c.count << " " << c.closed;
  }

  const Points abcd{P(1, 0), P(2, 0), P(3, 0), P(4, 0)};
  const struct {
    Points control;
    int degree;
    Points expected;
  } wraps[] = {
      {abcd, 2, {P(1, 0), P(2, 0), P(3, 0), P(4, 0), P(1, 0), P(2, 0)}},
      {{P(1, 0), P(2, 0)}, 3, {P(1, 0), P(2, 0), P(1, 0), P(2, 0), P(1, 0)}},
      {abcd, 0, abcd},
      {{}, 3, {}},
  };
  for (const auto& w : wraps) {
    const Points got = WrapClosedControl(w.control, w.degree);
    ASSERT_EQ(got.size(), w.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], w.expected[i])) << i;
  }

  // The documented use: a closed curve, smooth where it closes.
  const Points wrapped = WrapClosedControl(Hexagon(), 3);
  Points out;
  ASSERT_TRUE(AppendNurbsPoints(3, UniformKnots(3, wrapped.size(), true), wrapped, {}, out));
  EXPECT_LE(Dist(out.front(), out.back()), 1e-15L);
  EXPECT_LE(MaxTurn(out, true), kTenDegrees + 1e-12L);
}

// --- Ellipses -------------------------------------------------------------

// Points on the ellipse, their parameter rising from t0 to t1 by at most
// 10° a step, and the direction turning by at most 10° from one point to
// the next; a circle in plain 10° steps.
TEST(EllipseChords, PointsOnTheEllipseWithinTenDegreesOfTurn) {
  const long double d = kDegToRadL;
  const struct {
    const char* name;
    TAcadPoint centre, major, normal;
    double ratio;
    double t0, t1;
    int steps;  // 10° steps of the parameter, before cutting for turn
  } cases[] = {
      {"full 0..2π", P(0, 0), P(3, 0), P(0, 0, 1), 0.5, 0, 2 * std::numbers::pi, 36},
      {"full t0 == t1", P(5, -3, 2), P(2, 2), P(0, 0, 1), 0.25, 1, 1, 36},
      {"partial 100°", P(1, 1), P(0, 4), P(0, 0, 1), 0.5, 0, static_cast<double>(100 * d), 10},
      {"partial 95°", P(1, 1), P(0, 4), P(0, 0, 1), 0.5, static_cast<double>(20 * d),
       static_cast<double>(115 * d), 10},
      {"crossing 0 (350° to 20°)", P(0, 0), P(3, 1), P(0, 0, 1), 0.7, static_cast<double>(350 * d),
       static_cast<double>(20 * d), 3},
      {"a sliver of 1°", P(0, 0), P(3, 0), P(0, 0, 1), 0.5, 0.5, 0.5 + static_cast<double>(d), 1},
      {"normal -Z", P(2, 3), P(3, 0), P(0, 0, -1), 0.5, 0, static_cast<double>(90 * d), 9},
      {"tilted normal", P(1, 2, 3), P(2, 0, 0), P(0, -1, 1), 0.6, 0, 2 * std::numbers::pi, 36},
      {"normal of any length", P(0, 0), P(0, 0, 2), P(7, 0, 0), 0.3, static_cast<double>(45 * d),
       static_cast<double>(225 * d), 18},
      {"a circle", P(0, 0), P(5, 0), P(0, 0, 1), 1, 0, 2 * std::numbers::pi, 36},
      {"flat: 0.1", P(0, 0), P(10, 0), P(0, 0, 1), 0.1, 0, 2 * std::numbers::pi, 36},
      {"taller than wide: 2", P(0, 0), P(1, 0), P(0, 0, 1), 2, static_cast<double>(-30 * d),
       static_cast<double>(60 * d), 9},
  };
  for (const auto& c : cases) {
    Points out{P(-9, -9)};
    AppendEllipsePoints(c.centre, c.major, c.normal, c.ratio, c.t0, c.t1, out);
    if (c.ratio == 1) {
      ASSERT_EQ(out.size(), static_cast<std::size_t>(c.steps) + 2) << c.name;
    } else {
      ASSERT_GE(out.size(), static_cast<std::size_t>(c.steps) + 2) << c.name;
    }
    EXPECT_TRUE(Same(out[0], P(-9, -9))) << c.name;
    out.erase(out.begin());

    const TAcadPoint n = [&] {
      const long double l = Norm(c.normal);
      return P(c.normal.x / l, c.normal.y / l, c.normal.z / l);
    }();
    const TAcadPoint minorDir = Cross(n, c.major);  // times ratio: the minor axis
    const long double a2 = Dot(c.major, c.major);
    const long double m2 = Dot(minorDir, minorDir);
    const long double scale = std::sqrt(a2);
    const auto param = [&](const TAcadPoint& q) {
      const TAcadPoint r = Sub(q, c.centre);
      const long double u = Dot(r, c.major) / a2;
      const long double v = Dot(r, minorDir) / m2 / c.ratio;
      return std::pair{u, v};
    };
    long double sweep = static_cast<long double>(c.t1) - c.t0;
    if (c.t1 <= c.t0) sweep += 2 * kPiL;
    // The direction of the ellipse at parameter t, as an angle in its plane.
    const auto direction = [&](long double t) {
      return std::atan2(c.ratio * std::cos(t), -std::sin(t));
    };
    const auto unwrap = [](long double angle) {
      while (angle > kPiL) angle -= 2 * kPiL;
      while (angle < -kPiL) angle += 2 * kPiL;
      return angle;
    };
    long double previous = c.t0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const TAcadPoint r = Sub(out[i], c.centre);
      EXPECT_LE(std::fabs(Dot(r, n)), 1e-15L * scale) << c.name << " " << i << " off the plane";
      const auto [u, v] = param(out[i]);
      EXPECT_NEAR(static_cast<double>(u * u + v * v), 1.0, 1e-15) << c.name << " " << i;
      if (i == 0) continue;
      const long double step = unwrap(std::atan2(v, u) - previous);
      EXPECT_GT(step, 0) << c.name << " " << i;
      EXPECT_LE(step, 10 * d + 1e-12L) << c.name << " " << i;
      const long double turn = unwrap(direction(previous + step) - direction(previous));
      EXPECT_LE(std::fabs(turn), 10 * d + 1e-12L) << c.name << " " << i;
      previous += step;
    }
    EXPECT_NEAR(static_cast<double>(previous), static_cast<double>(c.t0 + sweep), 1e-12) << c.name;
    // The ends are the points at t0 and t1 themselves.
    const auto at = [&](long double t) {
      const long double co = std::cos(t), si = std::sin(t);
      return P(c.centre.x + co * c.major.x + si * c.ratio * minorDir.x,
               c.centre.y + co * c.major.y + si * c.ratio * minorDir.y,
               c.centre.z + co * c.major.z + si * c.ratio * minorDir.z);
    };
    const long double rounding = 1e-17L * (scale + Norm(c.centre));
    EXPECT_LE(Dist(out.front(), at(c.t0)), rounding) << c.name;
    EXPECT_LE(Dist(out.back(), at(c.t1)), rounding) << c.name;
  }
}

TEST(EllipseChords, NormalsChooseTheTurningSense) {
  const TAcadPoint centre = P(2, 3, 1);
  const TAcadPoint major = P(4, 0);
  const auto ellipse = [&](const TAcadPoint& normal) {
    Points out;
    AppendEllipsePoints(centre, major, normal, 0.5, 0.3, 2.2, out);
    return out;
  };
  const Points up = ellipse(P(0, 0, 1));
  ASSERT_GE(up.size(), 12u);  // 109° in 11 steps, some cut for turn
  // Seen from +Z the points run counter-clockwise, starting above the major
  // axis for t = 0.3.
  EXPECT_GT(up[0].y, centre.y);
  EXPECT_GT(Cross(Sub(up[0], centre), Sub(up[1], centre)).z, 0);
  // Normal -Z: the same ellipse mirrored in Y about the centre.
  const Points down = ellipse(P(0, 0, -1));
  ASSERT_EQ(down.size(), up.size());
  for (std::size_t i = 0; i < up.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(down[i].x), static_cast<double>(up[i].x), 1e-15) << i;
    EXPECT_NEAR(static_cast<double>(down[i].y - centre.y), static_cast<double>(centre.y - up[i].y),
                1e-15)
        << i;
    EXPECT_EQ(down[i].z, up[i].z) << i;
  }
  // A zero or non-finite normal is +Z.
  for (const TAcadPoint& normal : {P(0, 0, 0), P(kNaN, 0, 1), P(0, kInf, 0), P(0, 0, 5)}) {
    const Points got = ellipse(normal);
    ASSERT_EQ(got.size(), up.size());
    for (std::size_t i = 0; i < up.size(); ++i)
      EXPECT_TRUE(Same(got[i], up[i])) << Str(normal) << " " << i;
  }
}

TEST(EllipseChords, BadInputAppendsNothing) {
  const struct {
    const char* name;
    TAcadPoint centre, major;
    double ratio, t0, t1;
  } cases[] = {
      {"zero major axis", P(0, 0), P(0, 0), 0.5, 0, 1},
      {"NaN centre", P(kNaN, 0), P(1, 0), 0.5, 0, 1},
      {"infinite major axis", P(0, 0), P(kInf, 0), 0.5, 0, 1},
      {"NaN ratio", P(0, 0), P(1, 0), kNaN, 0, 1},
      {"infinite ratio", P(0, 0), P(1, 0), kInf, 0, 1},
      {"NaN start", P(0, 0), P(1, 0), 0.5, kNaN, 1},
      {"infinite end", P(0, 0), P(1, 0), 0.5, 0, kInf},
  };
  for (const auto& c : cases) {
    Points out{P(1, 2)};
    AppendEllipsePoints(c.centre, c.major, P(0, 0, 1), c.ratio, c.t0, c.t1, out);
    EXPECT_EQ(out.size(), 1u) << c.name;
  }
  // A huge sweep stays within the limit, ends exact.
  Points out;
  AppendEllipsePoints(P(0, 0), P(1, 0), P(0, 0, 1), 0.5, 0, 1e9, out);
  EXPECT_EQ(out.size(), kMaxCurvePoints);
}

// --- Fit points -----------------------------------------------------------

// Fit points on a circle of radius 10 at uneven angles (degrees).
Points OnCircle(std::initializer_list<long double> degrees) {
  Points pts;
  for (const long double a : degrees)
    pts.push_back(P(10 * std::cos(a * kDegToRadL), 10 * std::sin(a * kDegToRadL)));
  return pts;
}

// Indices in `out` of the fit points, which must appear in order.
void ExpectPassesThrough(const Points& out, const Points& fit, const std::string& what) {
  std::size_t at = 0;
  for (const TAcadPoint& f : fit) {
    while (at < out.size() && !Same(out[at], f)) ++at;
    ASSERT_LT(at, out.size()) << what << ": fit point " << Str(f) << " missing or out of order";
  }
}

TEST(FitPointSplines, PassesThroughEveryPointSmoothly) {
  const struct {
    const char* name;
    Points fit;
    bool closed;
    long double onCircle;  // the most it strays from the circle of radius 10 (away from open
                           // ends); 1.4e-3 measured
  } cases[] = {
      {"open arc, uneven spacing",
       OnCircle({0, 10, 25, 33, 50, 62, 80, 90, 108, 120, 130, 150, 160, 172, 190, 200}), false,
       5e-3L},
      {"closed circle, uneven spacing",
       OnCircle({0,   12,  30,  40,  55,  70,  80,  100, 112, 130, 150, 160,
                 178, 190, 200, 215, 230, 242, 260, 280, 290, 305, 320, 340}),
       true, 5e-3L},
      {"open in space", {P(0, 0, 0), P(1, 2, 1), P(3, 3, -1), P(4, 1, 0), P(6, 2, 2)}, false, -1},
  };
  for (const auto& c : cases) {
    Points out;
    ASSERT_TRUE(AppendFitPointSplinePoints(c.fit, P(0, 0), P(0, 0), c.closed, out)) << c.name;
    ExpectPassesThrough(out, c.fit, c.name);
    EXPECT_TRUE(Same(out.front(), c.fit.front())) << c.name;
    EXPECT_TRUE(Same(out.back(), c.closed ? c.fit.front() : c.fit.back())) << c.name;
    // Smooth through the fit points too (and round where a closed curve closes).
    EXPECT_LE(MaxTurn(out, c.closed), kTenDegrees + 1e-12L) << c.name;
    if (c.onCircle > 0) {
      // Away from natural ends, a C2 spline through points of a circle stays
      // close to it; an error in the spacing weights does not.
      const std::size_t skip = c.closed ? 0 : out.size() / 5;
      long double worst = 0;
      for (std::size_t i = skip; i + skip < out.size(); ++i)
        worst = std::max(worst, std::fabs(Norm(out[i]) - 10));
      EXPECT_LE(worst, c.onCircle) << c.name;
    }
  }
}

TEST(FitPointSplines, EndTangentsSetTheDirections) {
  const Points fit{P(0, 0), P(2, 1), P(4, 0), P(6, 1)};
  const struct {
    const char* name;
    TAcadPoint start, end;
  } cases[] = {
      {"both", P(0, 3), P(1, -1)},
      {"start only", P(-1, 1), P(0, 0)},
      {"end only", P(0, 0), P(0, -2)},
  };
  Points natural;
  ASSERT_TRUE(AppendFitPointSplinePoints(fit, P(0, 0), P(0, 0), false, natural));
  for (const auto& c : cases) {
    Points out;
    ASSERT_TRUE(AppendFitPointSplinePoints(fit, c.start, c.end, false, out)) << c.name;
    ExpectPassesThrough(out, fit, c.name);
    EXPECT_LE(MaxTurn(out), kTenDegrees + 1e-12L) << c.name;
    const TAcadPoint first = Sub(out[1], out[0]);
    const TAcadPoint last = Sub(out.back(), out[out.size() - 2]);
    const TAcadPoint naturalFirst = Sub(natural[1], natural[0]);
    const TAcadPoint naturalLast = Sub(natural.back(), natural[natural.size() - 2]);
    // A chord lies within 5° of the tangent at its ends; the natural curve
    // leaves in another direction.
    if (Norm(c.start) > 0) {
      EXPECT_LE(Angle(first, c.start), kTenDegrees / 2 + 1e-12L) << c.name;
      EXPECT_GT(Angle(naturalFirst, c.start), kTenDegrees) << c.name;
    }
    if (Norm(c.end) > 0) {
      EXPECT_LE(Angle(last, c.end), kTenDegrees / 2 + 1e-12L) << c.name;
      EXPECT_GT(Angle(naturalLast, c.end), kTenDegrees) << c.name;
    }
    // Only the direction counts.
    Points longer;
    ASSERT_TRUE(AppendFitPointSplinePoints(fit, P(c.start.x * 40, c.start.y * 40),
                                           P(c.end.x / 8, c.end.y / 8), false, longer));
    ASSERT_EQ(longer.size(), out.size()) << c.name;
    for (std::size_t i = 0; i < out.size(); ++i)
      EXPECT_LE(Dist(longer[i], out[i]), 1e-15L) << c.name << " " << i;
  }
}

TEST(FitPointSplines, FewPointsDuplicatesAndBadData) {
  const TAcadPoint a = P(1, 2, 3), b = P(4, 6, 3), c = P(7, 2, 3), z = P(0, 0);
  const struct {
    const char* name;
    Points fit;
    TAcadPoint start;
    bool closed;
    Points expected;
  } cases[] = {
      {"two points: a segment", {a, b}, z, false, {a, b}},
      {"two points, a tangent: still a segment", {a, b}, P(0, 1), false, {a, b}},
      {"two points closed: there and back", {a, b}, z, true, {a, b, a}},
      {"duplicates leave two", {a, a, b, b, b}, z, false, {a, b}},
      {"closed, the first repeated at the end", {a, b, a}, z, true, {a, b, a}},
      {"collinear, evenly spaced: straight",
       {P(0, 0), P(1, 1), P(2, 2), P(3, 3)},
       z,
       false,
       {P(0, 0), P(3, 3)}},
  };
  for (const auto& k : cases) {
    Points out{P(-5, -5)};
    ASSERT_TRUE(AppendFitPointSplinePoints(k.fit, k.start, z, k.closed, out)) << k.name;
    ASSERT_EQ(out.size(), k.expected.size() + 1) << k.name;
    for (std::size_t i = 0; i < k.expected.size(); ++i) {
      EXPECT_LE(Dist(out[i + 1], k.expected[i]), 1e-15L) << k.name << " " << i;
    }
  }
  // Duplicates dropped first: the same curve as without them.
  Points plain;
  Points doubled;
  ASSERT_TRUE(AppendFitPointSplinePoints(Points{a, b, c, P(9, 9)}, z, z, false, plain));
  ASSERT_TRUE(
      AppendFitPointSplinePoints(Points{a, a, b, c, c, c, P(9, 9), P(9, 9)}, z, z, false, doubled));
  ASSERT_EQ(plain.size(), doubled.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_TRUE(Same(plain[i], doubled[i])) << i;
  // A closed curve given its first point again at the end is the same curve.
  const Points ring = OnCircle({0, 60, 150, 250});
  Points ringAgain = ring;
  ringAgain.push_back(ring[0]);
  Points once;
  Points twice;
  ASSERT_TRUE(AppendFitPointSplinePoints(ring, z, z, true, once));
  ASSERT_TRUE(AppendFitPointSplinePoints(ringAgain, z, z, true, twice));
  ASSERT_EQ(once.size(), twice.size());
  for (std::size_t i = 0; i < once.size(); ++i) EXPECT_TRUE(Same(once[i], twice[i])) << i;

  const struct {
    const char* name;
    Points fit;
    TAcadPoint start, end;
  } bad[] = {
      {"none", {}, z, z},
      {"one", {a}, z, z},
      {"one, repeated", {a, a, a}, z, z},
      {"NaN point", {a, P(kNaN, 1), b}, z, z},
      {"infinite point", {a, b, P(1, kInf)}, z, z},
      {"NaN start tangent", {a, b, c}, P(kNaN, 0), z},
      {"infinite end tangent", {a, b, c}, z, P(0, 0, -kInf)},
  };
  for (const auto& k : bad) {
    for (const bool closed : {false, true}) {
      Points out{P(-5, -5)};
      EXPECT_FALSE(AppendFitPointSplinePoints(k.fit, k.start, k.end, closed, out))
          << k.name << " " << closed;
      EXPECT_EQ(out.size(), 1u) << k.name << " " << closed;
    }
  }
}

}  // namespace
}  // namespace kavex
