// Small stateless helpers on drawing points, working in the XY plane.
// Coordinates are extended precision; angles are radians, counter-clockwise
// from +X.
#pragma once

#include "geometry/angles.h"
#include "geometry/vec.h"

namespace kavex {

struct TAcadPoint {
  long double x = 0;
  long double y = 0;
  long double z = 0;
};

// A drawing point as a vector for arithmetic, and back.
constexpr Vec3L ToVec(const TAcadPoint& p) { return {p.x, p.y, p.z}; }
constexpr TAcadPoint ToAcadPoint(const Vec3L& v) { return {v.x, v.y, v.z}; }

// Two points closer than this along an axis count as aligned on it.
inline constexpr long double kDirectionTolerance = 0.00001L;

void SetAcadPoint(TAcadPoint& p, long double x, long double y, long double z);

// The point at distance `dist` from `p` in direction `angle`; z is p.z.
// Angles of exactly 0, pi/2, pi and 3pi/2 (as doubles) need no trigonometry.
TAcadPoint PolarPoint(const TAcadPoint& p, double angle, double dist);

// Distance of two points in the XY plane.
long double Distance2D(const TAcadPoint& p1, const TAcadPoint& p2);

// Direction from p1 to p2 in [0, 2pi); nearly vertical and nearly horizontal
// directions (within kDirectionTolerance) snap to the axis angles.
long double AngleOf(const TAcadPoint& p1, const TAcadPoint& p2);

// The circular arc of a polyline segment from p1 to p2 with a non-zero bulge,
// as a DXF arc: centre, radius and angles running counter-clockwise from
// startAngle to endAngle.
void BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge, TAcadPoint& centre,
                double& radius, double& startAngle, double& endAngle);

}  // namespace kavex
