// The turn of the world into view coordinates (x right, y depth, z up),
// shared by the projection and the hidden-line removal so that both turn
// every point alike. Internal to the engine.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/line_model.h"
#include "geometry/angles.h"

namespace kavex {

// Sines and cosines of the two rotations, evaluated in extended precision
// and kept as doubles; computed once per redraw, not once per point.
struct ViewRotation {
  double cosZ, sinZ;  // about z by -(pan - 90 degrees)
  double cosX, sinX;  // about x by -swing

  // From the two rotation angles in radians.
  ViewRotation(long double z, long double x) {
    cosZ = static_cast<double>(std::cos(z));
    sinZ = static_cast<double>(std::sin(z));
    cosX = static_cast<double>(std::cos(x));
    sinX = static_cast<double>(std::sin(x));
  }

  // RotateYZ(RotateXY(v, z), x) with the sines and cosines above.
  Vec3 Apply(Vec3 v) const {
    const double rx = v.x * cosZ - v.y * sinZ;
    const double ry = v.x * sinZ + v.y * cosZ;
    return Vec3{rx, ry * cosX - v.z * sinX, ry * sinX + v.z * cosX};
  }

  cadpt Projection(const cadpt& p) const {
    const Vec3 q = Apply(ToVec(p));
    return cadpt{q.x, q.z, q.y};
  }

  cadpt Perspective(const cadpt& p, const cadpt& camera) const {
    const Vec3 q = Apply(ToVec(p) - ToVec(camera));
    if (q.y == 0) {
      constexpr double nan = std::numeric_limits<double>::quiet_NaN();
      return cadpt{nan, nan, 0};
    }
    return Image(q);
  }

  // The image of a point of view coordinates with a depth (y) other than 0.
  static cadpt Image(Vec3 q) { return cadpt{q.x / q.y, q.z / q.y, 0}; }

  // The part of s at least `nearDepth` (> 0) in front of the camera,
  // projected; no image (NaN) when no part of it is. The ends of a segment
  // wholly in front are divided exactly as Perspective divides them, so
  // such a segment comes out as it did before there was a near plane.
  Tacline PerspectiveSegment(const Tacline& s, const cadpt& camera, double nearDepth) const {
    Vec3 a = Apply(ToVec(s.stpt) - ToVec(camera));
    Vec3 b = Apply(ToVec(s.edpt) - ToVec(camera));
    const bool aFront = a.y >= nearDepth;
    const bool bFront = b.y >= nearDepth;
    if (!aFront && !bFront) return NoImage(s.men);
    // One end behind the plane: it moves along the segment onto the plane.
    // The cut is made in view coordinates, where depth is one coordinate and
    // the segment stays straight.
    if (!aFront) a = Cut(b, a, nearDepth);
    if (!bFront) b = Cut(a, b, nearDepth);
    return Tacline{Image(a), Image(b), s.men};
  }

  // The point of the segment front-back (view coordinates) at depth
  // `nearDepth`, with `front` at or beyond that depth and `back` short of it.
  static Vec3 Cut(Vec3 front, Vec3 back, double nearDepth) {
    const double t = (front.y - nearDepth) / (front.y - back.y);
    return Vec3{front.x + t * (back.x - front.x), nearDepth, front.z + t * (back.z - front.z)};
  }

  static Tacline NoImage(std::int32_t men) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return Tacline{cadpt{nan, nan, 0}, cadpt{nan, nan, 0}, men};
  }
};


inline constexpr long double kViewHalfPi = 1.570796326794896619231321691639751442L;

inline ViewRotation FromRadians(double pan, double swing) {
  return ViewRotation(-(static_cast<long double>(pan) - kViewHalfPi), -static_cast<long double>(swing));
}

// The turn about z is taken in degrees first, so that pan 90 (or 0, 180)
// turns by an exact multiple of 90 degrees with no residue of pi.
inline ViewRotation FromDegrees(double panDegrees, double swingDegrees) {
  const double zTurn = static_cast<double>((static_cast<long double>(panDegrees) - 90) * kDegToRad);
  const double xTurn = static_cast<double>(static_cast<long double>(swingDegrees) * kDegToRad);
  return ViewRotation(-static_cast<long double>(zTurn), -static_cast<long double>(xTurn));
}


}  // namespace kavex
