#include "geometry/plane_geometry.h"

#include <cmath>

namespace kavex {

void SetAcadPoint(TAcadPoint& p, long double x, long double y, long double z) {
  p.x = x;
  p.y = y;
  p.z = z;
}

TAcadPoint PolarPoint(const TAcadPoint& p, double angle, double dist) {
  const long double d = dist;
  TAcadPoint r{p.x, p.y, p.z};
  if (angle == 0) {
    r.x = p.x + d;
  } else if (angle == kHalfPi) {
    r.y = p.y + d;
  } else if (angle == kPi) {
    r.x = p.x - d;
  } else if (angle == kThreeHalfPi) {
    r.y = p.y - d;
  } else {
    const long double a = angle;
    r.x = p.x + std::cos(a) * d;
    r.y = p.y + std::sin(a) * d;
  }
  return r;
}

long double Distance2D(const TAcadPoint& p1, const TAcadPoint& p2) {
  const long double dy = p1.y - p2.y;
  const long double dx = p1.x - p2.x;
  return std::sqrt(dy * dy + dx * dx);
}

long double AngleOf(const TAcadPoint& p1, const TAcadPoint& p2) {
  const long double dx = p2.x - p1.x;
  const long double dy = p2.y - p1.y;
  if (std::fabs(dx) < kDirectionTolerance) return p2.y > p1.y ? kHalfPiL : kThreeHalfPiL;
  if (std::fabs(dy) < kDirectionTolerance) return p2.x > p1.x ? 0.0L : kPiL;
  const long double a = std::fabs(std::atan(dy / dx));
  if (dx >= 0 && dy >= 0) return a;
  if (dx < 0 && dy >= 0) return kPiL - a;
  if (dx < 0) return kPiL + a;
  return kTwoPiL - a;
}

BulgeArc ArcOfBulge(const TAcadPoint& p1, const TAcadPoint& p2, double bulge, AxisSnap snap) {
  BulgeArc arc;
  arc.centre = p1;
  if (bulge != 0) {
    const long double b = bulge;
    const long double dx = p2.x - p1.x;
    const long double dy = p2.y - p1.y;
    const long double offset = (1 - b * b) / (4 * b);  // per unit of chord, to the left
    arc.centre.x = (p1.x + p2.x) / 2 - dy * offset;
    arc.centre.y = (p1.y + p2.y) / 2 + dx * offset;
    arc.radius = std::sqrt(dx * dx + dy * dy) * (1 + b * b) / (4 * std::fabs(b));
  }
  const auto angle = [&](const TAcadPoint& p) {
    if (snap == AxisSnap::ToAxes) return AngleOf(arc.centre, p);
    const long double a = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x);
    return a < 0 ? a + kTwoPiL : a;
  };
  arc.start = angle(bulge > 0 ? p1 : p2);
  arc.end = angle(bulge > 0 ? p2 : p1);
  return arc;
}

}  // namespace kavex
