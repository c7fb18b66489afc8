#include "engine/projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/number_text.h"

namespace kavex {
namespace {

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
  cadpt Apply(double vx, double vy, double vz) const {
    const double rx = vx * cosZ - vy * sinZ;
    const double ry = vx * sinZ + vy * cosZ;
    return cadpt{rx, ry * cosX - vz * sinX, ry * sinX + vz * cosX};
  }

  cadpt Projection(const cadpt& p) const {
    const cadpt q = Apply(p.x, p.y, p.z);
    return cadpt{q.x, q.z, q.y};
  }

  cadpt Perspective(const cadpt& p, const cadpt& camera) const {
    const cadpt q = Apply(p.x - camera.x, p.y - camera.y, p.z - camera.z);
    if (q.y == 0) {
      constexpr double nan = std::numeric_limits<double>::quiet_NaN();
      return cadpt{nan, nan, 0};
    }
    return cadpt{q.x / q.y, q.z / q.y, 0};
  }

  // The part of s at least `nearDepth` (> 0) in front of the camera,
  // projected; no image (NaN) when no part of it is. The ends of a segment
  // wholly in front are divided exactly as Perspective divides them, so
  // such a segment comes out as it did before there was a near plane.
  Tacline PerspectiveSegment(const Tacline& s, const cadpt& camera, double nearDepth) const {
    cadpt a = Apply(s.stpt.x - camera.x, s.stpt.y - camera.y, s.stpt.z - camera.z);
    cadpt b = Apply(s.edpt.x - camera.x, s.edpt.y - camera.y, s.edpt.z - camera.z);
    const bool aFront = a.y >= nearDepth;
    const bool bFront = b.y >= nearDepth;
    if (!aFront && !bFront) return NoImage(s.men);
    // One end behind the plane: it moves along the segment onto the plane.
    // The cut is made in view coordinates, where depth is one coordinate and
    // the segment stays straight.
    if (!aFront) a = Cut(b, a, nearDepth);
    if (!bFront) b = Cut(a, b, nearDepth);
    return Tacline{cadpt{a.x / a.y, a.z / a.y, 0}, cadpt{b.x / b.y, b.z / b.y, 0}, s.men};
  }

  // The point of the segment front-back (view coordinates) at depth
  // `nearDepth`, with `front` at or beyond that depth and `back` short of it.
  static cadpt Cut(const cadpt& front, const cadpt& back, double nearDepth) {
    const double t = (front.y - nearDepth) / (front.y - back.y);
    return cadpt{front.x + t * (back.x - front.x), nearDepth, front.z + t * (back.z - front.z)};
  }

  static Tacline NoImage(std::int32_t men) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return Tacline{cadpt{nan, nan, 0}, cadpt{nan, nan, 0}, men};
  }
};

}  // namespace

cadpt RotateXY(const cadpt& p, double a) {
  const double c = static_cast<double>(std::cos(static_cast<long double>(a)));
  const double s = static_cast<double>(std::sin(static_cast<long double>(a)));
  return cadpt{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

cadpt RotateYZ(const cadpt& p, double a) {
  const double c = static_cast<double>(std::cos(static_cast<long double>(a)));
  const double s = static_cast<double>(std::sin(static_cast<long double>(a)));
  return cadpt{p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

namespace {

constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;

ViewRotation FromRadians(double pan, double swing) {
  return ViewRotation(-(static_cast<long double>(pan) - kHalfPi), -static_cast<long double>(swing));
}

// The turn about z is taken in degrees first, so that pan 90 (or 0, 180)
// turns by an exact multiple of 90 degrees with no residue of pi.
ViewRotation FromDegrees(double panDegrees, double swingDegrees) {
  const double zTurn = static_cast<double>((static_cast<long double>(panDegrees) - 90) * kDegToRad);
  const double xTurn = static_cast<double>(static_cast<long double>(swingDegrees) * kDegToRad);
  return ViewRotation(-static_cast<long double>(zTurn), -static_cast<long double>(xTurn));
}

}  // namespace

cadpt ProjectionPoint(const cadpt& p, double pan, double swing) {
  return FromRadians(pan, swing).Projection(p);
}

cadpt PerspectivePoint(const cadpt& p, const cadpt& camera, double pan, double swing) {
  return FromRadians(pan, swing).Perspective(p, camera);
}

Tacline PerspectiveSegment(const Tacline& s, const cadpt& camera, double panDegrees,
                           double swingDegrees, double nearDepth) {
  return FromDegrees(panDegrees, swingDegrees).PerspectiveSegment(s, camera, nearDepth);
}

namespace {

// Widens `reach` to the largest finite |d| of an end's offsets from the
// camera (NaN must not win a max, and an infinite offset is no reach).
inline void Reach(double& reach, double dx, double dy, double dz) {
  for (const double d : {dx, dy, dz}) {
    const double a = std::fabs(d);
    if (a > reach && a <= std::numeric_limits<double>::max()) reach = a;
  }
}

double NearDepthOfReach(double reach) {
  const double depth = reach * kNearPlaneFraction;
  // A scene all at the camera has no reach: any positive depth puts the
  // whole of it behind the plane.
  return depth > 0 ? depth : std::numeric_limits<double>::min();
}

}  // namespace

double SceneReach(const LineModel& model) {
  const cadpt camera = CameraPoint(model);
  double reach = 0;
  for (const LineSet* set : {&model.RightLines, &model.LeftLines, &model.PlanLines}) {
    for (const Tacline& s : *set) {
      Reach(reach, s.stpt.x - camera.x, s.stpt.y - camera.y, s.stpt.z - camera.z);
      Reach(reach, s.edpt.x - camera.x, s.edpt.y - camera.y, s.edpt.z - camera.z);
    }
  }
  return reach;
}

double NearPlaneDepth(const LineModel& model) { return NearDepthOfReach(SceneReach(model)); }

void RebuildOutputs(LineModel& model, double panDegrees, double swingDegrees) {
  const ViewRotation rot = FromDegrees(panDegrees, swingDegrees);
  const cadpt camera = CameraPoint(model);

  const std::size_t n = model.InputCount();
  model.ProjectionLines.resize(n);
  model.PerspectiveLines.resize(n);
  Tacline* proj = model.ProjectionLines.data();
  Tacline* pers = model.PerspectiveLines.data();

  // The near plane is known only once the whole scene has been seen. The
  // usual camera stands clear of the scene, where no end lies short of the
  // plane and clipping changes nothing; so one pass divides every end by its
  // depth, as PerspectiveSegment does for a segment wholly in front, and
  // notes the reach and the nearest depth. Only a camera close to or inside
  // the scene costs a second pass, which clips.
  double reach = 0;
  double nearest = std::numeric_limits<double>::infinity();
  std::size_t k = 0;
  for (const LineSet* set : {&model.RightLines, &model.LeftLines, &model.PlanLines}) {
    for (const Tacline& s : *set) {
      proj[k] = Tacline{rot.Projection(s.stpt), rot.Projection(s.edpt), s.men};
      const double ax = s.stpt.x - camera.x, ay = s.stpt.y - camera.y, az = s.stpt.z - camera.z;
      const double bx = s.edpt.x - camera.x, by = s.edpt.y - camera.y, bz = s.edpt.z - camera.z;
      Reach(reach, ax, ay, az);
      Reach(reach, bx, by, bz);
      const cadpt a = rot.Apply(ax, ay, az);
      const cadpt b = rot.Apply(bx, by, bz);
      // A NaN depth fails every comparison: it forces the second pass too.
      if (!(a.y >= nearest)) nearest = a.y;
      if (!(b.y >= nearest)) nearest = b.y;
      pers[k] = Tacline{cadpt{a.x / a.y, a.z / a.y, 0}, cadpt{b.x / b.y, b.z / b.y, 0}, s.men};
      ++k;
    }
  }
  const double nearDepth = NearDepthOfReach(reach);
  if (nearest >= nearDepth) return;
  k = 0;
  for (const LineSet* set : {&model.RightLines, &model.LeftLines, &model.PlanLines}) {
    for (const Tacline& s : *set) pers[k++] = rot.PerspectiveSegment(s, camera, nearDepth);
  }
}

void RebuildOutputs(LineModel& model, std::string_view panText, std::string_view swingText,
                    char decimalSeparator) {
  RebuildOutputs(model, TypedTextToFloatDef(panText, decimalSeparator, 0),
                 TypedTextToFloatDef(swingText, decimalSeparator, 0));
}

std::optional<LineBounds> FiniteBounds(const LineSet& lines) {
  std::optional<LineBounds> box;
  for (const Tacline& l : lines) {
    if (!IsFiniteLine(l)) continue;
    if (!box) box = LineBounds{l.stpt, l.stpt};
    cadpt& lo = box->lo;
    cadpt& hi = box->hi;
    for (const cadpt& p : {l.stpt, l.edpt}) {
      lo = cadpt{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = cadpt{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  return box;
}

}  // namespace kavex
