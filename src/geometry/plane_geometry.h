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

// How the angles of a bulge's arc are measured: as AngleOf measures them
// (ToAxes: directions within kDirectionTolerance of an axis snap to it), or
// exactly (Exact: vertices a hair apart across an axis turn no angle).
enum class AxisSnap { Exact, ToAxes };

// The circular arc of a polyline segment, as a DXF arc: its centre (at the
// z of the segment's start), its radius, and the angles of its ends seen
// from the centre, radians in [0, 2pi), the arc running counter-clockwise
// from `start` to `end`.
struct BulgeArc {
  TAcadPoint centre;
  long double radius = 0;
  long double start = 0;
  long double end = 0;
};

// The arc of the polyline segment from p1 to p2 with bulge b, the tangent of
// a quarter of its included angle (positive: counter-clockwise from p1 to
// p2, negative: clockwise). Its centre lies on the chord's perpendicular
// bisector, (1 - b^2) / 4b of the chord from its middle, to the left of
// p1 -> p2; its radius is the chord times (1 + b^2) / 4|b|. `snap` says how
// the end angles are measured. A zero bulge is a straight segment and has
// no arc: it answers the centre p1 and the radius 0 instead of dividing by
// zero.
BulgeArc ArcOfBulge(const TAcadPoint& p1, const TAcadPoint& p2, double bulge, AxisSnap snap);

}  // namespace kavex
