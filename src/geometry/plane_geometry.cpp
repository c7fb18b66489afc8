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

void BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge, TAcadPoint& centre,
                double& radius, double& startAngle, double& endAngle) {
  const double theta = static_cast<double>(4 * std::atan(static_cast<long double>(bulge)));
  const double h = static_cast<double>(Distance2D(p1, p2) / 2);
  const long double halfSine = std::sin(static_cast<long double>(theta) / 2);
  // A zero bulge is a straight segment and has no arc; answer as for a
  // segment of no length instead of dividing by zero.
  const double r = halfSine == 0 ? 0.0 : static_cast<double>(h / halfSine);
  radius = std::fabs(r);
  const double phi = static_cast<double>(kHalfPiL - static_cast<long double>(theta) / 2);
  centre = PolarPoint(p1, static_cast<double>(AngleOf(p1, p2) + phi), r);
  centre.z = p1.z;
  if (bulge >= 0) {
    startAngle = static_cast<double>(AngleOf(centre, p1));
    endAngle = static_cast<double>(AngleOf(centre, p2));
  } else {
    startAngle = static_cast<double>(AngleOf(centre, p2));
    endAngle = static_cast<double>(AngleOf(centre, p1));
  }
}

}  // namespace kavex
